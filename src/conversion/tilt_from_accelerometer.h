#pragma once
// Tilt of a recorder from one three-axis accelerometer sample, and pitch and roll of the
// two-axis inclinometer recorders. Plain functions: the settings and the pass state are passed
// in, so the online tilt windows and the conversion share one core.
#include <array>
#include <cstdint>

#include "conversion/out_of_range.h"

namespace velmora {

struct TChannelStatistics;

inline constexpr long double kGravityMs2 = 9.80665L;  // gStandardGravity: g to m/s²
inline constexpr long double kDegreesPerRadian = 57.295779513082320877L;
inline constexpr double kNoRollHold = 1000.0;  // gRollHold before the first accepted roll

// The tilt and magnetic-field definition settings, and the calibration values, a sample reads.
struct TiltConversionSettings {
  bool gTiltNewOrigo = false;  // the user's tilt range instead of the calibration midpoints
  long double gNXMid = 0, gNYMid = 0, gNZMid = 0;
  long double gCalXMid = 0, gCalYMid = 0, gCalZMid = 0;
  uint16_t gTiltSpanX = 1, gTiltSpanY = 1, gTiltSpanZ = 1;  // at least 1
  uint16_t gActivityWord = 0;                               // external-acceleration limit, mg
  bool gTiltOption1 = false;                                // "Use 90° sum correction"
  bool gTiltChb = false;                                    // "Use Quiescent 2° level correction"
  bool gTiltChk2 = false;                                   // "Disable Pitch-Limit in Roll calculation"
  bool gTiltAdjust = false;                                 // angle offset adjustment of the three angles
  bool g2DAdjust = false;                                   // angle offset adjustment of pitch and roll
  long double gXAdjust = 0, gYAdjust = 0, gZAdjust = 0;     // degrees
  // Position-based gravity: gravity at deployment (m/s²), its change per second, and the
  // deployment time in seconds since the calendar epoch.
  bool gMagFieldDefOn = false;
  long double gMagFieldValue1 = kGravityMs2, gMagFieldValue2 = 0, gMagFieldValue3 = 0;
};

struct TTiltResult {
  double AngleX = 0, AngleY = 0, AngleZ = 0;  // final angles, degrees
  double CountX = 0, CountY = 0, CountZ = 0;  // offset-corrected counts
  int32_t RoundX = 0, RoundY = 0, RoundZ = 0;
  double Length = 0;  // g
  double LengthMg = 0;
  double Deviation = 0;  // external acceleration, mg
  int32_t EalFlag = 0;
  std::array<double, 3> AxisMg{};
  double Acc = 0;  // m/s²
  double AccX = 0, AccY = 0, AccZ = 0;
  double Pitch = 0, Roll = 0;  // degrees
};

// Three tilt angles in degrees and the sum of their absolute values.
struct TTiltAngles {
  long double A = 0, B = 0, C = 0;
  long double Sum = 0;
};

// What one sample leaves for the next and for the other channels of the same measurement
// (the TNR "gr" and "Xn Yn Zn" values, the compass hold rule, the .A90 line).
struct TTiltPassState {
  double gRollHold = kNoRollHold;  // conversion: the last accepted roll
  int32_t gTiltRawLength = 0;
  std::array<int32_t, 3> gTiltAxisMg{};
  long double gAccVectorLength = 0;  // m/s²
  TTiltAngles rawAngles;             // conversion: the measurement's angles before the 90° sum step
  TTiltAngles normalisedAngles;      // conversion: after the 90° sum and quiescent steps

  // A new conversion pass: no roll accepted yet.
  void StartPass() { *this = TTiltPassState{}; }
};

long double TiltAxisGain(uint16_t span);  // 2 / span
// The gravity factor at `seconds` since the calendar epoch (sequence start plus measurement clock).
long double GravityFactor(const TiltConversionSettings& s, long double seconds);
// 2 / span, times the gravity factor when the position-based gravity is on.
long double TiltAxisGainTimed(const TiltConversionSettings& s, uint16_t span, long double seconds);
long double ClampToUnit(long double x);

// The three angles of gained axes (gx, gy, gz in g), before any correction.
TTiltAngles TiltAnglesOfAxes(long double gx, long double gy, long double gz);
// One application of the 90° sum step.
TTiltAngles NormaliseTiltAngles(long double a, long double b, long double c);
// The whole 90° sum correction: up to four applications, then the residual to the largest angle.
TTiltAngles NinetySumCorrection(const TTiltAngles& raw);
// Near-level and near-vertical angles snap to the axis (conversion's quiescent correction).
TTiltAngles QuiescentCorrection(const TTiltAngles& angles);
// v + offset, or v − offset when the sum leaves ±90.
long double ApplyAngleOffset(long double v, long double offset);

// The online form (tilt windows of the device lines).
TTiltResult TiltFromAccelerometer(const TiltConversionSettings& s, int typeNr, uint16_t x, uint16_t y, uint16_t z,
                                  TTiltPassState& state, TChannelStatistics* stats = nullptr);

// The conversion's form at `seconds` since the calendar epoch: adds the time-dependent gravity,
// the roll hold, the quiescent correction, and leaves the raw and normalised angles in `state`
// for the .A90 line and the compass of the same measurement.
TTiltResult ConvertTiltSample(const TiltConversionSettings& s, int typeNr, uint16_t x, uint16_t y, uint16_t z,
                              long double seconds, TTiltPassState& state, TChannelStatistics* stats = nullptr);

// Pitch and roll of a two-axis recorder from its two raw counts (element 0 pitch, 1 roll).
struct TPitchRollResult {
  std::array<double, 2> Angles{};
  std::array<uint8_t, 2> RawCodes{};          // out-of-range codes of the counts
  std::array<uint8_t, 2> EngineeringCodes{};  // out-of-range codes of the angles
};
TPitchRollResult PitchRollFromAxes(const TiltConversionSettings& s, const OorSettings& oorSettings, uint16_t count1,
                                   uint16_t count2, std::array<TOOR, 2>& oor);

}  // namespace velmora
