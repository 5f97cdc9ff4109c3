#pragma once
// The calibration record a recorder carries in its register image: the
// constant sets of its sensors and, per sensor, the raw bins that bound the
// calibrated range with the engineering ranges and out-of-range limits they
// give. The connect worker fills it into its session.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

using CalibrationSet = std::array<long double, 12>;

struct RangeBins {
  uint16_t Bin1 = 0, Bin2 = 0;
  uint16_t Status = 0;  // 0 defaults, 1 from the RID, 2 from the backup image
};
struct WordPair {
  uint16_t First = 0, Second = 0;
};
struct IntRange {
  int64_t Low = 0, High = 0;
};
struct RealRange {
  long double Low = 0, High = 0;
};
// Four minima (limit sets 0..3), then four maxima.
using RawLimits = std::array<uint16_t, 8>;

// A single-precision constant set of the satellite tag, under the name the
// calibration report gives it ("Temp5", "PressTcor1", ...).
struct SingleConstantSet {
  std::string name;
  std::vector<long double> values;
  bool ok = true;
};

struct TRidCalibration {
  CalibrationSet gCalTemp{}, gCalPres{}, gCalTempRef{}, gCalTi{}, gCalCond{}, gCalCondTempRef{}, gCalCondTempRef1{},
      gCalLight{}, gCalLightTempRef{}, gCalGeoMagU{}, gCalGeoMagV{}, gCalGeoMagW{};
  // Filled by the conversion engine's checks of the inner-temperature and load-cell models.
  CalibrationSet gCalTtic{}, gCalPtic{}, gCalT2ohm{}, gCalP2volt{}, gCalLoadCell{};
  std::array<double, 2> gCalPcor{};
  RangeBins gTempRangeBins, gPressRangeBins, gTiRangeBins, gCondRangeBins, gLightRangeBins, gRangeBins5, gRangeBins6;
  WordPair gTiltZRangeBins;
  std::array<WordPair, 3> gMagRangeWords{};
  IntRange gTempRange, gTiRange, gCondRange;
  RealRange gPressRange, gLightRange;
  long double gPressDepthMin = 0, gPressDepthMax = 0;
  std::array<IntRange, 3> gAngleRanges{};
  RawLimits gOorDvTemp{0, 50, 50, 0, 4095, 4050, 4050, 4095}, gOorDvPress{0, 50, 50, 0, 4095, 4050, 4050, 4095},
      gOorDvTi{0, 50, 50, 0, 4095, 4050, 4050, 4095}, gOorDvCond{0, 50, 50, 0, 4090, 4050, 4050, 4090},
      gOorDvLight{0, 50, 50, 0, 4095, 4050, 4050, 4095};
  std::array<RawLimits, 3> gOorDvAngle{RawLimits{1, 50, 50, 50, 4094, 4050, 4050, 4050},
                                       RawLimits{1, 50, 50, 50, 4094, 4050, 4050, 4050},
                                       RawLimits{1, 50, 50, 50, 4094, 4050, 4050, 4050}};
  uint16_t gCalXMin = 1263, gCalXMax = 2738, gCalXMid = 2000, gCalXSpan = 1475;
  uint16_t gCalYMin = 1260, gCalYMax = 2721, gCalYMid = 1990, gCalYSpan = 1475;
  uint16_t gCalZMin = 1260, gCalZMax = 2721, gCalZMid = 2000, gCalZSpan = 1475;
  struct Magnetic {
    uint16_t Min = 16000, Max = 16768, Span = 768, Center = 16384;
  };
  std::array<Magnetic, 3> gCalMagnetic{};  // U, V, W
  uint16_t gTiltSpanX = 1475, gTiltSpanY = 1475, gTiltSpanZ = 1475;
  bool gTiltNewOrigo = false;
  uint16_t gNXSpan = 0, gNYSpan = 0, gNZSpan = 0;
  uint8_t gCalSource = 3;
  uint8_t gCalMinVersion = 1;
  // The magnetometer's temperature compensation (powers 1..5, element 0 unused),
  // its field reference and the two calibration temperatures.
  CalibrationSet gCalUtc{}, gCalVtc{}, gCalWtc{}, gCalXtc{}, gCalYtc{}, gCalZtc{};
  uint16_t gMagFieldCal = 52379;  // nT, until a recorder's calibration gives its own
  long double gCalRefTemp1 = 0, gCalRefTemp2 = 0;
  // The satellite tag's sets, in the order of the satellite-tag table.
  std::vector<SingleConstantSet> gSatTagSets;
};

}  // namespace velmora
