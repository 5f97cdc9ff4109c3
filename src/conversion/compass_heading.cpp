/*
 * Turns magnetometer and two-axis compass counts into a heading in whole degrees and its compass
 * point. CompassHeadingXY works from two counts. The two tilt functions share a path: subtract the
 * midpoints, scale by the gains, derive the field values, turn the vector level when asked to, and
 * end in FinishMagnetometerHeading; they differ in sign conventions and in where the tilt angles
 * come from. That path keeps the previous heading in TCompassPassState, so measurements have to be
 * passed in their order, and it only reads the tilt state, which has to be filled beforehand.
 */
#include "conversion/compass_heading.h"

#include <algorithm>
#include <cmath>

#include "conversion/tilt_from_accelerometer.h"
#include "core/channel_statistics.h"
#include "core/number_text.h"
#include "core/recorder_families.h"
#include "core/rounding.h"

namespace velmora {

namespace {

// Bounds are whole degrees, both inclusive. The sector around north is in no table: with four
// points 45 and 316 match nothing, and FindSector returns 0.
struct SectorRange {
  int64_t from, to;
  int32_t point;
};

constexpr SectorRange kFourPoints[] = {{46, 135, 90}, {136, 225, 180}, {226, 315, 270}};
constexpr SectorRange kEightPoints[] = {{24, 66, 45},    {67, 113, 90},   {114, 156, 135}, {157, 203, 180},
                                        {204, 246, 225}, {247, 293, 270}, {294, 336, 315}};
constexpr SectorRange kSixteenPoints[] = {{12, 33, 23},    {34, 56, 45},    {57, 78, 68},    {79, 101, 90},
                                          {102, 123, 113}, {124, 146, 135}, {147, 168, 157}, {169, 191, 180},
                                          {192, 213, 203}, {214, 236, 225}, {237, 258, 248}, {259, 281, 270},
                                          {282, 303, 293}, {304, 326, 315}, {327, 348, 338}};

template <std::size_t N>
int32_t FindSector(const SectorRange (&table)[N], int64_t heading) {
  for (const SectorRange& r : table)
    if (heading >= r.from && heading <= r.to) return r.point;
  return 0;
}

long double Degrees(long double radians) { return radians * kDegreesPerRadian; }
long double Radians(long double degrees) { return degrees / kDegreesPerRadian; }

// A rounded heading brought back into 0..360 (360 itself stays).
int64_t WrapHeading(int64_t h) {
  if (h > 360) h -= 360;
  if (h < 0) h += 360;
  return h;
}

// CompassHeadingXY divides by the spans, so a span of 0 counts as 1.
uint16_t SpanOrOne(uint16_t span) { return span == 0 ? 1 : span; }

// The magnetometer's counts are signed 12-bit values on these recorders.
bool HasSigned12Counts(int typeNr, int firmware) {
  return IsGeomagneticModel(typeNr) || (IsMagnetometerModel(typeNr) && firmware > 4);
}

struct Axes {
  long double mU, mV, mW;  // midpoints
  long double kU, kV, kW;  // gains
};

Axes MagnetometerAxes(const CompassConversionSettings& s) {
  if (s.gMagneticNOrigo)
    return {s.gUMid,
            s.gVMid,
            s.gWMid,
            TiltAxisGain(SpanOrOne(s.gUSpan)),
            TiltAxisGain(SpanOrOne(s.gVSpan)),
            TiltAxisGain(SpanOrOne(s.gWSpan))};
  return {s.gCalUCenter,
          s.gCalVCenter,
          s.gCalWCenter,
          TiltAxisGain(SpanOrOne(s.gCalUSpan)),
          TiltAxisGain(SpanOrOne(s.gCalVSpan)),
          TiltAxisGain(SpanOrOne(s.gCalWSpan))};
}

// Offsets u, v, w from the midpoints (temperature-corrected midpoints when asked to).
struct Offsets {
  long double u, v, w;
};

// The temperature correction moves the midpoint, not the count. With midpoint 2048, P(tRef) = 12
// and P(t) = 20 the midpoint becomes 2040, −8 is recorded as its shift, and a count of 2100 gives
// 60 instead of 52. out.offsets keeps the uncorrected 52.
Offsets AxisOffsets(const CompassConversionSettings& s, const MagnetometerSample& m, const Axes& ax, bool hasW,
                    bool temperatureCorrect, TMagnetometerOutputs& out) {
  out.counts = {m.u, m.v, m.w};
  out.offsets = {int32_t(Round(m.u - ax.mU)), int32_t(Round(m.v - ax.mV)), int32_t(Round(m.w - ax.mW))};
  out.tempCorrectedOffsets = {};
  if (!temperatureCorrect) return {m.u - ax.mU, m.v - ax.mV, hasW ? m.w - ax.mW : 0.0L};
  const std::array<long double, 3> mids{ax.mU, ax.mV, ax.mW};
  const std::array<const THC*, 3> sets{&s.gCalUtc, &s.gCalVtc, &s.gCalWtc};
  std::array<long double, 3> corrected{};
  for (std::size_t i = 0; i < 3; ++i) {
    const uint16_t mid = uint16_t(std::clamp<int64_t>(Round(mids[i]), 0, 65535));
    corrected[i] = CorrectMagTemperature(mid, *sets[i], s.gCalRefTemp1, m.temperature);
    out.tempCorrectedOffsets[i] = int32_t(Round(corrected[i] - mids[i]));
  }
  return {m.u - corrected[0], m.v - corrected[1], m.w - corrected[2]};
}

// Step 8: the field F and the four field values.
void FieldValues(const CompassConversionSettings& s, const MagnetometerSample& m, bool useLayout, long double a,
                 long double b, long double c, long double d, long double f, long double& field,
                 TMagnetometerOutputs& out) {
  // Brings the scaled vector to field units with the reference k and the factor f; d is its
  // length, so `field` and the fourth value are the same total.
  auto scaled = [&](long double k) {
    field = d * k * f;
    out.fieldValues = {a * k * f, b * k * f, c * k * f, d * k * f};
  };
  if (useLayout) {
    scaled(s.gMagFieldUseUser ? s.gMagFieldUser : s.gMagFieldCal);
  } else if (IsGeomagneticModel(m.typeNr)) {
    // Here the counts themselves are corrected, to gCalRefTemp2 rather than the gCalRefTemp1 of
    // the midpoints, and each axis has its own polynomial. `field` keeps the value the caller
    // passed in.
    const std::array<uint16_t, 3> counts{m.u, m.v, m.w};
    const std::array<const THC*, 3> sets{&s.gCalUtc, &s.gCalVtc, &s.gCalWtc};
    const std::array<const THC*, 3> polys{&s.gCalGeoMagU, &s.gCalGeoMagV, &s.gCalGeoMagW};
    for (std::size_t i = 0; i < 3; ++i) {
      out.tempCorrectedCounts[i] = CorrectMagTemperature(counts[i], *sets[i], s.gCalRefTemp2, m.temperature);
      out.fieldValues[i] = CalibrationPolynomial(*polys[i], 5, out.tempCorrectedCounts[i]);
    }
    const auto& v = out.fieldValues;
    out.fieldValues[3] = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  } else {
    scaled(s.gMagFieldUseUser ? s.gMagFieldUser : kReferenceField);
  }
  const auto text = [&](long double v) { return FloatToStrWidth(0, 0, s.gDatDecimalPoint, double(v)); };
  out.gMagText2 = text(out.fieldValues[0]);
  out.gMagText3 = text(out.fieldValues[1]);
  out.gMagText4 = text(out.fieldValues[2]);
  out.gMagText1 = text(out.fieldValues[3]);
}

// The magnetometer's shared steps once the tilt compensation gave H1 and H2.
struct Horizontal {
  long double a, b, c, h1, h2, theta, phi;
};

// Order matters: the adjustment is applied before the fall back to the previous heading, which
// already contains it, and the rounding at north comes last because it stores the heading for the
// next measurement.
THeadingResult FinishMagnetometerHeading(const CompassConversionSettings& s, const MagnetometerSample& m,
                                         const Offsets& o, long double d, const Horizontal& h, bool ruleB,
                                         bool dipSigned, const TTiltPassState& tilt, TCompassPassState& pass,
                                         TMagnetometerOutputs& out, TChannelStatistics* stats) {
  const long double g = std::sqrt(h.h1 * h.h1 + h.h2 * h.h2);
  out.gMagHorizontalMilli = int32_t(Round(g * 1000.0L));
  // The dip is the angle between the vector and its horizontal part: g = 0.5 and d = 1 give 60°.
  // Rounding can leave g a trace above d, and a zero vector has no angle; both read as 0, and acos
  // stays in its domain.
  int64_t dip = (d != 0.0L && d >= g) ? Round(Degrees(std::acos(g / d))) : 0;
  if (h.c < 0.0L && dipSigned) dip = -dip;
  out.dip = dip;
  out.dipText = std::to_string(dip);
  out.theta = h.theta;
  out.phi = h.phi;

  int64_t heading = Round(ruleB ? HeadingRuleB(h.h1, h.h2) : HeadingRuleA(h.h1, h.h2));
  heading = AdjustHeading(s, heading);
  // A measurement tilted beyond 45°, or with an acceleration outside 0.8 to 1.2 times gravity,
  // repeats the previous heading, each rule under its own option. The first measurement has none
  // to repeat.
  if (s.gMagOption1 && IsMagnetometerModel(m.typeNr) && pass.previousHeading != kNoPreviousHeading) {
    const long double limit = Radians(45.0L);
    if (s.gMagOption2 && (std::fabs(h.theta) > limit || std::fabs(h.phi) > limit)) heading = pass.previousHeading;
    const long double acc = tilt.gAccVectorLength;
    if (s.gMagOption3 && (acc > 1.2L * kGravityMs2 || acc < 0.8L * kGravityMs2)) heading = pass.previousHeading;
  }
  if (pass.previousHeading == kNoPreviousHeading)
    pass.previousHeading = heading;
  else
    heading = ApplyBoundaryRoundOff(pass.previousHeading, s.gCompassCorrWord, heading);

  THeadingResult r{heading, RoundHeadingToSector(s.points, heading)};
  out.gMagAxisCounts = {int32_t(Round(o.u)), int32_t(Round(o.v)), int32_t(Round(o.w))};
  out.gMagAxisScaled = {int32_t(Round(h.a * 1000.0L)), int32_t(Round(h.b * 1000.0L)), int32_t(Round(h.c * 1000.0L))};
  out.gMagHorizontal = {int32_t(Round(h.h1 * 1000.0L)), int32_t(Round(h.h2 * 1000.0L))};
  if (stats != nullptr) {
    stats->AddChannelStatistic(6, out.counts[0], r.Heading);
    stats->AddChannelStatistic(7, out.counts[1], r.Sector);
    stats->AddChannelStatistic(5, out.counts[2], dip);
  }
  return r;
}

}  // namespace

int32_t RoundHeadingToSector(TCompassPoints points, int64_t heading) {
  switch (points) {
    case e4Points: return FindSector(kFourPoints, heading);
    case e8Points: return FindSector(kEightPoints, heading);
    case e16Points: return FindSector(kSixteenPoints, heading);
  }
  return 0;
}

// Near north the heading snaps to the end of the scale it came from, so it does not jump between 0
// and 360. With band 5, 3 after 350 becomes 360, and 357 after 10 becomes 0. The result is stored
// as the next previous heading, which holds that side until a heading leaves the band.
int64_t ApplyBoundaryRoundOff(int64_t& previous, uint16_t band, int64_t heading) {
  int64_t h = heading;
  if (h > 360) h -= 360;
  if (h < 0) h += 360;
  if (h >= 360 - int64_t(band) || h <= int64_t(band)) h = previous < 180 ? 0 : 360;
  previous = h;
  return h;
}

// A signed 12-bit count (two's complement in 16 bits) moved to 0..4095. Values below −2048
// cannot come from a 12-bit converter; they are limited to 0 rather than mirrored upwards.
uint16_t Signed12ToOffset(uint16_t w) {
  // Examples: 0 becomes 2048, 0xFFFF (−1) becomes 2047 and 0xF800 (−2048) becomes 0.
  if (w < 0x8000) return uint16_t(w + 2048);
  const int32_t value = int32_t(w) - 65536 + 2048;
  return uint16_t(std::max(value, 0));
}

int64_t AdjustHeading(const CompassConversionSettings& s, int64_t heading) {
  // kNoHeading is passed through so that it is not turned into an angle. One turn is corrected
  // below: 350 + 15 = 365 gives 5.
  if (!s.gMagneticAdjust || heading == kNoHeading) return heading;
  int64_t h = heading + Round(s.gMagneticAdjustValue);
  if (h < 0) h += 360;
  if (h > 360) h -= 360;
  return h;
}

// A straight line in time, gMagFieldValue4 at the time gMagFieldValue6 with the slope
// gMagFieldValue5, relative to the reference field. The value 1 in gMagFieldValue6 switches it
// off.
long double FieldFactor(const CompassConversionSettings& s, long double seconds) {
  if (s.gMagFieldValue6 == 1.0L) return 1.0L;
  return ((seconds - s.gMagFieldValue6) * s.gMagFieldValue5 + s.gMagFieldValue4) / kReferenceField;
}

uint16_t CorrectMagTemperature(uint16_t count, const THC& set, long double tRef, const MagTemperature& t) {
  long double celsius = t.celsius;
  if (t.clampToLimits) t.clampToLimits(celsius);  // beyond the range: the limit, counted
  long double v = TemperatureCorrectRawValue(tRef, count, celsius, set, 5);
  if (t.outsideCalibration && t.noCorrectionOutside) v = count;
  // Limited before the conversion to 16 bits: −3 becomes 0 instead of wrapping to 65533.
  v = std::clamp(v, 0.0L, 65535.0L);
  return uint16_t(Round(v));
}

// The angle runs against the sign of h2: (1, −1) gives 45, (−1, 1) gives 225 and (1, 1) gives 315.
// h1 = 0 is handled first because of the division; h2 = 0 with h1 above 0, and a zero vector, fall
// through to 0.
long double HeadingRuleA(long double h1, long double h2) {
  if (h1 == 0.0L && h2 > 0.0L) return 270.0L;
  if (h1 == 0.0L && h2 < 0.0L) return 90.0L;
  if (h1 < 0.0L) return 180.0L - Degrees(std::atan(h2 / h1));
  if (h1 > 0.0L && h2 > 0.0L) return 360.0L - Degrees(std::atan(h2 / h1));
  if (h1 > 0.0L && h2 < 0.0L) return -Degrees(std::atan(h2 / h1));
  return 0.0L;
}

// The mirror image of rule A: (1, 1) gives 45 where rule A gives 315. TiltCompassHeading asks for
// it when the vertical part c is negative.
long double HeadingRuleB(long double h1, long double h2) {
  if (h1 == 0.0L && h2 < 0.0L) return 270.0L;
  if (h1 == 0.0L && h2 > 0.0L) return 90.0L;
  if (h1 < 0.0L) return Degrees(std::atan(h2 / h1)) + 180.0L;
  if (h1 > 0.0L && h2 < 0.0L) return Degrees(std::atan(h2 / h1)) + 360.0L;
  if (h1 > 0.0L && h2 > 0.0L) return Degrees(std::atan(h2 / h1));
  return 0.0L;
}

THeadingResult CompassHeadingXY(const CompassConversionSettings& s, const OorSettings& oorSettings, int firmware,
                                uint16_t x, uint16_t y, std::array<TOOR, 2>& oor, std::array<uint8_t, 2>& rawCodes) {
  std::array<uint16_t, 2> counts{x, y};
  for (std::size_t i = 0; i < 2; ++i) {
    rawCodes[i] = TestOORAngle(oorSettings, counts[i], int(i) + 1, oor[i].DV);
    if (rawCodes[i] != kOorInRange) counts[i] = oor[i].DV.TC;
  }
  const uint16_t uSpan = SpanOrOne(s.gUSpan), vSpan = SpanOrOne(s.gVSpan);
  const long double cx = counts[0] - (s.gMagneticNOrigo ? s.gUMid : s.gCalXMid);
  const long double cy = counts[1] - (s.gMagneticNOrigo ? s.gVMid : s.gCalYMid);
  const long double spanX = s.gMagneticNOrigo ? uSpan : SpanOrOne(s.gCalXSpan);
  const long double spanY = s.gMagneticNOrigo ? vSpan : SpanOrOne(s.gCalYSpan);

  int64_t h = 0;
  if (firmware < 2) {
    const long double k = spanX / spanY;
    if (cx > 0.0L)
      h = WrapHeading(Round(90.0L - Degrees(std::atan(k * cy / cx))) + 90);
    else if (cx < 0.0L)
      h = WrapHeading(Round(270.0L - Degrees(std::atan(k * cy / cx))) + 90);
    else
      h = cy < 0.0L ? 180 : cy > 0.0L ? 0 : kNoHeading;
  } else {
    long double xs = cx * 2.0L / spanX;
    long double ys = cy * 2.0L / spanY;
    if (s.gPitchRollCorrOn) {
      const long double p = Radians(s.gPitchCorr), r = Radians(s.gRollCorr);
      const long double w = xs * xs + ys * ys;
      // The missing third component comes from a vector length of 1: xs = 0.6 and ys = 0 give z =
      // 0.8. A longer pair gives 0 rather than the root of a negative number.
      const long double z = w < 1.0L ? std::sqrt(1.0L - w) : 0.0L;
      const long double x0 = xs, y0 = ys;
      xs = x0 * std::cos(p) - y0 * std::sin(p) * std::sin(r) - z * std::cos(r) * std::sin(p);
      ys = y0 * std::cos(r) - z * std::sin(r);
    }
    h = WrapHeading(Round(HeadingRuleA(xs, ys)));
  }
  h = AdjustHeading(s, h);
  return {h, RoundHeadingToSector(s.points, h)};
}

THeadingResult TiltCompassHeading(const CompassConversionSettings& s, const MagnetometerSample& sample, bool hasW,
                                  long double& field, int zCount, double zAngle, const TTiltPassState& tilt,
                                  TCompassPassState& pass, TMagnetometerOutputs& out, TChannelStatistics* stats) {
  MagnetometerSample m = sample;
  if (!hasW) m.w = 1;
  const bool signed12 = HasSigned12Counts(m.typeNr, m.firmware);
  if (signed12) {
    m.u = Signed12ToOffset(m.u);
    m.v = Signed12ToOffset(m.v);
    m.w = Signed12ToOffset(m.w);
  }
  const Axes ax = MagnetometerAxes(s);
  const bool tempCorrect = s.gMagCorrOn && (IsGeomagneticModel(m.typeNr) || (s.gMagneticNewLayout && hasW));
  Offsets o = AxisOffsets(s, m, ax, hasW, tempCorrect, out);
  // The axis signs are turned in the recorded offsets as well, so they agree with the ones used
  // for the heading.
  if (signed12) {
    if (m.firmware < 8) {
      o.w = -o.w;
      out.offsets[2] = -out.offsets[2];
    }
    o.v = -o.v;
    out.offsets[1] = -out.offsets[1];
  }
  const long double f = s.gMagFieldDefOn ? FieldFactor(s, m.seconds) : 1.0L;
  const long double a = o.u * ax.kU, b = o.v * ax.kV;
  long double c = 0;
  if (hasW) {
    c = o.w * ax.kW;
  } else {
    // The vertical part is what the squares of a and b leave of f: f = 1, a = 0.6 and b = 0 give
    // 0.8. fabs keeps the root real when they already exceed f. The root has no sign of its own,
    // so the z angle supplies it.
    c = std::sqrt(std::fabs(f - (a * a + b * b)));
    if (zAngle < -15.0) c = -c;
    o.w = c / ax.kU;
  }
  out.gMagRawLength = int32_t(Round(std::sqrt(o.u * o.u + o.v * o.v + o.w * o.w)));
  const long double d = std::sqrt(a * a + b * b + c * c);
  out.gMagVectorMilli = int32_t(Round(d * 1000.0L));
  FieldValues(s, m, hasW && s.gMagneticNewLayout, a, b, c, d, f, field, out);

  const TTiltAngles& angles = s.gTiltOption1 ? tilt.normalisedAngles : tilt.rawAngles;
  Horizontal h{a, b, c, a, b, Radians(angles.A), Radians(angles.B)};
  if (s.gMagOption1) {
    if (c < 0.0L) {
      h.theta = -h.theta;
      h.phi = -h.phi;
    }
    // Angles of 0 leave h1 = a and h2 = b; theta = 30° with phi = 0 gives h1 = 0.866·a + 0.5·c.
    h.h1 = a * std::cos(h.theta) - b * std::sin(h.theta) * std::sin(h.phi) + c * std::sin(h.theta) * std::cos(h.phi);
    h.h2 = b * std::cos(h.phi) - c * std::sin(h.phi);
  }
  return FinishMagnetometerHeading(s, m, o, d, h, c < 0.0L, zCount >= 0, tilt, pass, out, stats);
}

// Always ends in rule A with a signed dip; an orientation with mz below 0 is handled by turning
// signs beforehand.
THeadingResult TiltCompassHeadingFromCounts(const CompassConversionSettings& s, const MagnetometerSample& sample,
                                            long double& field, const TTiltPassState& tilt, TCompassPassState& pass,
                                            TMagnetometerOutputs& out, TChannelStatistics* stats) {
  MagnetometerSample m = sample;
  if (HasSigned12Counts(m.typeNr, m.firmware) && m.firmware < 8) {
    m.u = Signed12ToOffset(m.u);
    m.v = Signed12ToOffset(m.v);
    m.w = Signed12ToOffset(m.w);
  }
  const Axes ax = MagnetometerAxes(s);
  const bool tempCorrect = s.gMagCorrOn && (IsGeomagneticModel(m.typeNr) || s.gMagneticNewLayout);
  Offsets o = AxisOffsets(s, m, ax, true, tempCorrect, out);
  if (m.firmware < 8) {
    o.w = -o.w;
    out.offsets[2] = -out.offsets[2];
  }
  o.v = -o.v;
  out.offsets[1] = -out.offsets[1];
  const long double f = s.gMagFieldDefOn ? FieldFactor(s, m.seconds) : 1.0L;
  long double a = o.u * ax.kU, b = o.v * ax.kV, c = o.w * ax.kW;
  out.gMagRawLength = int32_t(Round(std::sqrt(o.u * o.u + o.v * o.v + o.w * o.w)));
  const long double d = std::sqrt(a * a + b * b + c * c);
  out.gMagVectorMilli = int32_t(Round(d * 1000.0L));
  FieldValues(s, m, s.gMagneticNewLayout, a, b, c, d, f, field, out);

  const long double mx = tilt.gTiltAxisMg[0], my = tilt.gTiltAxisMg[1], mz = tilt.gTiltAxisMg[2];
  // theta stays within ±90° while phi covers the full circle: axes (−500, 0, 866) give theta = 30°
  // and phi = 0.
  long double theta = std::atan2(-mx, std::sqrt(my * my + mz * mz));
  long double phi = std::atan2(-my, mz);
  // Turned only now, because the field values and lengths above use the axes before this change of
  // sign.
  if (mz < 0.0L) {
    c = -c;
    b = -b;
  }
  Horizontal h{a, b, c, a, b, theta, phi};
  if (s.gMagOption1) {
    if (mz < 0.0L) {
      theta = -theta;
      phi = -phi;
    }
    // The negated c also goes into h, so the sign of the dip and gMagAxisScaled follow it.
    c = -c;
    h = {a,
         b,
         c,
         a * std::cos(theta) + b * std::sin(theta) * std::sin(phi) - c * std::sin(theta) * std::cos(phi),
         b * std::cos(phi) + c * std::sin(phi),
         theta,
         phi};
  }
  return FinishMagnetometerHeading(s, m, o, d, h, false, true, tilt, pass, out, stats);
}

}  // namespace velmora
