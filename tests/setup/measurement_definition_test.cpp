/*
 * Each test fills a few fields of a fresh definition, calls one store or reset function, and
 * checks the interval layers and step sequences it leaves. Interval arrays are indexed from 0, but
 * the sequences are read from step 1 to 14. No state passes between the tests.
 */
#include <gtest/gtest.h>

#include "setup/measurement_definition.h"

namespace velmora::test {
namespace {

TEST(MeasurementDefinition, SingleIntervalFillsEveryLayer) {
  TMeasurementDefinition d;
  d.NmsSiH = 0, d.NmsSiM = 0, d.NmsSiS = 30;
  StoreSingleIntervalLayers(d);
  for (const TCalcInterval& c : d.NmsIntervals) {
    EXPECT_EQ(c.Seconds, 30);
    EXPECT_EQ(c.HmsSum, 30);
    EXPECT_EQ(c.N, 65520);
  }
  for (std::size_t k = 1; k <= 14; ++k) {
    EXPECT_EQ(d.NmsCalcIntSeq[k], 1);
    EXPECT_EQ(d.NmsTemplateIntSeq[k], 1);
  }
  EXPECT_EQ(d.gIntervalText, "00:00:30");
  EXPECT_EQ(d.NmsI2S, 30);
  EXPECT_EQ(d.NmsI2N, 65520);
  EXPECT_EQ(d.NmsTemplateMeasITs[6].S, 30);
}

TEST(MeasurementDefinition, TwoIntervalsAlternate) {
  TMeasurementDefinition d;
  d.NmsMiH1 = 1, d.NmsMiM1 = 0, d.NmsMiS1 = 0, d.NmsMiN1 = 10;
  d.NmsMiH2 = 0, d.NmsMiM2 = 5, d.NmsMiS2 = 0, d.NmsMiN2 = 20;
  StoreTwoIntervalLayers(d);
  // Odd steps take type 1, one hour, and even steps type 2, 300 s.
  for (std::size_t k = 1; k <= 14; ++k) EXPECT_EQ(d.NmsCalcIntSeq[k], k % 2 ? 1 : 2);
  EXPECT_EQ(d.NmsIntervals[1].Seconds, 300);
  for (std::size_t i = 2; i < 7; ++i) {
    EXPECT_EQ(d.NmsIntervals[i], d.NmsIntervals[0]);
    EXPECT_EQ(d.NmsTemplateMeasITs[i].H, 1);
  }
}

TEST(MeasurementDefinition, ResetRestoresIntervals) {
  TMeasurementDefinition d;
  d.NmsMeasITs[3].M = 9;
  d.NmsIntSeq[4] = 3;
  d.NmsMiSetting10 = 2;
  d.gGpsCor = {1, 1, 1, 1};
  d.ResetToStartup(45808.75);
  EXPECT_EQ(d.NmsMeasITs[3].M, 2);
  EXPECT_EQ(d.NmsMeasITs[3].N, 60);
  EXPECT_EQ(d.NmsIntSeq[4], 1);
  EXPECT_EQ(d.NmsMiSetting10, 10);
  EXPECT_EQ(d.gGpsCor, TGpsCor{});
  // 45808.75 splits into day 45808 and the day fraction 0.75, which is 18:00.
  EXPECT_DOUBLE_EQ(d.NmsStartDate, 45808);
  EXPECT_DOUBLE_EQ(d.NmsDefaultStartTime, 0.75);
}

}  // namespace
}  // namespace velmora::test
