// The per-minute activity: sample variance (n − 1) of each minute's values, its category, and the
// rows that receive them; results worked out by hand.
#include "conversion/activity_accumulator.h"

#include <gtest/gtest.h>

#include <vector>

#include "conversion/conversion_job.h"

namespace velmora {
namespace {

TDateTime At(int h, int m, int s, int ms = 0) { return EncodeDate(2026, 12, 15) + EncodeTime(h, m, s, ms); }

// Feeds values as a decoder does: DAT index = measurement number − 1, ACT index = rows − 1
// before the measurement's own row (one ACT row per value).
struct Feed {
  TActivityConvertion acc;
  int measNr = 0;
  bool Add(TDateTime when, double value) {
    ++measNr;
    return acc.Add(measNr - 1, measNr - 2, when, value);
  }
};

TEST(ActivityMinute, QuarterMinuteValuesGiveTheSampleVarianceAtTheMinutesLastRows) {
  // 12.5, 40, 7.5, 100: mean 40; squares 756.25 + 0 + 1056.25 + 3600 = 5412.5; over 3 = 1804.1666…
  Feed f;
  EXPECT_FALSE(f.Add(At(10, 0, 15), 12.5));
  EXPECT_FALSE(f.Add(At(10, 0, 30), 40.0));
  EXPECT_FALSE(f.Add(At(10, 0, 45), 7.5));
  EXPECT_FALSE(f.Add(At(10, 1, 0), 100.0));
  ASSERT_TRUE(f.Add(At(10, 1, 15), 3.0));
  EXPECT_NEAR(f.acc.Result().variance, 5412.5 / 3.0, 1e-9);
  EXPECT_EQ(f.acc.Result().category, 2);
  // The closed minute's last measurement is number 4: DAT row 3, ACT row 3.
  EXPECT_EQ(f.acc.Result().indexDAT, 3);
  EXPECT_EQ(f.acc.Result().indexACT, 3);
}

TEST(ActivityMinute, DividesByCountLessOne) {
  // 0 and 4: the sample variance 8 is category 1, where the population variance 4 would be 0.
  Feed f;
  f.Add(At(9, 59, 30), 0.0);
  f.Add(At(10, 0, 0), 4.0);  // on the full minute: still the minute before
  ASSERT_TRUE(f.Add(At(10, 0, 1), 1.0));
  EXPECT_DOUBLE_EQ(f.acc.Result().variance, 8.0);
  EXPECT_EQ(f.acc.Result().category, 1);
}

TEST(ActivityMinute, MinuteRunsFromSecondOneToTheFullMinute) {
  // 2, 4, 9 at 10:00:01, 10:00:30, 10:01:00: mean 5, squares 9 + 1 + 16 = 26, over 2 = 13.
  Feed f;
  EXPECT_FALSE(f.Add(At(10, 0, 1), 2.0));
  EXPECT_FALSE(f.Add(At(10, 0, 30), 4.0));
  EXPECT_FALSE(f.Add(At(10, 1, 0), 9.0));
  ASSERT_TRUE(f.Add(At(10, 1, 1), 50.0));
  EXPECT_DOUBLE_EQ(f.acc.Result().variance, 13.0);
  EXPECT_EQ(f.acc.Result().category, 1);
}

TEST(ActivityMinute, MinutesWithoutResult) {
  Feed f;
  // The first value after a reset never closes anything.
  EXPECT_FALSE(f.Add(At(10, 0, 10), 5.0));
  // A single value has no variance: the next minute opens without a result.
  EXPECT_FALSE(f.Add(At(10, 1, 10), 7.0));
  EXPECT_FALSE(f.Add(At(10, 1, 20), 9.0));
  // Empty minutes in between do not stop the closing: 7 and 9 give 2.
  ASSERT_TRUE(f.Add(At(10, 5, 10), 1.0));
  EXPECT_DOUBLE_EQ(f.acc.Result().variance, 2.0);
  EXPECT_EQ(f.acc.Result().category, 0);
}

TEST(ActivityMinute, NoActRowYetMeansNoResult) {
  TActivityConvertion acc;
  acc.Add(0, 0, At(10, 0, 10), 1.0);
  acc.Add(1, 1, At(10, 0, 20), 100.0);
  EXPECT_FALSE(acc.Add(2, -1, At(10, 1, 10), 1.0));
  // The DAT row still moves to the opening value's measurement.
  EXPECT_EQ(acc.Result().indexDAT, 1);
}

TEST(ActivityMinute, ResetForgetsTheOpenMinute) {
  Feed f;
  f.Add(At(10, 0, 10), 1.0);
  f.Add(At(10, 0, 20), 100.0);
  f.acc.Reset();
  EXPECT_FALSE(f.Add(At(10, 1, 10), 1.0));
}

TEST(ActivityMinute, DatRowsCountFromTheConvertRangesFirstMeasurement) {
  TActivityConvertion acc(kDefaultActivityLevels, 101);
  acc.Add(149, 0, At(10, 0, 10), 10.0);
  acc.Add(150, 1, At(10, 0, 20), 20.0);
  ASSERT_TRUE(acc.Add(151, 2, At(10, 1, 10), 0.0));
  EXPECT_EQ(acc.Result().indexDAT, 50);  // measurement 151 − 101: the DAT row of measurement 150
  EXPECT_EQ(acc.Result().indexACT, 2);
  EXPECT_DOUBLE_EQ(acc.Result().variance, 50.0);
}

TEST(ActivityMinute, LongMinutesKeepEveryValue) {
  // 1 .. 200 in one minute: variance n(n + 1) / 12 = 3350.
  Feed f;
  for (int k = 0; k < 200; ++k) f.Add(At(10, 0, 1) + k * 0.25 / 86400.0, double(k + 1));
  ASSERT_TRUE(f.Add(At(10, 1, 30), 0.0));
  EXPECT_NEAR(f.acc.Result().variance, 3350.0, 1e-9);
  EXPECT_EQ(f.acc.Result().category, 2);
}

TEST(ActivityCategory, ValueMustExceedItsLevel) {
  struct Case {
    double value;
    int category;
  };
  for (const Case c : std::vector<Case>{
           {-1.0, 0}, {0.0, 0}, {3.0, 0}, {5.0, 0}, {6.0, 1}, {1000.0, 1}, {1000.5, 2}, {20000.0, 2}, {20000.5, 3}})
    EXPECT_EQ(ActivityCategoryOf(kDefaultActivityLevels, c.value), c.category) << c.value;
  const std::vector<double> two{50.0, 10.0};
  EXPECT_EQ(ActivityCategoryOf(two, 11.0), 1);
  EXPECT_EQ(ActivityCategoryOf(two, 51.0), 2);
  EXPECT_EQ(ActivityCategoryOf({}, 1e9), 0);
}

TEST(ActivityCategory, ClosedMinuteUsesTheGivenLevels) {
  TActivityConvertion acc({50.0, 10.0});
  acc.Add(0, 0, At(10, 0, 10), 0.0);
  acc.Add(1, 1, At(10, 0, 20), 10.0);  // variance 50: not above 50
  ASSERT_TRUE(acc.Add(2, 2, At(10, 1, 10), 0.0));
  EXPECT_EQ(acc.Result().category, 1);
}

TEST(ActivityMinute, PassTakesTheJobsLevelsAndRange) {
  ConversionJob job;
  job.activityLevels = {100.0};
  job.range.isReconversion = true;
  job.range.gReconAllMeas = false;
  job.range.gConvertFromNr = 11;
  TActivityConvertion acc = ActivityAccumulatorFor(job);
  acc.Add(20, 0, At(10, 0, 10), 0.0);
  acc.Add(21, 1, At(10, 0, 20), 20.0);  // variance 200: above the one level
  ASSERT_TRUE(acc.Add(22, 2, At(10, 1, 10), 0.0));
  EXPECT_EQ(acc.Result().category, 1);
  EXPECT_EQ(acc.Result().indexDAT, 11);
  // Without a range the rows count from measurement 1.
  job.range.gReconAllMeas = true;
  TActivityConvertion all = ActivityAccumulatorFor(job);
  all.Add(20, 0, At(10, 0, 10), 0.0);
  all.Add(21, 1, At(10, 0, 20), 20.0);
  ASSERT_TRUE(all.Add(22, 2, At(10, 1, 10), 0.0));
  EXPECT_EQ(all.Result().indexDAT, 21);
}

}  // namespace
}  // namespace velmora
