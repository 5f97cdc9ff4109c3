/*
 * Checks the running statistics kept per data column and the straight-line fit through three
 * points. The statistics need a fixed order: set the series count, reset, add the values, then
 * finish, which computes the averages and pads the titles.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/channel_statistics.h"

using namespace velmora;

// Without values the extremes keep their starting points, a maximum far below and a minimum far
// above real data, so that a first value replaces both.
TEST(TChannelStatistics, ResetWithoutAdditionsKeepsTheSentinels) {
  TChannelStatistics st;
  st.gConvSeriesCount = 2;
  st.ResetChannelStatistics();
  st.FinishChannelStatistics();
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(st.gStatUvTable1[c], -2e7L);
    EXPECT_EQ(st.gStatUvTable2[c], 2e7L);
    EXPECT_EQ(st.gStatDvMin[c], 65535);
    EXPECT_EQ(st.gStatDvMax[c], 0);
    EXPECT_EQ(st.gStatUvTable3[c], 0);
    EXPECT_EQ(st.gStatDvAverage[c], 0);
    EXPECT_EQ(st.gColumnTitles[c], std::string(20, ' '));
  }
}

TEST(TChannelStatistics, RawMeanRoundsHalfToEvenAndMiddleTruncates) {
  TChannelStatistics st;
  st.gConvSeriesCount = 1;
  st.ResetChannelStatistics();
  st.gColumnTitles[1] = "Temp(°C)";
  st.AddChannelStatistic(1, 1, 10.0L);
  st.AddChannelStatistic(1, 2, 20.0L);
  st.FinishChannelStatistics();
  // The raw values 1 and 2 average 1.5, which rounds to 2, while the middle of the two truncates
  // to 1.
  EXPECT_EQ(st.gStatDvAverage[1], 2);
  EXPECT_EQ(st.gStatDvMiddle[1], 1);
  EXPECT_EQ(st.gStatBytesUsed[1], 3);
  EXPECT_EQ(st.gStatUvTable3[1], 15.0L);
  EXPECT_EQ(st.gStatUvTable4[1], 15.0L);
  EXPECT_EQ(st.gStatUvTable1[1], 20.0L);
  EXPECT_EQ(st.gStatUvTable2[1], 10.0L);
  EXPECT_EQ(st.gColumnTitles[1], "Temp(°C)            ");  // padded to 20 characters
}

// Columns count from 1 to 12.
TEST(TChannelStatistics, ColumnOutsideTheTableIsRefused) {
  TChannelStatistics st;
  EXPECT_THROW(st.AddChannelStatistic(0, 1, 1), std::out_of_range);
  EXPECT_THROW(st.AddChannelStatistic(13, 1, 1), std::out_of_range);
}

TEST(LineFit, ThreePointsOnALine) {
  const auto fit = FitLineThroughThreePoints({{{0, 1}, {1, 3}, {2, 5}}});
  EXPECT_EQ(fit.gFitSlope, 2.0L);
  EXPECT_EQ(fit.gFitOffset, 1.0L);
  // A least-squares result: both means are 1, the slope is 1 / 2, and the offset is 1 - 0.5.
  const auto scattered = FitLineThroughThreePoints({{{0, 0}, {1, 2}, {2, 1}}});
  EXPECT_NEAR(static_cast<double>(scattered.gFitSlope), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(scattered.gFitOffset), 0.5, 1e-15);
}
