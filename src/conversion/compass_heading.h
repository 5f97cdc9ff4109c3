#pragma once
// Compass headings of the two-axis compass and the three-axis magnetometers, the compass-point
// rounding, and the field values of the magnetometers. Plain functions: settings, the pass
// state and the measurement's tilt are passed in.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "conversion/calibration_polynomial.h"
#include "conversion/out_of_range.h"
#include "core/units.h"

namespace velmora {

struct TChannelStatistics;
struct TTiltPassState;

inline constexpr int64_t kNoHeading = 1000;               // the two-axis compass saw no field at all
inline constexpr int64_t kNoPreviousHeading = -1;         // no heading yet in this pass
inline constexpr long double kReferenceField = 52379.0L;  // nT, the field the factory scaled to

struct THeadingResult {
  int64_t Heading = 0;  // whole degrees
  int32_t Sector = 0;   // the heading rounded to compass points
};

// The compass and magnetic-field settings a heading reads.
struct CompassConversionSettings {
  bool gMagneticNOrigo = false;  // the user's compass range
  long double gUMid = 0, gVMid = 0, gWMid = 0;
  uint16_t gUSpan = 1, gVSpan = 1, gWSpan = 1;
  // Two-axis compass calibration (the tilt X and Y values).
  long double gCalXMid = 0, gCalYMid = 0;
  uint16_t gCalXSpan = 1, gCalYSpan = 1;
  // Three-axis magnetometer calibration.
  long double gCalUCenter = 0, gCalVCenter = 0, gCalWCenter = 0;
  uint16_t gCalUSpan = 1, gCalVSpan = 1, gCalWSpan = 1;
  bool gMagneticAdjust = false;
  long double gMagneticAdjustValue = 0;  // degrees
  bool gPitchRollCorrOn = false;
  int gPitchCorr = 0, gRollCorr = 0;  // whole degrees
  uint16_t gCompassCorrWord = 0;      // boundary round-off band, degrees
  bool gMagOption1 = false;           // tilt-compensate the heading
  bool gMagOption2 = false;           // hold the heading when pitch or roll > 45°
  bool gMagOption3 = false;           // hold the heading outside 0.8 g .. 1.2 g
  bool gMagCorrOn = false;            // temperature-correct the three axes
  bool gMagneticNewLayout = false;
  bool gMagFieldDefOn = false;
  long double gMagFieldValue4 = 0, gMagFieldValue5 = 0, gMagFieldValue6 = 1;
  bool gMagFieldUseUser = false;
  long double gMagFieldUser = 0, gMagFieldCal = 0;
  THC gCalUtc{}, gCalVtc{}, gCalWtc{};
  long double gCalRefTemp1 = 0, gCalRefTemp2 = 0;
  THC gCalGeoMagU{}, gCalGeoMagV{}, gCalGeoMagW{};
  TCompassPoints points = e4Points;  // gUnitsPR.FType
  bool gTiltOption1 = false;         // the heading uses the normalised tilt angles
  uint8_t gDatDecimalPoint = 1;      // the field texts' decimal point (1 ".")
};

// The measurement's temperature for the magnetometer's temperature correction.
struct MagTemperature {
  long double celsius = 0;
  bool outsideCalibration = false;   // the measurement's temperature lies outside the range
  bool noCorrectionOutside = false;  // the re-conversion choice "No correction" (gTocrOption2)
  // The conversion's "limit temperature" rule: true when it moved the temperature to the
  // calibration range's limit (and counted that); none leaves the temperature as it is.
  std::function<bool(long double&)> clampToLimits;
};

// What a magnetometer heading leaves for the record writers.
struct TMagnetometerOutputs {
  int32_t gMagRawLength = 0;
  std::array<int32_t, 3> gMagAxisCounts{};
  std::array<int32_t, 3> gMagAxisScaled{};
  std::array<int32_t, 2> gMagHorizontal{};
  int32_t gMagVectorMilli = 0, gMagHorizontalMilli = 0;
  std::string gMagText1, gMagText2, gMagText3, gMagText4;  // V4, V1, V2, V3
  std::array<long double, 4> fieldValues{};                // V1..V4
  std::array<uint16_t, 3> counts{};                        // U, V, W as used
  std::array<int32_t, 3> offsets{};                        // count − midpoint
  std::array<int32_t, 3> tempCorrectedOffsets{};           // corrected midpoint − midpoint
  std::array<uint16_t, 3> tempCorrectedCounts{};           // geomagnetic recorder only
  int64_t dip = 0;
  std::string dipText;
  long double theta = 0, phi = 0;  // radians: the tilt the heading was compensated with
};

struct TCompassPassState {
  int64_t previousHeading = kNoPreviousHeading;
  void StartPass() { previousHeading = kNoPreviousHeading; }
};

int32_t RoundHeadingToSector(TCompassPoints points, int64_t heading);
int64_t ApplyBoundaryRoundOff(int64_t& previous, uint16_t band, int64_t heading);
uint16_t Signed12ToOffset(uint16_t w);
// A heading moved by the user's offset and wrapped to 0..360; the marker 1000 stays.
int64_t AdjustHeading(const CompassConversionSettings& s, int64_t heading);
long double FieldFactor(const CompassConversionSettings& s, long double seconds);
uint16_t CorrectMagTemperature(uint16_t count, const THC& set, long double tRef, const MagTemperature& t);

// The heading of the (H1, H2) horizontal components, unrounded.
long double HeadingRuleA(long double h1, long double h2);
long double HeadingRuleB(long double h1, long double h2);

// The two-axis compass from the record's two counts; sets both axes' raw out-of-range codes.
THeadingResult CompassHeadingXY(const CompassConversionSettings& s, const OorSettings& oorSettings, int firmware,
                                uint16_t x, uint16_t y, std::array<TOOR, 2>& oor, std::array<uint8_t, 2>& rawCodes);

// The magnetometer's counts and what the measurement knows besides them.
struct MagnetometerSample {
  int typeNr = 0;
  int firmware = 0;
  uint16_t u = 0, v = 0, w = 1;
  long double seconds = 0;  // since the calendar epoch, for the field factor
  MagTemperature temperature;
};

// Type 15 and the magnetometers' record form: counts from the record, tilt from the angles of
// the same measurement. Without W the vertical component comes from the field length and
// points down when zAngle < −15.
THeadingResult TiltCompassHeading(const CompassConversionSettings& s, const MagnetometerSample& m, bool hasW,
                                  long double& field, int zCount, double zAngle, const TTiltPassState& tilt,
                                  TCompassPassState& pass, TMagnetometerOutputs& out,
                                  TChannelStatistics* stats = nullptr);

// Types 16 and 17 from separate counts: tilt from the accelerometer sample's gained axes.
THeadingResult TiltCompassHeadingFromCounts(const CompassConversionSettings& s, const MagnetometerSample& m,
                                            long double& field, const TTiltPassState& tilt, TCompassPassState& pass,
                                            TMagnetometerOutputs& out, TChannelStatistics* stats = nullptr);

}  // namespace velmora
