// The per-model values of the raw echo and the data-file header, for every
// model, against the figures of the recorder documentation written out by hand.
#include <gtest/gtest.h>

#include "core/conversion_model_rows.h"

namespace velmora {
namespace {

TEST(ConversionModelValues, EchoLinesHoldFiveMeasurementsBesideTheListedModels) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    int expected = 5;
    if (m == 5) expected = 3;
    if (m == 14 || m == 35 || m == 39) expected = 2;
    if (m == 15 || m == 16 || m == 17) expected = 1;
    if (m == 24) expected = 6;
    EXPECT_EQ(DacMeasurementsPerLine(m), expected) << m;
  }
  EXPECT_EQ(DacMeasurementsPerLine(-1), 5);
}

TEST(ConversionModelValues, TrendTypeAndBaseColumnsOfTheTiltRecorders) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const int trend = m == 14 ? 3 : m == 15 ? 5 : (m == 16 || m == 17) ? 6 : 1;
    EXPECT_EQ(TrendTypeNumber(m), trend) << m;
    const int columns = m == 14 ? 7 : m == 15 ? 9 : 0;
    EXPECT_EQ(TiltBaseColumns(m), columns) << m;
  }
  EXPECT_EQ(TrendTypeNumber(int(kLoggerTypeCount)), 1);
  EXPECT_EQ(TiltBaseColumns(-1), 0);
}

}  // namespace
}  // namespace velmora
