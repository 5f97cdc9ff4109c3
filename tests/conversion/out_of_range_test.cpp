/*
 * Checks how raw counts and engineering values are tested against their limits, and the log
 * written from the results. A test function returns in range, below or above, and keeps counters,
 * the last good value and the original or corrected value in a state object that lives across
 * measurements. The mode decides whether a failing value is just counted, replaced by the last
 * good one or set to the limit it broke. The log takes those verdicts and that state, so testing
 * has to come before logging.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "conversion/oor_log.h"
#include "conversion/out_of_range.h"
#include "conversion/units.h"

using namespace velmora;

namespace {

std::string Golden(const std::string& name) {
  // Binary mode keeps the line ends as stored, since the comparison is exact. A file that cannot
  // be opened yields an empty text, which shows up as a failed comparison.
  std::ifstream in(std::string(VELMORA_TEST_DATA) + "/conversion/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(OutOfRange, RawTestInEveryMode) {
  struct Case {
    uint8_t mode;
    uint16_t tc;
    const char* text;
    int corrSum;
  } cases[] = {{kOorCountOnly, 4095, "", 0}, {kOorLastGood, 2000, "2000", 1}, {kOorViolatedLimit, 4050, "4050", 1}};
  for (const Case& c : cases) {
    TTestOOR oor;
    EXPECT_EQ(TestOOR(2000, 1, oor, OorSettings{}.gOorDvTemp, c.mode), kOorInRange);
    // The second argument picks the set of limits, from 0 to 3. Under set 0 the value 4095 passes
    // and becomes the last good one, which is why L is put back to 2000 before the failing call.
    EXPECT_EQ(TestOOR(4095, 0, oor, OorSettings{}.gOorDvTemp, c.mode), kOorInRange);  // full scale
    EXPECT_EQ(oor.L, 4095);
    oor.L = 2000;
    EXPECT_EQ(TestOOR(4095, 1, oor, OorSettings{}.gOorDvTemp, c.mode), kOorAbove);
    EXPECT_EQ(oor.TC, c.tc);
    EXPECT_EQ(oor.TcSt, c.text);
    EXPECT_EQ(oor.Sum, 1);
    EXPECT_EQ(oor.CorrSum, c.corrSum);
    EXPECT_EQ(oor.L, 2000);  // a failing value never becomes the last good one
  }
  TTestOOR oor;
  // Limits belong to the permitted range: 50 passes and 49 does not.
  EXPECT_EQ(TestOOR(50, 1, oor, OorSettings{}.gOorDvTemp, 0), kOorInRange);  // equal to a limit
  EXPECT_EQ(TestOOR(49, 1, oor, OorSettings{}.gOorDvTemp, 0), kOorBelow);
  EXPECT_THROW(TestOOR(1, 4, oor, OorSettings{}.gOorDvTemp, 0), std::out_of_range);
}

TEST(OutOfRange, EngineeringTestInEveryMode) {
  struct Case {
    uint8_t mode;
    long double below, above;
  } cases[] = {{kOorCountOnly, -7, 60}, {kOorLastGood, 20, 20}, {kOorViolatedLimit, -5, 55}};
  for (const Case& c : cases) {
    TTestOORE oor;
    long double v = 20;
    EXPECT_EQ(TestOORE(v, oor, {-5, 55}, c.mode), kOorInRange);
    // The value is corrected in place while Ori keeps what was measured. In last-good mode -7 and
    // 60 both become 20, because a failing value does not replace the good one.
    v = -7;
    EXPECT_EQ(TestOORE(v, oor, {-5, 55}, c.mode), kOorBelow);
    EXPECT_EQ(v, c.below);
    EXPECT_EQ(oor.Ori, -7);
    v = 60;
    EXPECT_EQ(TestOORE(v, oor, {-5, 55}, c.mode), kOorAbove);
    EXPECT_EQ(v, c.above);
    // NaN compares false with any limit, so plain "below" and "above" comparisons would let it
    // through; it is counted, and corrected in the correcting modes.
    v = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(TestOORE(v, oor, {-5, 55}, c.mode), kOorBelow);  // not a number counts as below
    EXPECT_EQ(oor.Sum, 3);
    EXPECT_EQ(oor.CorrSum, c.mode == kOorCountOnly ? 0 : 3);
  }
}

TEST(OutOfRange, PressureLimitsAreDepthLimits) {
  OorSettings s;
  TTestOORE oor;
  // One function takes bar and the other meters, and the same depth must get the same verdict from
  // both.
  long double bar = 95, meters = 95 * gMetersPerBarDefault;
  EXPECT_EQ(TestOOREPressDepth(s, bar, oor), kOorAbove);
  EXPECT_EQ(TestOOREPress(s, meters, oor), kOorAbove);
  bar = 88;
  meters = 88 * gMetersPerBarDefault;
  EXPECT_EQ(TestOOREPressDepth(s, bar, oor), kOorInRange);
  EXPECT_EQ(TestOOREPress(s, meters, oor), kOorInRange);
}

TEST(OutOfRange, DefaultAngleLimitsAcceptEveryValidAngle) {
  OorSettings s;
  for (int axis = 1; axis <= 3; ++axis) {
    for (long double angle : {-180.0L, -89.5L, -0.5L, 0.0L, 45.0L, 180.0L}) {
      // A new state for each angle keeps earlier results out of the check.
      TTestOORE oor;
      EXPECT_EQ(TestOOREAngle(s, angle, axis, oor), kOorInRange) << angle;
    }
  }
  TTestOORE oor;
  long double v = 0;
  EXPECT_THROW(TestOOREAngle(s, v, 4, oor), std::out_of_range);
}

TEST(OutOfRange, EveryConversionStartsFresh) {
  ConversionOor oor;
  oor.OOR_Ti.DV.Sum = 7;
  oor.OOR_Ti.DV.L = 3;
  oor.OOR_Temp.UV.L = 99;
  oor.OOR_Sal.UV.Sum = 4;
  oor.OOR_Angle[2].DV.TcSt = "12";
  // Besides clearing sums and texts, this sets last good values to starting values that depend on
  // the channel, such as 1000 counts and 15.0 for temperature. In last-good mode they stand in
  // when the very first measurement fails.
  oor.StartConversion();
  EXPECT_EQ(oor.TotalDv(), 0);
  EXPECT_EQ(oor.TotalUv(), 0);
  EXPECT_EQ(oor.OOR_Ti.DV.L, 0);
  EXPECT_EQ(oor.OOR_Temp.DV.L, 1000);
  EXPECT_EQ(oor.OOR_Temp.UV.L, 15.0L);
  EXPECT_EQ(oor.OOR_Press.DV.L, 1000);
  EXPECT_EQ(oor.OOR_Press.UV.L, 10.0L);
  EXPECT_TRUE(oor.OOR_Angle[2].DV.TcSt.empty());
}

// The same measurements logged under each correction mode; the expected files were worked out
// by hand from the log format.
TEST(OutOfRangeLog, GoldenLogInEveryMode) {
  for (uint8_t mode : {kOorCountOnly, kOorLastGood, kOorViolatedLimit}) {
    OorSettings s;
    s.gOorLimitSet = 1;
    s.gOorDvMode = s.gOorUvMode = mode;
    ConversionSettings units;
    units.gUnitsT.FDecimals = 2;
    units.gUnitsS.FSalDecimals = 3;
    std::string text;
    OorLog log(text, s, units, 1);
    // A fixed date and invariant format settings keep the text independent of the day and the
    // machine's locale.
    log.WriteOorHeader("TEST0001.OOR", EncodeDateTime({2026, 3, 14}, {9, 26, 53, 0}), FormatSettings::Invariant());
    TOOR temp, press, sal, angle;
    const struct {
      int nr;
      uint16_t raw;
      long double value;
    } measurements[] = {{1, 2000, 15.0L}, {2, 4095, 20.5L}, {3, 30, -7.25L}, {4, 1000, 60.125L}};
    for (const auto& m : measurements) {
      const std::string time = "00:0" + std::to_string(m.nr) + ":00";
      const OorLineStamp stamp{m.nr, "01-01-26", time};
      const uint8_t dv = TestOORTemp(s, m.raw, temp.DV);
      long double v = m.value;
      // Must run before the log line is written: it may change v, and the line needs both the
      // original in temp.UV.Ori and the resulting v.
      const uint8_t uv = TestOORETemp(s, v, temp.UV);
      log.WriteOorTempLines(stamp, dv, uv, temp.DV.TcSt, temp.UV.Ori, m.raw, v);
      long double salinity = m.nr == 4 ? 51.5L : 35.0L;
      const uint8_t suv = TestOORESal(s, salinity, sal.UV);
      log.WriteOorSalLine(stamp, suv, sal.UV.Ori, salinity);
    }
    // Pressure and angle were not tested in the loop, so their blocks show untouched counters.
    // Salinity has its log lines but no block.
    const OorSummaryBlock blocks[] = {
        {"Temperature OORS", &temp, true}, {"Pressure OORS", &press, true}, {"X-angle OORS", &angle, false}};
    log.WriteOorSummary(blocks);
    EXPECT_EQ(text, Golden("oor_mode" + std::to_string(mode) + ".txt")) << "mode " << int(mode);
  }
}
