/*
 * Checks how magnetometer counts become a heading in degrees and a compass point. The small steps
 * come first: sector rounding, the snap near north, the count offset and the magnetic adjustment.
 * The full conversions follow, for a two-axis compass and for tilt compasses fed with three axes.
 * Their counts are worked out backwards from a chosen heading, which must then come out again. The
 * tilt conversions keep the previous heading in a pass state, so calls sharing one state depend on
 * their order.
 */
#include "conversion/compass_heading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "conversion/tilt_from_accelerometer.h"

using namespace velmora;

namespace {

constexpr int kCompassTilt = 15;
constexpr int kMagnetic = 16;
constexpr int kTwoAxisCompass = 10;

// Midpoints 2048 and spans 2000: 1000 counts from the midpoint are a scaled 1.
CompassConversionSettings PlainMagnetometer() {
  CompassConversionSettings s;
  s.gCalUCenter = s.gCalVCenter = s.gCalWCenter = 2048;
  s.gCalUSpan = s.gCalVSpan = s.gCalWSpan = 2000;
  s.gCalXMid = s.gCalYMid = 2048;
  // The two-axis compass has a calibration of its own, apart from the U, V and W values of the
  // tilt compasses.
  s.gCalXSpan = s.gCalYSpan = 1000;
  s.points = e16Points;
  // gMagOption1 switches tilt compensation on; tests of the uncompensated path clear it.
  s.gMagOption1 = true;
  return s;
}

// A level recorder: gravity straight down the Z axis.
TTiltPassState Level() {
  TTiltPassState t;
  t.gTiltAxisMg = {0, 0, 1000};
  // The length equals normal gravity, so the recorder counts as still and the hold rule for a
  // shaken recorder does not act.
  t.gAccVectorLength = kGravityMs2;
  t.rawAngles = {0, 0, 90, 90};
  t.normalisedAngles = t.rawAngles;
  return t;
}

// Turns a scaled field back into a count with the calibration above: 0.4 gives 2448 and −0.4 gives
// 1648.
uint16_t Count(double scaled) { return uint16_t(std::lround(2048 + 1000 * scaled)); }

double Rad(double degrees) { return degrees * std::numbers::pi / 180; }

struct HeadingRun {
  THeadingResult heading;
  TMagnetometerOutputs out;
  long double field = 0;
};

// Each call has a new pass state, so no earlier heading can snap or hold the result. zAngle
// matters for the runs without W, where it settles the sign of the vertical component.
HeadingRun RecordHeading(const CompassConversionSettings& s, int type, uint16_t u, uint16_t v, uint16_t w,
                         bool hasW = true, double zAngle = 0, const TTiltPassState& tilt = Level()) {
  HeadingRun run;
  TCompassPassState pass;
  MagnetometerSample m{type, 3, u, v, w, 0, {}};
  run.heading = TiltCompassHeading(s, m, hasW, run.field, 1, zAngle, tilt, pass, run.out);
  return run;
}

}  // namespace

TEST(RoundHeadingToSector, SectorTables) {
  struct Case {
    TCompassPoints points;
    int64_t heading;
    int32_t sector;
  };
  // The cases sit on both sides of the sector borders: with 16 points 11 is still north and 12 is
  // already 23. The results are whole degrees, 22.5 becoming 23 but 157.5 becoming 157. Headings
  // outside the circle, such as −5 and 1000, give 0.
  const Case cases[] = {
      {e16Points, 11, 0},    {e16Points, 12, 23},   {e16Points, 33, 23},   {e16Points, 34, 45},   {e16Points, 157, 157},
      {e16Points, 168, 157}, {e16Points, 169, 180}, {e16Points, 191, 180}, {e16Points, 192, 203}, {e16Points, 258, 248},
      {e16Points, 348, 338}, {e16Points, 349, 0},   {e16Points, 360, 0},   {e16Points, -5, 0},    {e16Points, 1000, 0},
      {e8Points, 23, 0},     {e8Points, 24, 45},    {e8Points, 113, 90},   {e8Points, 114, 135},  {e8Points, 336, 315},
      {e8Points, 337, 0},    {e4Points, 45, 0},     {e4Points, 46, 90},    {e4Points, 135, 90},   {e4Points, 136, 180},
      {e4Points, 315, 270},  {e4Points, 316, 0},    {e4Points, 360, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundHeadingToSector(c.points, c.heading), c.sector) << int(c.points) << " " << c.heading;
}

TEST(ApplyBoundaryRoundOff, HeadingsNearNorthSnapByThePreviousHeading) {
  struct Case {
    int64_t previous;
    uint16_t band;
    int64_t heading, result;
  };
  // Within the band around north the result is 0 or 360, whichever lies on the side of the
  // previous heading: 355 after 170 gives 0, and 5 after 190 gives 360. The edge belongs to the
  // band, so with a band of 10 a heading of 350 snaps and 349 stays. A band of 0 still settles 0
  // against 360, and −20 is first brought to 340.
  const Case cases[] = {
      {170, 10, 355, 0}, {190, 10, 5, 360}, {170, 10, 350, 0},  {170, 10, 349, 349},
      {10, 10, 11, 11},  {170, 0, 0, 0},    {190, 0, 0, 360},   {190, 0, 360, 360},
      {170, 0, 360, 0},  {100, 10, 365, 0}, {100, 5, -20, 340}, {100, 0, 180, 180},
  };
  for (const Case& c : cases) {
    int64_t previous = c.previous;
    EXPECT_EQ(ApplyBoundaryRoundOff(previous, c.band, c.heading), c.result) << c.previous << " " << c.heading;
    // The function also stores its result as the new previous heading, so a series of calls needs
    // no bookkeeping by the caller.
    EXPECT_EQ(previous, c.result);
  }
}

TEST(Signed12ToOffset, TwelveBitCountsMoveToZeroUpwards) {
  // The word is read as a signed 16-bit number and 2048 is added: 0xFFFF is −1 and gives 2047,
  // 0xFC00 is −1024 and gives 1024.
  const std::pair<uint16_t, uint16_t> cases[] = {
      {0x0000, 2048},
      {0x07FF, 4095},
      {0xF800, 0},
      {0xFFFF, 2047},
      {0xF000, 0},
      {0xFC00, 1024},
      // Below −2048 the converter cannot go: limited to 0, never mirrored upwards.
      {0xF7FF, 0},
      {0xF400, 0},
      {0x8000, 0},
  };
  for (auto [word, offset] : cases) EXPECT_EQ(Signed12ToOffset(word), offset) << std::hex << word;
}

TEST(AdjustHeading, OffsetWrapsButLeavesTheNoFieldMarker) {
  CompassConversionSettings s;
  s.gMagneticAdjust = true;
  s.gMagneticAdjustValue = 10.4L;
  // 355 + 10.4 is 365.4, which wraps to 5. 350 + 10.4 rounds to 360, and that stays 360 instead of
  // becoming 0.
  EXPECT_EQ(AdjustHeading(s, 355), 5);
  EXPECT_EQ(AdjustHeading(s, 350), 360);
  EXPECT_EQ(AdjustHeading(s, kNoHeading), kNoHeading);
  s.gMagneticAdjustValue = -10;
  EXPECT_EQ(AdjustHeading(s, 5), 355);
  s.gMagneticAdjust = false;
  // With the adjustment switched off the value of −10 is still set but has no effect.
  EXPECT_EQ(AdjustHeading(s, 5), 5);
}

TEST(CompassHeadingXY, TwoAxisCompassQuadrants) {
  struct Case {
    int firmware;
    uint16_t x, y;
    int64_t heading;
  };
  // The firmware number chooses the axis directions: x above its midpoint alone is 180 for
  // firmware 1 and 0 for firmware 2. Both axes at the midpoint mean no field, hence no heading.
  // For firmware 2 the headings follow the angle of −y against x, so x and y both 100 counts up
  // give 315.
  const Case cases[] = {
      {1, 2048, 2048, kNoHeading}, {1, 2048, 2053, 0},   {1, 2048, 2000, 180}, {1, 2148, 2048, 180},
      {1, 1948, 2048, 360},        {1, 2148, 2148, 135}, {2, 2148, 2048, 0},   {2, 2048, 2148, 270},
      {2, 2048, 1948, 90},         {2, 1948, 2048, 180}, {2, 2148, 1948, 45},  {2, 2148, 2148, 315},
  };
  CompassConversionSettings s = PlainMagnetometer();
  // The adjustment is on with a value of 0, so the table also shows that this step leaves headings
  // and the no-field marker alone.
  s.gMagneticAdjust = true;
  s.gMagneticAdjustValue = 0;
  for (const Case& c : cases) {
    std::array<TOOR, 2> oor{};
    std::array<uint8_t, 2> codes{};
    const THeadingResult r = CompassHeadingXY(s, OorSettings{}, c.firmware, c.x, c.y, oor, codes);
    EXPECT_EQ(r.Heading, c.heading) << c.firmware << " " << c.x << " " << c.y;
    EXPECT_EQ(r.Sector, RoundHeadingToSector(e16Points, c.heading));
  }
  // The no-field marker keeps its value through the offset; its compass point is 0.
  s.gMagneticAdjustValue = 12;
  std::array<TOOR, 2> oor{};
  std::array<uint8_t, 2> codes{};
  const THeadingResult none = CompassHeadingXY(s, OorSettings{}, 1, 2048, 2048, oor, codes);
  EXPECT_EQ(none.Heading, kNoHeading);
  EXPECT_EQ(none.Sector, 0);
  EXPECT_EQ(CompassHeadingXY(s, OorSettings{}, 2, 2148, 2048, oor, codes).Heading, 12);
  // The mounting's pitch and roll turn the axes first: 90° roll on a level field swings y' to −z.
  s.gMagneticAdjustValue = 0;
  s.gPitchRollCorrOn = true;
  s.gRollCorr = 90;
  // A negative y with x at zero is 90, as in the firmware 2 case with y at 1948.
  EXPECT_EQ(CompassHeadingXY(s, OorSettings{}, 2, 2048, 2048, oor, codes).Heading, 90);
  (void)kTwoAxisCompass;
}

TEST(TiltCompassHeading, SixteenCompassPointsBothRuleSets) {
  const CompassConversionSettings s = PlainMagnetometer();
  for (int i = 0; i < 16; ++i) {
    const double h = 22.5 * i;
    SCOPED_TRACE(h);
    // The horizontal part is 0.4 and the vertical part 0.3, so the whole field is 0.5 at every
    // heading and the dip is atan(0.3 / 0.4) = 36.9°, rounded to 37.
    const double a = 0.4 * std::cos(Rad(h)), sinH = 0.4 * std::sin(Rad(h));
    // Rule set A (field pointing down, c ≥ 0): H2 = −0.4 sin h.
    const HeadingRun down = RecordHeading(s, kCompassTilt, Count(a), Count(-sinH), Count(0.3));
    // Rule set B (field pointing up): H2 = +0.4 sin h.
    const HeadingRun up = RecordHeading(s, kCompassTilt, Count(a), Count(sinH), Count(-0.3));
    for (const HeadingRun* run : {&down, &up}) {
      // Headings are whole degrees, and every second compass point lies on a half, such as 22.5.
      // Half a degree is thus the smallest tolerance that fits; the 1e-9 allows for floating-point
      // error. North must come out as 0 here, since 360 would fail.
      EXPECT_LE(std::fabs(double(run->heading.Heading) - h), 0.5 + 1e-9);
      EXPECT_EQ(run->heading.Sector, RoundHeadingToSector(e16Points, std::lround(h) % 360));
      EXPECT_NEAR(double(run->field), 0.5 * 52379, 0.5 * 52379 * 0.005);
    }
    EXPECT_EQ(down.out.dip, 37);
    EXPECT_EQ(up.out.dip, -37);
  }
}

TEST(TiltCompassHeadingFromCounts, SixteenCompassPointsLevelAndUpsideDown) {
  const CompassConversionSettings s = PlainMagnetometer();
  TTiltPassState upsideDown = Level();
  upsideDown.gTiltAxisMg = {0, 0, -1000};
  for (int i = 0; i < 16; ++i) {
    const double h = 22.5 * i;
    SCOPED_TRACE(h);
    const double a = 0.4 * std::cos(Rad(h)), sinH = 0.4 * std::sin(Rad(h));
    // The V count is negated and W counted upwards from firmware 8 on.
    MagnetometerSample m{kMagnetic, 8, Count(a), Count(sinH), Count(0.3), 0, {}};
    TCompassPassState pass;
    TMagnetometerOutputs out;
    long double field = 0;
    const THeadingResult level = TiltCompassHeadingFromCounts(s, m, field, Level(), pass, out);
    EXPECT_LE(std::fabs(double(level.Heading) - h), 0.5 + 1e-9);
    // The scaled axes are given in thousandths, and the minus sign shows the negated V count.
    EXPECT_EQ(out.gMagAxisScaled[1], -std::lround(1000 * sinH));
    // Upside down the body's V and W point the other way; without tilt compensation the
    // gravity's sign alone turns them back.
    CompassConversionSettings plain = s;
    plain.gMagOption1 = false;
    m.v = Count(-sinH);
    m.w = Count(-0.3);
    // A new pass is started so that the level heading is not taken as the previous one of the
    // flipped reading.
    pass.StartPass();
    const THeadingResult flipped = TiltCompassHeadingFromCounts(plain, m, field, upsideDown, pass, out);
    EXPECT_LE(std::fabs(double(flipped.Heading) - h), 0.5 + 1e-9);
  }
}

TEST(TiltCompassHeading, VerticalComponentWithoutW) {
  CompassConversionSettings s = PlainMagnetometer();
  s.gMagOption1 = false;
  // Without W the whole field is taken as a scaled 1, and the vertical part is what U and V leave
  // over: √(1 − 0.16) = 0.917. Its sign comes from the Z angle, negative at −20 and positive at
  // −10. The W count of 0 is only a filler.
  const HeadingRun below = RecordHeading(s, kCompassTilt, Count(0.4), Count(0), 0, false, -20);
  EXPECT_EQ(below.out.gMagAxisScaled[2], -917);  // −√(1 − 0.4²)
  EXPECT_EQ(RecordHeading(s, kCompassTilt, Count(0.4), Count(0), 0, false, -10).out.gMagAxisScaled[2], 917);
}

TEST(TiltCompassHeading, FirstHeadingOfAPassIsNeverRoundedOff) {
  CompassConversionSettings s = PlainMagnetometer();
  s.gCompassCorrWord = 10;
  TCompassPassState pass;
  TMagnetometerOutputs out;
  long double field = 0;
  // Heading 355: a = cos 355°, H2 = −sin 355° > 0.
  MagnetometerSample m{
      kCompassTilt, 3, Count(0.4 * std::cos(Rad(355))), Count(-0.4 * std::sin(Rad(355))), Count(0.3), 0, {}};
  // 355 lies inside the band of 10, but there is no previous heading to choose a side, so it
  // passes unchanged and is stored. The same sample then follows a heading above 180 and snaps to
  // 360.
  EXPECT_EQ(TiltCompassHeading(s, m, true, field, 1, 0, Level(), pass, out).Heading, 355);
  EXPECT_EQ(pass.previousHeading, 355);
  EXPECT_EQ(TiltCompassHeading(s, m, true, field, 1, 0, Level(), pass, out).Heading, 360);
}

TEST(TiltCompassHeadingFromCounts, HoldRulesNeedAPreviousHeading) {
  CompassConversionSettings s = PlainMagnetometer();
  s.gMagOption3 = true;
  TTiltPassState shaken = Level();
  // One and a half times normal gravity marks the recorder as shaken, which gMagOption3 answers by
  // holding the previous heading.
  shaken.gAccVectorLength = 1.5L * kGravityMs2;
  TCompassPassState pass;
  TMagnetometerOutputs out;
  long double field = 0;
  // Heading 90 (a = 0, H2 = −0.4), then heading 180 while still shaken.
  MagnetometerSample east{kMagnetic, 8, Count(0), Count(0.4), Count(0.3), 0, {}};
  MagnetometerSample south{kMagnetic, 8, Count(-0.4), Count(0), Count(0.3), 0, {}};
  // The four calls share one pass state and build on each other. The first is shaken too, but with
  // nothing to hold it gives its own 90; the second returns that 90 instead of 180; the third is
  // still again and gives 180.
  EXPECT_EQ(TiltCompassHeadingFromCounts(s, east, field, shaken, pass, out).Heading, 90);
  EXPECT_EQ(TiltCompassHeadingFromCounts(s, south, field, shaken, pass, out).Heading, 90);
  EXPECT_EQ(TiltCompassHeadingFromCounts(s, south, field, Level(), pass, out).Heading, 180);
  // Pitch or roll beyond 45° holds as well (pitch 60° here).
  s.gMagOption3 = false;
  s.gMagOption2 = true;
  TTiltPassState steep = Level();
  steep.gTiltAxisMg = {-866, 0, 500};
  // The east sample alone would give 90; the 180 is the heading held from the call before.
  EXPECT_EQ(TiltCompassHeadingFromCounts(s, east, field, steep, pass, out).Heading, 180);
}
