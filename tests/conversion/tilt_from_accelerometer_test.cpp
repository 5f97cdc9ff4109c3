#include "conversion/tilt_from_accelerometer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/channel_statistics.h"

using namespace velmora;

namespace {

// Midpoints 2048 and spans 1000: 500 counts from the midpoint are 1 g.
TiltConversionSettings PlainTilt() {
  TiltConversionSettings s;
  s.gCalXMid = s.gCalYMid = s.gCalZMid = 2048;
  s.gTiltSpanX = s.gTiltSpanY = s.gTiltSpanZ = 1000;
  s.gActivityWord = 100;
  return s;
}

constexpr int kQbxTilt = 14;
constexpr int kTarvikTilt = 35;
constexpr int kTarvikCompass = 39;
constexpr int kFirstActivity = 32;
constexpr double kAngleTolerance = 0.01;

struct GravityCase {
  const char* name;
  uint16_t x, y, z;
  double angleX, angleY, angleZ, pitch, roll;
};

}  // namespace

TEST(TiltFromAccelerometer, AnglesOfSyntheticGravityVectors) {
  // Counts of g·(−sin 30°, 0, cos 30°), g·(0, −sin 45°, cos 45°) and so on, rounded to whole counts.
  const GravityCase cases[] = {
      {"level", 2048, 2048, 2548, 0, 0, 90, 0, 0},
      {"pitch 30", 1798, 2048, 2481, 30, 0, 60, 30, 0},
      {"roll 45", 2048, 1694, 2402, 0, 45, 45, 0, 45},
      {"upside down", 2048, 2048, 1548, 0, 0, -90, 0, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTiltPassState state;
    for (bool conversion : {false, true}) {
      const TTiltResult r = conversion ? ConvertTiltSample(PlainTilt(), kQbxTilt, c.x, c.y, c.z, 0, state)
                                       : TiltFromAccelerometer(PlainTilt(), kQbxTilt, c.x, c.y, c.z, state);
      EXPECT_NEAR(r.AngleX, c.angleX, kAngleTolerance);
      EXPECT_NEAR(r.AngleY, c.angleY, kAngleTolerance);
      EXPECT_NEAR(r.AngleZ, c.angleZ, kAngleTolerance);
      EXPECT_NEAR(r.Pitch, c.pitch, kAngleTolerance);
      EXPECT_NEAR(std::fabs(r.Roll), std::fabs(c.roll), kAngleTolerance);
      EXPECT_NEAR(r.Length, 1.0, 0.002);
      EXPECT_EQ(r.EalFlag, 0);
      EXPECT_NEAR(r.Acc, r.Length * 9.80665, 1e-9);
    }
  }
}

TEST(TiltFromAccelerometer, SampleAtTheMidpointsHasNoLength) {
  TTiltPassState state;
  TiltConversionSettings s = PlainTilt();
  s.gActivityWord = 1000;
  const TTiltResult r = ConvertTiltSample(s, kQbxTilt, 2048, 2048, 2048, 0, state);
  EXPECT_EQ(r.AngleX, 0.0);
  EXPECT_EQ(r.AngleY, 0.0);
  EXPECT_EQ(r.AngleZ, 0.0);
  EXPECT_EQ(r.Length, 0.0);
  EXPECT_EQ(r.LengthMg, 0.0);
  EXPECT_EQ(r.Deviation, 1000.0);
  EXPECT_EQ(r.EalFlag, 1);
  EXPECT_EQ(state.gTiltRawLength, 0);
}

TEST(TiltFromAccelerometer, CountsGainsAndWhatTheSampleLeaves) {
  TTiltPassState state;
  TChannelStatistics stats;
  stats.gConvSeriesCount = 7;
  const TTiltResult r = ConvertTiltSample(PlainTilt(), kQbxTilt, 2348, 1648, 2048, 0, state, &stats);
  EXPECT_EQ(r.RoundX, 300);
  EXPECT_EQ(r.RoundY, -400);
  EXPECT_EQ(state.gTiltRawLength, 500);
  EXPECT_EQ(state.gTiltAxisMg, (std::array<int32_t, 3>{600, -800, 0}));
  EXPECT_EQ(r.AxisMg, (std::array<double, 3>{600, -800, 0}));
  EXPECT_EQ(r.LengthMg, 1000.0);
  EXPECT_NEAR(double(state.gAccVectorLength), 9.80665, 1e-9);
  EXPECT_EQ(stats.gStatCount[3], 1);
  EXPECT_EQ(stats.gStatDvMax[4], 1648);
  // The online form gives the counts as AxisMg.
  const TTiltResult online = TiltFromAccelerometer(PlainTilt(), kQbxTilt, 2348, 1648, 2048, state);
  EXPECT_EQ(online.AxisMg, (std::array<double, 3>{300, -400, 0}));
  // The gravity at the deployment site scales the gains from the deployment time on.
  TiltConversionSettings g = PlainTilt();
  g.gMagFieldDefOn = true;
  g.gMagFieldValue1 = 9.80665L * 1.01L;
  g.gMagFieldValue2 = 0.0L;
  g.gMagFieldValue3 = 1000;
  EXPECT_EQ(GravityFactor(g, 999), 1.0L);
  EXPECT_NEAR(double(GravityFactor(g, 1000)), 1.01, 1e-12);
  EXPECT_NEAR(ConvertTiltSample(g, kQbxTilt, 2348, 1648, 2048, 5000, state).LengthMg, 1010, 0.5);
}

TEST(TiltFromAccelerometer, AxesCountedTheOtherWayRound) {
  TTiltPassState state;
  // Y against the midpoint: the Tarvik tilt reads it as +Y, the QBX tilt as −Y.
  EXPECT_EQ(ConvertTiltSample(PlainTilt(), kQbxTilt, 2048, 1548, 2048, 0, state).CountY, -500);
  EXPECT_EQ(ConvertTiltSample(PlainTilt(), kTarvikTilt, 2048, 1548, 2048, 0, state).CountY, 500);
  EXPECT_EQ(ConvertTiltSample(PlainTilt(), kTarvikCompass, 2048, 2048, 1548, 0, state).CountZ, 500);
  EXPECT_EQ(ConvertTiltSample(PlainTilt(), kTarvikTilt, 2048, 2048, 1548, 0, state).CountZ, -500);
  // The first activity recorders mirror the X angle in both forms, the later ones only online.
  EXPECT_NEAR(ConvertTiltSample(PlainTilt(), kFirstActivity, 1798, 2048, 2481, 0, state).AngleX, -30, kAngleTolerance);
  EXPECT_NEAR(TiltFromAccelerometer(PlainTilt(), 40, 1798, 2048, 2481, state).AngleX, -30, kAngleTolerance);
  EXPECT_NEAR(ConvertTiltSample(PlainTilt(), 40, 1798, 2048, 2481, 0, state).AngleX, 30, kAngleTolerance);
}

TEST(TiltFromAccelerometer, RollHeldWhileThePitchIsSteep) {
  TiltConversionSettings s = PlainTilt();
  TTiltPassState state;
  state.StartPass();
  // Pitch 70°, roll 45° around the remaining component: the first sample's roll is accepted.
  const TTiltResult first = ConvertTiltSample(s, kQbxTilt, 1578, 1928, 2169, 0, state);
  EXPECT_GT(std::fabs(first.Pitch), 65);
  EXPECT_NEAR(first.Roll, 45, 0.5);
  // A steep sample with another roll keeps the held one.
  const TTiltResult steep = ConvertTiltSample(s, kQbxTilt, 1578, 2169, 2169, 0, state);
  EXPECT_DOUBLE_EQ(steep.Roll, first.Roll);
  // Unless the pitch limit is disabled.
  s.gTiltChk2 = true;
  EXPECT_NEAR(ConvertTiltSample(s, kQbxTilt, 1578, 2169, 2169, 0, state).Roll, -45, 0.5);
  // The online form never holds.
  EXPECT_NEAR(TiltFromAccelerometer(PlainTilt(), kQbxTilt, 1578, 2169, 2169, state).Roll, -45, 0.5);
}

TEST(NinetySumCorrection, SumOfNinetyIsLeftAlone) {
  const TTiltAngles plusZ = NinetySumCorrection(TiltAnglesOfAxes(0, 0, 1));
  EXPECT_EQ(plusZ.A, 0.0L);
  EXPECT_EQ(plusZ.B, 0.0L);
  EXPECT_EQ(plusZ.C, 90.0L);
  const TTiltAngles t = NinetySumCorrection({30, -20, 40, 90});
  EXPECT_EQ(t.A, 30.0L);
  EXPECT_EQ(t.B, -20.0L);
  EXPECT_EQ(t.C, 40.0L);
}

TEST(NinetySumCorrection, OneStepScalesByTheMissingPart) {
  // d = 90 − 60 = 30: each angle grows by a third.
  const TTiltAngles t = NormaliseTiltAngles(30, -15, 15);
  EXPECT_NEAR(double(t.A), 40, 1e-12);
  EXPECT_NEAR(double(t.B), -20, 1e-12);
  EXPECT_NEAR(double(t.C), 20, 1e-12);
  EXPECT_NEAR(double(t.Sum), 80, 1e-12);
}

TEST(NinetySumCorrection, ResidualGoesToTheLargestAngleOrToC) {
  // Sum 10: four steps leave 76.33 (missing parts 80, 71.11, 56.19, 35.08, 13.67), which does
  // not round to 90; the rest goes to the largest angle.
  const TTiltAngles a = NinetySumCorrection({5, -3, 2, 10});
  EXPECT_NEAR(double(a.Sum), 90, 1e-9);
  EXPECT_NEAR(double(a.A), 38.1645 + 13.6711, 0.001);
  EXPECT_NEAR(double(a.B), -22.8987, 0.001);
  EXPECT_NEAR(double(a.C), 15.2658, 0.001);
  // A negative largest angle moves away from 0 as well.
  EXPECT_NEAR(double(NinetySumCorrection({-5, 3, 2, 10}).A), -(38.1645 + 13.6711), 0.001);
  // |A| = |B| is no strict largest: C takes the residual (sum 10 scales by 7.63289 as well).
  const TTiltAngles tie = NinetySumCorrection({4, -4, 2, 10});
  EXPECT_NEAR(double(tie.A), 30.5316, 0.001);
  EXPECT_NEAR(double(tie.B), -30.5316, 0.001);
  EXPECT_NEAR(double(tie.C), 15.2658 + 13.6711, 0.001);
  // Sum 25.85: four steps reach 89.6, which rounds to 90; nothing more is added.
  const TTiltAngles near = NinetySumCorrection({25.85L, 0, 0, 25.85L});
  EXPECT_NEAR(double(near.Sum), 89.6, 0.01);
  EXPECT_EQ(near.B, 0.0L);
  EXPECT_EQ(near.C, 0.0L);
}

TEST(NinetySumCorrection, QuiescentLevels) {
  const TTiltAngles x = QuiescentCorrection({-88, 1, 1, 90});
  EXPECT_EQ(x.A, -90.0L);
  EXPECT_EQ(x.B, 0.0L);
  EXPECT_EQ(x.C, 0.0L);
  EXPECT_EQ(QuiescentCorrection({88.5L, 1, 1, 90}).A, 90.0L);
  const TTiltAngles down = QuiescentCorrection({1.5L, -2, -88, 91.5L});
  EXPECT_EQ(down.A, 0.0L);
  EXPECT_EQ(down.B, 0.0L);
  EXPECT_EQ(down.C, -90.0L);
  EXPECT_EQ(QuiescentCorrection({1.5L, 2, 86.5L, 90}).C, 90.0L);
  const TTiltAngles untouched = QuiescentCorrection({10, 2, 78, 90});
  EXPECT_EQ(untouched.A, 10.0L);
  EXPECT_EQ(untouched.C, 78.0L);
  // Only the conversion, and only with both options, applies it.
  TiltConversionSettings s = PlainTilt();
  s.gTiltOption1 = s.gTiltChb = true;
  TTiltPassState state;
  // A = 1.4°, B = 0: snaps to the vertical.
  EXPECT_EQ(ConvertTiltSample(s, kQbxTilt, 2036, 2048, 2548, 0, state).AngleZ, 90.0);
  EXPECT_EQ(state.normalisedAngles.A, 0.0L);
  EXPECT_NEAR(double(state.rawAngles.A), 1.375, 0.01);
  EXPECT_NE(TiltFromAccelerometer(s, kQbxTilt, 2036, 2048, 2548, state).AngleX, 0.0);
}

TEST(TiltFromAccelerometer, OffsetPushingBeyondNinetyIsSubtracted) {
  EXPECT_EQ(ApplyAngleOffset(80, 15), 65.0L);
  EXPECT_EQ(ApplyAngleOffset(80, 5), 85.0L);
  EXPECT_EQ(ApplyAngleOffset(-80, -15), -65.0L);
  TiltConversionSettings s = PlainTilt();
  s.gTiltAdjust = true;
  s.gXAdjust = 2;
  s.gZAdjust = 5;
  TTiltPassState state;
  const TTiltResult r = TiltFromAccelerometer(s, kQbxTilt, 1798, 2048, 2481, state);
  EXPECT_NEAR(r.AngleX, 32, kAngleTolerance);
  EXPECT_NEAR(r.AngleZ, 65, kAngleTolerance);
}

TEST(PitchRollFromAxes, TwoAxisInclinometer) {
  TiltConversionSettings s = PlainTilt();
  OorSettings oorSettings;
  std::array<TOOR, 2> oor{};
  // v = 2/1000 · (count − 2048): 250 counts is sin 30°.
  TPitchRollResult r = PitchRollFromAxes(s, oorSettings, 2298, 1798, oor);
  EXPECT_NEAR(r.Angles[0], -30, 1e-9);
  EXPECT_NEAR(r.Angles[1], 30, 1e-9);
  EXPECT_EQ(r.RawCodes[0], kOorInRange);
  // Beyond the span the sine is limited to ±1.
  r = PitchRollFromAxes(s, oorSettings, 2048 + 800, 2048, oor);
  EXPECT_NEAR(r.Angles[0], -90, 1e-9);
  // A count outside the raw limits is reported and, when the mode says so, replaced.
  oorSettings.gOorDvMode = kOorLastGood;
  r = PitchRollFromAxes(s, oorSettings, 0, 2048, oor);
  EXPECT_EQ(r.RawCodes[0], kOorBelow);
  EXPECT_NEAR(r.Angles[0], -90, 1e-9);  // the last good count 2848
  s.g2DAdjust = true;
  s.gXAdjust = 1.5;
  s.gYAdjust = -2;
  r = PitchRollFromAxes(s, oorSettings, 2298, 1798, oor);
  EXPECT_NEAR(r.Angles[0], -28.5, 1e-9);
  EXPECT_NEAR(r.Angles[1], 28, 1e-9);
}
