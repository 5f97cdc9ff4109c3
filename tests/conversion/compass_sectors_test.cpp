/*
 * Checks that the compass points stored in a data set are worked out again from its headings.
 * CompassSet builds a set of three series, and the name of the third tells how many points the
 * compass has. The recomputation overwrites that series in place and returns whether the set had
 * one it knows.
 */
#include "conversion/compass_sectors.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data/data_set.h"

using namespace velmora;

namespace {

// A compass data set: temperature, heading and compass points named `points`.
void CompassSet(TData& data, const std::string& points, const std::vector<std::optional<double>>& headings) {
  data.AddAxis("Temperature(°C)", clRed, false);
  data.AddAxis("Compass", clBlue, false);
  data.AddSeries(0, "Temp(°C)", "Temp(°C)", clRed, 3);
  data.AddSeries(1, "Comp.Head(°)", "Comp.H(°)", clBlue, 0);
  data.AddSeries(1, points, points, clGreen, 0);
  data.SetSeriesCount(3);
  int n = 1;
  for (const std::optional<double>& h : headings) {
    // The compass point starts as 0, so a different value afterwards can only come from the
    // recomputation.
    const Cell cells[] = {10.0, h, 0.0};
    data.Add(n, n / 1440.0, cells);
    ++n;
  }
}

}  // namespace

TEST(RecomputeCompassSectors, PointsFollowTheCorrectedHeadings) {
  struct Case {
    const char* points;
    std::vector<std::optional<double>> headings;
    std::vector<double> sectors;
  };
  // A heading of 45.5 rounds to 46 and so passes the border at 45 to give 90, while 1000 is
  // outside the circle and gives 0.
  const Case cases[] = {
      // Headings round half up before the table: 11.5 is 12, 45.4 is 45.
      {"Comp.16p", {11.4, 11.5, 168.5, 348.4, 348.5}, {0, 23, 180, 338, 0}},
      {"Comp16p", {33.0, 34.0}, {23, 45}},
      {"Comp.8p", {23.4, 23.5, 336.6}, {0, 45, 0}},
      {"Comp.4p", {45.4, 45.5, 1000}, {0, 90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    TData data;
    CompassSet(data, c.points, c.headings);
    ASSERT_TRUE(RecomputeCompassSectors(data));
    for (int row = 0; row < data.DataCount(); ++row) EXPECT_EQ(data.YValue(2)[size_t(row)], c.sectors[size_t(row)]);
  }
}

TEST(RecomputeCompassSectors, RowsWithoutHeadingAndSetsWithoutCompassStayAsTheyWere) {
  TData data;
  // The empty heading comes first, which shows that it does not stop the row after it from being
  // worked out.
  CompassSet(data, "Comp.4p", {std::nullopt, 100.0});
  ASSERT_TRUE(RecomputeCompassSectors(data));
  EXPECT_EQ(data.YValue(2)[0], 0.0);
  EXPECT_EQ(data.YValue(2)[1], 90.0);
  TData plain;
  CompassSet(plain, "Other", {100.0});
  // No series has a known compass point name, so the result is false and the third series keeps
  // its 0, although there is a heading of 100.
  EXPECT_FALSE(RecomputeCompassSectors(plain));
  EXPECT_EQ(plain.YValue(2)[0], 0.0);
}
