#include <gtest/gtest.h>

#include <cmath>

#include "conversion/conductivity_salinity.h"
#include "conversion/temperature_pressure.h"

using namespace velmora;

TEST(PublishedCheckValues, PracticalSalinity) {
  EXPECT_NEAR(PracticalSalinity(true, 0, 15, 15, 1.0L), 35.0, 1e-4);
  EXPECT_NEAR(PracticalSalinity(true, 10000, 15, 40, 1.888091L), 40.0, 1e-4);
  EXPECT_NEAR(PracticalSalinity(true, 0, 15, 15, ConductivityRatio(42.914L)), 35.0, 1e-4);
  EXPECT_EQ(PracticalSalinity(true, 0, 15, 15, -1.0L), 0.0L);  // root of a negative ratio
}

TEST(PublishedCheckValues, MackenzieSoundSpeed) {
  EXPECT_NEAR(TConvVelocity::Mackenzie(25, 35, 1000), 1550.744, 1e-4);
  EXPECT_NEAR(TConvVelocity::Mackenzie(0, 35, 0), 1448.96, 1e-9);
}

TEST(PublishedCheckValues, UnescoDepth) {
  EXPECT_NEAR(DepthFromPressure(1000, 30), 9712.653, 1e-4);
  EXPECT_NEAR(DepthFromPressure(100, 30), 990.808, 1e-3);
}

TEST(Helpers, FloatModAndPacking) {
  EXPECT_DOUBLE_EQ(FloatMod(125.25, 60), 5.25);
  EXPECT_DOUBLE_EQ(FloatMod(-1.5, 60), 58.5);
  std::array<uint8_t, 3> t{};
  Pack4To3({0x34, 0x02, 0x78, 0x05}, t);
  EXPECT_EQ(t, (std::array<uint8_t, 3>{0x78, 0x34, 0x25}));
  Pack4To3_2({0x34, 0x02, 0x78, 0x05}, t);
  EXPECT_EQ(t, (std::array<uint8_t, 3>{0x34, 0x78, 0x52}));
  EXPECT_THROW(Pack4To3({0, 16, 0, 0}, t), std::out_of_range);
}

namespace {

// A linear cell: conductivity = count / 100; correction sets c1 per degree.
FormulaContext CtdContext() {
  FormulaContext ctx;
  ctx.cal.gCalCond[1] = 0.01L;
  ctx.cal.gCalCondTempRef[1] = 10;   // set A
  ctx.cal.gCalCondTempRef1[1] = 30;  // set B
  ctx.oor.gOorDvCond = {0, 0, 0, 0, 65535, 65535, 65535, 65535};
  ctx.oor.gOorUvCond = {0, 100};
  return ctx;
}

}  // namespace

TEST(Conductivity, BlendsTheTwoCorrectionSetsBetweenTheRanges) {
  FormulaContext ctx = CtdContext();
  TOOR cond, sal;
  // At LowOhmBinHigh only set A: 2000 + 10·(20 − 15) = 2050.
  auto r =
      TemperatureCorrectConductivity(ctx, 20, 2000, 15, 15, false, 2000, 3000, false, 0, 5, 1, 0, false, cond, sal);
  EXPECT_EQ(r.BinTempCorrected, 2050);
  EXPECT_EQ(r.BinTempCorrectedDiff, 50);
  // At HighOhmBinLow only set B: 3000 + 30·5 = 3150.
  r = TemperatureCorrectConductivity(ctx, 20, 3000, 15, 15, false, 2000, 3000, false, 0, 5, 1, 0, false, cond, sal);
  EXPECT_EQ(r.BinTempCorrected, 3150);
  // Old firmware: set A everywhere.
  r = TemperatureCorrectConductivity(ctx, 20, 3000, 15, 15, true, 2000, 3000, false, 0, 5, 1, 0, false, cond, sal);
  EXPECT_EQ(r.BinTempCorrected, 3050);
  // Without the correction the value comes from the raw count; the fields still report it.
  r = TemperatureCorrectConductivity(ctx, 20, 3000, 15, 15, true, 2000, 3000, true, 0, 5, 1, 0, false, cond, sal);
  EXPECT_EQ(r.BinTempCorrected, 3050);
  EXPECT_NEAR(static_cast<double>(r.CoE), 30.0, 1e-12);
}

// The salinity starts from a fresh out-of-range state every sample: under mode 1 an
// out-of-range salinity becomes 0, never an earlier sample's value; the totals still count it.
TEST(Conductivity, SalinityOutOfRangeStateStartsFreshEachSample) {
  FormulaContext ctx = CtdContext();
  ctx.oor.gOorUvMode = kOorLastGood;
  TOOR cond, sal;
  // A good sample (standard seawater: salinity 35), then a far too salty one.
  const auto good =
      TemperatureCorrectConductivity(ctx, 15, 4291.4L, 15, 15, true, 0, 1, true, 0, 5, 1, 0, false, cond, sal);
  EXPECT_NEAR(static_cast<double>(good.SE), 35.0, 1e-3);
  EXPECT_EQ(good.SOOR_UV, kOorInRange);
  const auto bad =
      TemperatureCorrectConductivity(ctx, 15, 9000, 15, 15, true, 0, 1, true, 0, 5, 2, 0, false, cond, sal);
  EXPECT_EQ(bad.SOOR_UV, kOorAbove);
  EXPECT_EQ(bad.SE, 0.0L);  // 0, not the last good salinity
  EXPECT_EQ(sal.UV.Sum, 1);
  EXPECT_EQ(sal.UV.CorrSum, 1);
}

TEST(Conductivity, NullFlagSkipsConductivityTestsButNotSalinity) {
  FormulaContext ctx = CtdContext();
  ctx.gDataNullFlag = true;
  ctx.oor.gOorUvCond = {0, 1};
  TOOR cond, sal;
  const auto r = TemperatureCorrectConductivity(ctx, 15, 9000, 15, 15, true, 0, 1, true, 0, 5, 1, 0, false, cond, sal);
  EXPECT_EQ(r.COOR_UV, 0);
  EXPECT_EQ(r.SOOR_UV, kOorAbove);
  EXPECT_EQ(cond.UV.Sum, 0);
}

TEST(Conductivity, OffsetMayMakeConductivityNegative) {
  FormulaContext ctx = CtdContext();
  ctx.settings.gOffsetSal.FValue = 50;
  ctx.settings.gOffsetSal.FStartFromPointNr = 1;
  TOOR cond, sal;
  const auto r = TemperatureCorrectConductivity(ctx, 15, 1000, 15, 15, true, 0, 1, true, 0, 5, 1, 0, true, cond, sal);
  EXPECT_NEAR(static_cast<double>(r.CoE), -40.0, 1e-12);
  EXPECT_EQ(r.SE, 0.0L);
}
