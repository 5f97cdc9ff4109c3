#pragma once
// The user's out-of-range limits as the limit dialog edits them: per channel the raw (DV)
// limits of limit set 3 and the unit-value (UV) limits, the switch that shows the counts after a
// conversion, and what the dialog checks before it takes them.
#include <array>
#include <cstdint>

#include "conversion/out_of_range.h"

namespace velmora {

// The rows of the dialog; the third row edits the light limits for the light recorder.
enum OorRow { kOorRowTemp, kOorRowTi, kOorRowPress, kOorRowCond, kOorRowSal, kOorRowAxis1, kOorRowAxis2, kOorRowCount };

struct OorPair {
  int dvMin = 0, dvMax = 0, uvMin = 0, uvMax = 0;
};

struct OorLimitEdit {
  std::array<OorPair, kOorRowCount> rows{};
  bool show = false;
};

// Which rows a recorder type's dialog has: temperature (with inner temperature), then pressure or
// light, then conductivity and salinity, or the two axes.
enum class OorDialogKind { None, Temperature, TemperatureDepth, Ctd, TwoAxis };
OorDialogKind OorDialogKindFor(int type);
bool HasRow(OorDialogKind kind, OorRow row);

// The edit from the limit tables; `light` takes the third row from the light limits.
OorLimitEdit OorLimitsOf(const OorSettings& s, bool show, bool light);
// The edit back into limit set 3 and the UV limits of every row of the dialog.
void StoreOorLimits(const OorLimitEdit& e, OorDialogKind kind, bool light, OorSettings& s, bool& show);
// "Default": the rows' default limits for the recorder type (`type0Fw22`: model 0 with 16-bit counts).
void SetOorDefaults(OorLimitEdit& e, int type, bool type0Fw22);
// Every pair whose minimum is not below its maximum gets its minimum reset; false when any did.
bool ValidateOorLimits(OorLimitEdit& e, OorDialogKind kind, const OorSettings& s);

// The default unit-value limits.
inline constexpr UvLimits gOorUvTempDefault{-3, 50}, gOorUvTiDefault{-3, 50}, gOorUvPressDefault{0, 900},
    gOorUvCondDefault{15, 50}, gOorUvSalDefault{10, 45}, gOorUvAngleDefault{0, 180};

}  // namespace velmora
