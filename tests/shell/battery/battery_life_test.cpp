// The battery value of "Set Battery Life": typed in, or computed from the weekly use of the
// last report, the weeks measured and the sleep since production.
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/register_image.h"
#include "setup/battery_life.h"

namespace velmora {
namespace {

TEST(BatteryLife, ATypedPercentageFillsTheRegisterScale) {
  const struct {
    int percent;
    uint16_t value;
  } cases[] = {{0, 0}, {1, 655}, {33, 21627}, {50, 32768}, {99, 64880}, {100, 65535}};
  for (const auto& c : cases) EXPECT_EQ(DirectBatteryValue(c.percent), c.value) << c.percent << " %";
}

TEST(BatteryLife, TheProductionDateOfTheRidWithItsSubstitutes) {
  const struct {
    uint8_t day, month, year;
    int y, m, d;
  } cases[] = {
      {0, 0, 0, 2000, 1, 1},      // an image of zeros
      {15, 6, 24, 2024, 6, 15},   // as stored
      {15, 6, 150, 2000, 6, 15},  // a year beyond 2099
      {32, 13, 25, 2025, 1, 1},   // month and day out of range
      {31, 4, 25, 2025, 4, 30},   // no 31 April: the month's last day
      {29, 2, 25, 2025, 2, 28},
  };
  for (const auto& c : cases) {
    RegisterImage rid(200);
    rid.at(12) = c.day, rid.at(13) = c.month, rid.at(14) = c.year;
    EXPECT_EQ(ProductionDateOf(rid), EncodeDate(c.y, c.m, c.d))
        << int(c.day) << "." << int(c.month) << "." << int(c.year);
  }
  EXPECT_EQ(ProductionDateOf(RegisterImage{}), EncodeDate(2000, 1, 1)) << "no recorder read yet";
}

// A recorder of 100000 µAh drawing 2.5 µA asleep, made on 1 January 2026, on 14 December
// 2026 at noon: 347.5 days, rounded to the even 348; 20880 µAh or 21 % slept away, 420 µAh a week.
class BatteryLifeFigures : public ::testing::Test {
 protected:
  TSleepFigures sleep = CalculateSleepTime(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 14) + 0.5, 2.5, 100000);
};

TEST_F(BatteryLifeFigures, TheSleepSinceProduction) {
  EXPECT_EQ(sleep.sleepDays, 348);
  EXPECT_DOUBLE_EQ(sleep.sleepWeeks, 348 / 7.0);
  EXPECT_DOUBLE_EQ(sleep.sleepEnergy, 20880);
  EXPECT_DOUBLE_EQ(sleep.weeklySleepEnergy, 420);
  EXPECT_EQ(sleep.sleepPercent, 21);

  const TSleepFigures future = CalculateSleepTime(EncodeDate(2027, 1, 1), EncodeDate(2026, 12, 14), 2.5, 100000);
  EXPECT_EQ(future.sleepDays, 0) << "a production date in the future";
  EXPECT_EQ(future.sleepWeeks, 0);
  EXPECT_EQ(future.sleepPercent, 0);
}

TEST_F(BatteryLifeFigures, MeasuringWeeksWeekUseAndSleep) {
  const struct {
    int weeks;
    double usagePerWeek;
    uint16_t used, left, value;
    const char* weekly;
  } cases[] = {
      // inside the sleep time: 10 weeks of 2 % plus 21 % slept less the 4.2 % of those weeks' sleep
      {10, 2000, 37, 63, 41287, " 2.00"},
      {10, 0, 17, 83, 54394, " 0.00"},  // nothing measured: the sleep terms alone
      {0, 2000, 21, 79, 51773, " 2.00"},
      // longer than the sleep time: the sleep is left out
      {50, 1000, 50, 50, 32768, " 1.00"},
      {60, 2000, 100, 0, 0, " 2.00"},      // more than a full battery
      {200, 123456, 100, 0, 0, "123.46"},  // wider than its field
  };
  for (const auto& c : cases) {
    const TNmsFigures f = CalculateFromNms(sleep, c.weeks, c.usagePerWeek);
    EXPECT_EQ(f.usedPercent, c.used) << c.weeks << " weeks, " << c.usagePerWeek;
    EXPECT_EQ(f.leftPercent, c.left) << c.weeks << " weeks, " << c.usagePerWeek;
    EXPECT_EQ(f.batteryValue, c.value) << c.weeks << " weeks, " << c.usagePerWeek;
    EXPECT_EQ(WeeklyUsageText(f, 1), c.weekly);
  }
  EXPECT_EQ(WeeklyUsageText(CalculateFromNms(sleep, 1, 2000), 0), " 2,00") << "the data files' decimal comma";
}

TEST(BatteryLife, AnUnknownBatterySizeUsesNothing) {
  const TSleepFigures sleep = CalculateSleepTime(EncodeDate(2026, 1, 1), EncodeDate(2026, 6, 1), 2.5, 0);
  EXPECT_EQ(sleep.sleepPercent, 0);
  const TNmsFigures f = CalculateFromNms(sleep, 4, 2000);
  EXPECT_EQ(f.usedPercent, 0);
  EXPECT_EQ(f.batteryValue, 65535);
}

}  // namespace
}  // namespace velmora
