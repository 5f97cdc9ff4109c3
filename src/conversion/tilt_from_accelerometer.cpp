#include "conversion/tilt_from_accelerometer.h"

#include <cmath>

#include "core/channel_statistics.h"
#include "core/recorder_families.h"
#include "core/rounding.h"

namespace velmora {

namespace {

struct Midpoints {
  long double x, y, z;
};

Midpoints TiltMidpoints(const TiltConversionSettings& s) {
  if (s.gTiltNewOrigo) return {s.gNXMid, s.gNYMid, s.gNZMid};
  return {s.gCalXMid, s.gCalYMid, s.gCalZMid};
}

struct Gains {
  long double x, y, z;
};

// One angle: ±ArcTan(v / √(others)), or ±ArcSin(v) when the other two axes are exactly 0.
long double AxisAngle(long double v, long double othersSquared) {
  if (othersSquared == 0.0L) return std::asin(ClampToUnit(v)) * kDegreesPerRadian;
  return std::atan(v / std::sqrt(othersSquared)) * kDegreesPerRadian;
}

// Steps shared by both forms; `conversion` selects the roll hold and the quiescent step.
TTiltResult TiltSample(const TiltConversionSettings& s, int typeNr, uint16_t x, uint16_t y, uint16_t z,
                       const Gains& gain, bool conversion, TTiltPassState& state, TChannelStatistics* stats) {
  TTiltResult r;
  const Midpoints mid = TiltMidpoints(s);
  long double cx = x - mid.x;
  long double cy = y - mid.y;
  long double cz = z - mid.z;
  if (InvertsTiltYCount(typeNr)) cy = -cy;
  if (InvertsTiltZCount(typeNr)) cz = -cz;
  r.CountX = double(cx);
  r.CountY = double(cy);
  r.CountZ = double(cz);
  state.gTiltRawLength = int32_t(Round(std::sqrt(cx * cx + cy * cy + cz * cz)));

  const long double gx = cx * gain.x, gy = cy * gain.y, gz = cz * gain.z;
  const long double length = std::sqrt(gx * gx + gy * gy + gz * gz);
  r.Length = double(length);
  const int64_t lengthMg = Round(length * 1000.0L);
  r.LengthMg = double(lengthMg);
  r.Deviation = double(std::llabs(lengthMg - 1000));
  r.EalFlag = r.Deviation >= double(s.gActivityWord) ? 1 : 0;

  r.RoundX = int32_t(Round(cx));
  r.RoundY = int32_t(Round(cy));
  r.RoundZ = int32_t(Round(cz));
  state.gTiltAxisMg = {int32_t(Round(gx * 1000.0L)), int32_t(Round(gy * 1000.0L)), int32_t(Round(gz * 1000.0L))};
  if (conversion)
    r.AxisMg = {double(state.gTiltAxisMg[0]), double(state.gTiltAxisMg[1]), double(state.gTiltAxisMg[2])};
  else
    r.AxisMg = {r.CountX, r.CountY, r.CountZ};

  r.AccX = double(gx * kGravityMs2);
  r.AccY = double(gy * kGravityMs2);
  r.AccZ = double(gz * kGravityMs2);
  r.Acc = double(length * kGravityMs2);
  state.gAccVectorLength = length * kGravityMs2;

  r.Roll = double(std::atan2(-gy, gz) * kDegreesPerRadian);
  r.Pitch = double(std::atan2(-gx, std::sqrt(gy * gy + gz * gz)) * kDegreesPerRadian);
  if (conversion) {
    if (std::fabs(r.Pitch) <= 65.0 || state.gRollHold == kNoRollHold || s.gTiltChk2)
      state.gRollHold = r.Roll;
    else
      r.Roll = state.gRollHold;
  }

  TTiltAngles raw = TiltAnglesOfAxes(gx, gy, gz);
  if (conversion ? MirrorsConvertedTiltX(typeNr) : MirrorsOnlineTiltX(typeNr)) raw.A = -raw.A;
  TTiltAngles normalised = raw;
  if (s.gTiltOption1) {
    normalised = NinetySumCorrection(raw);
    if (conversion && s.gTiltChb) normalised = QuiescentCorrection(normalised);
  }
  if (conversion) {
    state.rawAngles = raw;
    state.normalisedAngles = normalised;
  }

  long double ax = normalised.A, ay = normalised.B, az = normalised.C;
  if (s.gTiltAdjust) {
    ax = ApplyAngleOffset(ax, s.gXAdjust);
    ay = ApplyAngleOffset(ay, s.gYAdjust);
    az = ApplyAngleOffset(az, s.gZAdjust);
  }
  r.AngleX = double(ax);
  r.AngleY = double(ay);
  r.AngleZ = double(az);
  if (stats != nullptr) {
    stats->AddChannelStatistic(3, x, ax);
    stats->AddChannelStatistic(4, y, ay);
    stats->AddChannelStatistic(5, z, az);
  }
  return r;
}

long double SumOf(long double a, long double b, long double c) { return std::fabs(a) + std::fabs(b) + std::fabs(c); }

}  // namespace

long double TiltAxisGain(uint16_t span) { return 2.0L / (span == 0 ? 1 : span); }

long double GravityFactor(const TiltConversionSettings& s, long double seconds) {
  if (seconds < s.gMagFieldValue3) return 1.0L;
  return ((seconds - s.gMagFieldValue3) * s.gMagFieldValue2 + s.gMagFieldValue1) / kGravityMs2;
}

long double TiltAxisGainTimed(const TiltConversionSettings& s, uint16_t span, long double seconds) {
  long double gain = TiltAxisGain(span);
  if (s.gMagFieldDefOn) gain *= GravityFactor(s, seconds);
  return gain;
}

long double ClampToUnit(long double x) {
  if (x > 1.0L) return 1.0L;
  if (x < -1.0L) return -1.0L;
  return x;
}

TTiltAngles TiltAnglesOfAxes(long double gx, long double gy, long double gz) {
  TTiltAngles t;
  t.A = -AxisAngle(gx, gy * gy + gz * gz);
  t.B = -AxisAngle(gy, gx * gx + gz * gz);
  t.C = AxisAngle(gz, gx * gx + gy * gy);
  t.Sum = SumOf(t.A, t.B, t.C);
  return t;
}

TTiltAngles NormaliseTiltAngles(long double a, long double b, long double c) {
  const long double d = 90.0L - SumOf(a, b, c);
  TTiltAngles t;
  t.A = a + d * a / 90.0L;
  t.B = b + d * b / 90.0L;
  t.C = c + d * c / 90.0L;
  t.Sum = SumOf(t.A, t.B, t.C);
  return t;
}

TTiltAngles NinetySumCorrection(const TTiltAngles& raw) {
  TTiltAngles t = NormaliseTiltAngles(raw.A, raw.B, raw.C);
  for (int again = 0; again < 3 && t.Sum != 90.0L; ++again) t = NormaliseTiltAngles(t.A, t.B, t.C);
  if (Round(t.Sum) != 90) {
    const long double r = 90.0L - t.Sum;
    const long double a = std::fabs(t.A), b = std::fabs(t.B), c = std::fabs(t.C);
    long double& largest = (a > b && a > c) ? t.A : (b > a && b > c) ? t.B : t.C;
    largest = largest >= 0.0L ? largest + r : largest - r;
    t.Sum = SumOf(t.A, t.B, t.C);
  }
  return t;
}

TTiltAngles QuiescentCorrection(const TTiltAngles& angles) {
  TTiltAngles t = angles;
  if (t.A <= -88.0L)
    t = {-90.0L, 0.0L, 0.0L, 0.0L};
  else if (t.A >= 88.0L)
    t = {90.0L, 0.0L, 0.0L, 0.0L};
  else if (t.A >= -2.0L && t.A <= 2.0L && t.B >= -2.0L && t.B <= 2.0L)
    t = {0.0L, 0.0L, t.C > 0.0L ? 90.0L : -90.0L, 0.0L};
  else
    return t;
  t.Sum = SumOf(t.A, t.B, t.C);
  return t;
}

long double ApplyAngleOffset(long double v, long double offset) {
  const long double moved = v + offset;
  return std::fabs(moved) > 90.0L ? v - offset : moved;
}

TTiltResult TiltFromAccelerometer(const TiltConversionSettings& s, int typeNr, uint16_t x, uint16_t y, uint16_t z,
                                  TTiltPassState& state, TChannelStatistics* stats) {
  const Gains gain{TiltAxisGain(s.gTiltSpanX), TiltAxisGain(s.gTiltSpanY), TiltAxisGain(s.gTiltSpanZ)};
  return TiltSample(s, typeNr, x, y, z, gain, false, state, stats);
}

TTiltResult ConvertTiltSample(const TiltConversionSettings& s, int typeNr, uint16_t x, uint16_t y, uint16_t z,
                              long double seconds, TTiltPassState& state, TChannelStatistics* stats) {
  const Gains gain{TiltAxisGainTimed(s, s.gTiltSpanX, seconds), TiltAxisGainTimed(s, s.gTiltSpanY, seconds),
                   TiltAxisGainTimed(s, s.gTiltSpanZ, seconds)};
  return TiltSample(s, typeNr, x, y, z, gain, true, state, stats);
}

TPitchRollResult PitchRollFromAxes(const TiltConversionSettings& s, const OorSettings& oorSettings, uint16_t count1,
                                   uint16_t count2, std::array<TOOR, 2>& oor) {
  TPitchRollResult r;
  const Midpoints mid = TiltMidpoints(s);
  const std::array<uint16_t, 2> counts{count1, count2};
  const std::array<uint16_t, 2> spans{s.gTiltSpanX, s.gTiltSpanY};
  const std::array<long double, 2> mids{mid.x, mid.y};
  const std::array<long double, 2> offsets{s.gXAdjust, s.gYAdjust};
  for (std::size_t i = 0; i < 2; ++i) {
    const int axis = int(i) + 1;
    uint16_t count = counts[i];
    r.RawCodes[i] = TestOORAngle(oorSettings, count, axis, oor[i].DV);
    if (r.RawCodes[i] != kOorInRange) count = oor[i].DV.TC;
    const long double v = ClampToUnit(TiltAxisGain(spans[i]) * (count - mids[i]));
    long double angle = -std::asin(v) * kDegreesPerRadian;
    if (s.g2DAdjust) angle += offsets[i];
    r.EngineeringCodes[i] = TestOOREAngle(oorSettings, angle, axis, oor[i].UV);
    r.Angles[i] = double(angle);
  }
  return r;
}

}  // namespace velmora
