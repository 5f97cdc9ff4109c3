/*
 * Checks the conversions behind the calibration settings against fixed values: activity levels,
 * pasteurisation units, magnetic field drifts and latitudes in degrees, minutes and seconds. The
 * tests share no state and set up their own inputs. Tables of cases cover the limits of a range as
 * well as values inside it, and the drift test computes twice on one record to show that new
 * results replace the old.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/activity_category.h"
#include "calibration/magnetic_field_definition.h"
#include "calibration/pasteurisation_units.h"
#include "core/date_time.h"

namespace velmora {
namespace {

TEST(ActivityCategory, DefaultsCategoriesAndText) {
  const FormatSettings locale;
  TActivityCategory levels;
  levels.Default();
  EXPECT_EQ(levels.Levels(), (std::vector<double>{20000, 1000, 5}));
  EXPECT_EQ(levels.ToString(locale), "20000;1000;5;");
  const struct {
    double value;
    int category;
  } cases[] = {{0, 0}, {5, 0}, {5.5, 1}, {1000, 1}, {1001, 2}, {20000, 2}, {20000.5, 3}, {1e9, 3}};
  // The category is the number of levels strictly below the value: 5 gives 0, 5.5 gives 1, and
  // 20000 still gives 2.
  for (const auto& c : cases) EXPECT_EQ(levels.Category(c.value), c.category) << c.value;
}

TEST(ActivityCategory, OrderRepeatsAndText) {
  const FormatSettings locale;
  TActivityCategory levels;
  EXPECT_EQ(levels.Category(1e9), 0);
  EXPECT_EQ(levels.ToString(locale), "");
  // Values go in out of order and with a repeat; the levels stay in falling order and the second
  // 1000 is dropped.
  for (double v : {5.0, 20000.0, 1000.0, 1000.0}) levels.Add(v);
  EXPECT_EQ(levels.Levels(), (std::vector<double>{20000, 1000, 5}));
  levels.Reset();
  // Text that is no number, and empty text, is skipped without an error.
  const std::vector<std::string> parts = {"20000", "many", "5", ""};
  levels.AddFromStrings(parts, locale);
  EXPECT_EQ(levels.Levels(), (std::vector<double>{20000, 5}));
}

TEST(Pasteurisation, UnitsTimeAndTemperature) {
  // The quantity asked for is passed as 0. The others obey P = t · 1.393^(T − 60), so 275 units at
  // 70 degrees take 275 / 27.51 = 9.996, cut to 9.
  const struct {
    PuResult result;
    int t, T, P, expected;
  } cases[] = {
      {PuResult::Units, 10, 70, 0, 275},       // 10 × 1.393^10 = 275.11
      {PuResult::Units, 1, 40, 0, 1},          // 0.0013 kept at the lowest field value
      {PuResult::Units, 1000, 100, 0, 99999},  // far above the field, kept at its top
      {PuResult::Temperature, 1, 0, 1, 60},   {PuResult::Temperature, 10, 0, 275, 69},  // 69.9988, truncated
      {PuResult::Time, 0, 70, 275, 9},                                                  // 9.9959, truncated
      {PuResult::Time, 0, 61, 18, 12},                                                  // 12.92, truncated
  };
  for (const auto& c : cases)
    EXPECT_EQ(CalculatePasteurisation(c.result, c.t, c.T, c.P), c.expected) << int(c.result) << " " << c.t;
}

TEST(MagneticField, NormalGravityAndDrifts) {
  EXPECT_NEAR(double(NormalGravity(0)), 9.7803267714, 1e-12);
  EXPECT_NEAR(double(NormalGravity(45)), 9.806199202469186, 1e-12);
  EXPECT_NEAR(double(NormalGravity(90)), 9.83218636854687, 1e-12);

  MagneticFieldDefinition d;
  d.gMagDeployLatitude = 90;
  d.gMagRetrieveLatitude = 0;
  d.gMagDeployTime = 40000.0;
  d.gMagRetrieveTime = 40001.0;
  d.gMagDeployField = 50000;
  d.gMagRetrieveField = 50864;
  ComputeMagneticFieldDrifts(d);
  EXPECT_NEAR(double(d.gMagFieldValue1), 9.83218636854687, 1e-12);
  // (9.78033 − 9.83219) / 86400 s: latitude 0 less latitude 90, over the one day between the two
  // times. The field drifts by 864 / 86400 = 0.01 in the same way.
  EXPECT_NEAR(double(d.gMagFieldValue2), -6.002268188295042e-07, 1e-18);
  EXPECT_EQ(double(d.gMagFieldValue3), 40000.0 * 86400);
  EXPECT_EQ(double(d.gMagFieldValue4), 50000.0);
  EXPECT_NEAR(double(d.gMagFieldValue5), 0.01, 1e-15);
  EXPECT_EQ(double(d.gMagFieldValue6), 40000.0 * 86400);

  d.gMagRetrieveTime = d.gMagDeployTime;  // no time span: no drift
  ComputeMagneticFieldDrifts(d);
  EXPECT_EQ(double(d.gMagFieldValue2), 0.0);
  EXPECT_EQ(double(d.gMagFieldValue5), 0.0);
}

TEST(MagneticField, LatitudeInDegreesMinutesSeconds) {
  const LatitudeDms half = LatitudeToDms(60.5L);
  EXPECT_EQ(half.degrees, 60);
  EXPECT_EQ(half.minutes, 30);
  EXPECT_EQ(half.seconds, 0);
  const long double entered = DmsToLatitude({63, 20, 30});
  EXPECT_NEAR(double(entered), 63.34166666666667, 1e-12);
  const LatitudeDms again = LatitudeToDms(entered);
  EXPECT_EQ(again.degrees, 63);
  EXPECT_EQ(again.minutes, 20);
  EXPECT_EQ(again.seconds, 30);
  // 1 / 3600 has no exact binary form, so the way back can land just under 1; plain truncation
  // would then give 0 seconds.
  const LatitudeDms second = LatitudeToDms(DmsToLatitude({45, 0, 1}));
  EXPECT_EQ(second.degrees, 45);
  EXPECT_EQ(second.minutes, 0);
  EXPECT_EQ(second.seconds, 1) << "not cut off a second short";
}

}  // namespace
}  // namespace velmora
