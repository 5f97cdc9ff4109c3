/*
 * Moves the out-of-range limits between the settings tables and an editable copy, and fills or
 * checks that copy. OorDialogKindFor picks the kind from the recorder type, and HasRow tells from
 * it which rows count, which steers both storing and checking. OorLimitsOf fills the edit,
 * SetOorDefaults or the user's input changes it, and ValidateOorLimits corrects minima in it. Only
 * StoreOorLimits writes to the settings, and it does not check the pairs, so validation has to
 * come first.
 */
#include "calibration/oor_limit_definition.h"
#include "core/dialog_model_rows.h"
#include "core/calibration_model_rows.h"
#include "core/recorder_families.h"

#include <initializer_list>

namespace velmora {

namespace {

constexpr std::size_t kUserMin = 3, kUserMax = 7;  // limit set 3 among the minima, then the maxima

OorPair PairOf(const DvLimits& dv, const UvLimits& uv) { return {dv[kUserMin], dv[kUserMax], uv.Min, uv.Max}; }

void Store(const OorPair& p, DvLimits& dv, UvLimits& uv) {
  // The casts keep 16 bits, so raw limits must lie in 0..65535; the largest default, 65500, fits.
  dv[kUserMin] = uint16_t(p.dvMin);
  dv[kUserMax] = uint16_t(p.dvMax);
  uv = {p.uvMin, p.uvMax};
}

}  // namespace

OorDialogKind OorDialogKindFor(int type) {
  // The first test that matches decides, so the order matters for a type that more than one of
  // them accepts.
  if (HasTemperatureLimitDialog(type)) return OorDialogKind::Temperature;
  if (HasTemperatureDepthLimitDialog(type)) return OorDialogKind::TemperatureDepth;
  if (IsConductivityModel(type)) return OorDialogKind::Ctd;
  if (IsTwoAxisModel(type)) return OorDialogKind::TwoAxis;
  return OorDialogKind::None;
}

bool HasRow(OorDialogKind kind, OorRow row) {
  switch (row) {
    case kOorRowTemp:
    case kOorRowTi: return kind != OorDialogKind::None;
    case kOorRowPress: return kind != OorDialogKind::None && kind != OorDialogKind::Temperature;
    case kOorRowCond:
    case kOorRowSal: return kind == OorDialogKind::Ctd;
    case kOorRowAxis1:
    case kOorRowAxis2: return kind == OorDialogKind::TwoAxis;
    default: return false;
  }
}

// Fills every row whatever the dialog shows, since no kind is passed. StoreOorLimits must get the
// same `light`, or the third row lands in the other channel's limits.
OorLimitEdit OorLimitsOf(const OorSettings& s, bool show, bool light) {
  OorLimitEdit e;
  e.rows[kOorRowTemp] = PairOf(s.gOorDvTemp, s.gOorUvTemp);
  e.rows[kOorRowTi] = PairOf(s.gOorDvTi, s.gOorUvTi);
  e.rows[kOorRowPress] = light ? PairOf(s.gOorDvLight, s.gOorUvLight) : PairOf(s.gOorDvPress, s.gOorUvPress);
  e.rows[kOorRowCond] = PairOf(s.gOorDvCond, s.gOorUvCond);
  e.rows[kOorRowSal] = {0, 0, s.gOorUvSal.Min, s.gOorUvSal.Max};
  e.rows[kOorRowAxis1] = PairOf(s.gOorDvAngle[0], s.gOorUvAngle[0]);
  e.rows[kOorRowAxis2] = PairOf(s.gOorDvAngle[1], s.gOorUvAngle[1]);
  e.show = show;
  return e;
}

void StoreOorLimits(const OorLimitEdit& e, OorDialogKind kind, bool light, OorSettings& s, bool& show) {
  // The two temperature rows are stored without asking HasRow; the rows below are stored only if
  // the dialog has them, so channels it does not show keep their limits.
  Store(e.rows[kOorRowTemp], s.gOorDvTemp, s.gOorUvTemp);
  Store(e.rows[kOorRowTi], s.gOorDvTi, s.gOorUvTi);
  show = e.show;
  if (HasRow(kind, kOorRowPress)) {
    if (light)
      Store(e.rows[kOorRowPress], s.gOorDvLight, s.gOorUvLight);
    else
      Store(e.rows[kOorRowPress], s.gOorDvPress, s.gOorUvPress);
  }
  // HasRow pairs salinity with conductivity, so one test covers both; salinity has unit-value
  // limits only.
  if (HasRow(kind, kOorRowCond)) {
    Store(e.rows[kOorRowCond], s.gOorDvCond, s.gOorUvCond);
    s.gOorUvSal = {e.rows[kOorRowSal].uvMin, e.rows[kOorRowSal].uvMax};
  }
  if (HasRow(kind, kOorRowAxis1)) {
    Store(e.rows[kOorRowAxis1], s.gOorDvAngle[0], s.gOorUvAngle[0]);
    Store(e.rows[kOorRowAxis2], s.gOorDvAngle[1], s.gOorUvAngle[1]);
  }
}

void SetOorDefaults(OorLimitEdit& e, int type, bool type0Fw22) {
  const bool fifteenBit = HasFifteenBitTemperature(type);
  const bool sixteenBit = HasSixteenBitTemperature(type, type0Fw22);
  // The sixteen-bit test outranks the fifteen-bit one here, while pressure looks at the
  // fifteen-bit test alone: a type that passes only the former gets 65500 for temperature and 4050
  // for pressure.
  e.rows[kOorRowTemp] = {50,
                         sixteenBit   ? 65500
                         : fifteenBit ? 32750
                                      : 4050,
                         gOorUvTempDefault.Min, gOorUvTempDefault.Max};
  e.rows[kOorRowTi] = {50, 4050, gOorUvTiDefault.Min, gOorUvTiDefault.Max};
  e.rows[kOorRowPress] = {50, fifteenBit ? 32750 : 4050, gOorUvPressDefault.Min, gOorUvPressDefault.Max};
  e.rows[kOorRowCond] = {50, 4050, gOorUvCondDefault.Min, gOorUvCondDefault.Max};
  e.rows[kOorRowSal] = {0, 0, gOorUvSalDefault.Min, gOorUvSalDefault.Max};
  const bool pitchRoll = IsPitchRollModel(type);
  for (OorRow axis : {kOorRowAxis1, kOorRowAxis2})
    e.rows[axis] = {pitchRoll ? 50 : 1000, pitchRoll ? 4050 : 3000, gOorUvAngleDefault.Min, gOorUvAngleDefault.Max};
}

bool ValidateOorLimits(OorLimitEdit& e, OorDialogKind kind, const OorSettings& s) {
  struct Reset {
    OorRow row;
    int dvMin, uvMin;
    bool hasDv;
  };
  const Reset resets[] = {
      {kOorRowTemp, s.gOorDvTemp[0], gOorUvTempDefault.Min, true},
      {kOorRowTi, s.gOorDvTi[0], gOorUvTiDefault.Min, true},
      {kOorRowPress, s.gOorDvPress[0], gOorUvPressDefault.Min, true},
      {kOorRowCond, s.gOorDvCond[0], gOorUvCondDefault.Min, true},
      {kOorRowSal, 0, gOorUvSalDefault.Min, false},
      {kOorRowAxis1, s.gOorDvAngle[0][0], gOorUvAngleDefault.Min, true},
      {kOorRowAxis2, s.gOorDvAngle[1][0], gOorUvAngleDefault.Min, true},
  };
  bool ok = true;
  for (const Reset& r : resets) {
    if (!HasRow(kind, r.row)) continue;
    OorPair& p = e.rows[r.row];
    if (r.hasDv && p.dvMin >= p.dvMax) {
      p.dvMin = r.dvMin;
      ok = false;
    }
    // Equal limits count as wrong too, and only the minimum is replaced: a temperature pair of
    // 60..50 becomes -3..50 and the result is false.
    if (p.uvMin >= p.uvMax) {
      p.uvMin = r.uvMin;
      ok = false;
    }
  }
  return ok;
}

}  // namespace velmora
