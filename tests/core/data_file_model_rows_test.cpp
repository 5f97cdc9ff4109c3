// The data files' per-model histogram values, for every model, against the
// figures of the recorder documentation written out here by hand.
#include <gtest/gtest.h>

#include <map>

#include "core/data_file_model_rows.h"

namespace velmora {
namespace {

// The value of `m` in `table`, else `others`.
int ValueOf(const std::map<int, int>& table, int m, int others) {
  const auto it = table.find(m);
  return it == table.end() ? others : it->second;
}

TEST(DataFileModelRows, LegacyHistogramSettingsOfTheTiltHeartAndCompassRecorders) {
  const std::map<int, int> settings = {{9, 3},  {11, 3}, {10, 2}, {14, 4}, {15, 1}, {16, 1}, {17, 1},
                                       {19, 5}, {22, 5}, {25, 5}, {33, 5}, {44, 5}, {39, 6}};
  for (int m = 0; m < int(kLoggerTypeCount); ++m) EXPECT_EQ(LegacyHistogramSettingOf(m), ValueOf(settings, m, 0)) << m;
  EXPECT_EQ(LegacyHistogramSettingOf(-1), 0);
  EXPECT_EQ(LegacyHistogramSettingOf(int(kLoggerTypeCount)), 0);
}

TEST(DataFileModelRows, DatHistogramKindsAndTheFaultFlagSeries) {
  const std::map<int, int> kinds = {{9, 3}, {11, 3}, {10, 1}, {14, 4}, {16, 2}, {35, 7}, {39, 6}};
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    EXPECT_EQ(DatHistogramKindOf(m), ValueOf(kinds, m, 0)) << m;
    EXPECT_EQ(HasOwnHistogramFileKinds(m), m == 39) << m;
    EXPECT_EQ(FaultFlagSeriesOf(m), m == 14 ? 4 : 8) << m;
  }
  EXPECT_EQ(DatHistogramKindOf(-1), 0);
  EXPECT_FALSE(HasOwnHistogramFileKinds(int(kLoggerTypeCount)));
  EXPECT_EQ(FaultFlagSeriesOf(-1), 8);
}

}  // namespace
}  // namespace velmora
