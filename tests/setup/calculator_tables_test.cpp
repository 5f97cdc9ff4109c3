/*
 * Pins the charge and size tables of all 45 models to a text copy, then checks the calculations
 * that build on them. The first test streams kTable value by value, so rows must stay in model
 * order with eleven numbers after the type. The second compares CalcCharges with table values
 * divided by 1000, changed by firmware, edition or sampling rate. The third checks two functions
 * that depend on the interval in seconds.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/heart_filters.h"
#include "core/per_model_tables.h"
#include "setup/calc_recorder.h"
#include "setup/calculator_tables.h"

namespace velmora {
namespace {

// The charge (×1000) and size table of every model, one row per model:
// C0..C7 then M0..M2, as the calculators' documentation lists them.
constexpr const char* kTable = R"(
0 19.3 19.3 19.3 2.8 2.8 2.8 8.8 8.8 3 3 3
1 58 58 58 2.8 2.8 2.8 8.8 8.8 4.5 3 3
2 19.3 19.3 19.3 2.8 2.8 2.8 8.8 8.8 1.5 1.5 1.5
3 19.3 19.3 19.3 2.8 2.8 2.8 8.8 8.8 1.5 1.5 1.5
4 19.3 19.3 19.3 2.8 2.8 2.8 8.8 8.8 1.5 1.5 1.5
5 317 317 317 2.8 2.8 2.8 8.8 8.8 4.5 3 3
6 19.3 1875 47500 2.8 2.8 53 8.8 8.8 3 1 58
7 19.3 19.3 19.3 2.8 2.8 2.8 8.8 8.8 3.125 1 3
8 317 317 317 2.8 2.8 2.8 8.8 8.8 4.625 1 4.5
9 19.3 45 19.3 2.8 2.8 2.8 8.8 8.8 3 3 1
10 19.3 745 19.3 2.8 2.8 2.8 8.8 8.8 3 3 1
11 19.3 45 19.3 2.8 2.8 2.8 8.8 8.8 6.125 1 3
12 1.7 1.7 1.7 24.6 24.6 24.6 64.8 64.8 1.5 1.5 1.5
13 43 43 43 10 10 10 17 17 1.5 1.5 1.5
14 20.3 224 20.3 2.8 2.8 2.8 8.8 8.8 3 6 1
15 19.3 1170 19.3 2.8 3 3 8.8 8.8 3 10 1
16 10 400 14 100 150 2.8 0 0 3 12 1
17 19.3 1680 19.3 2.8 2.8 2.8 8.8 8.8 3 12 1
18 13.3 13.3 13.3 13.8 13.8 13.8 19.7 19.7 1.25 1.25 1.25
19 9 182 75 9 119 185 1 1573 1.5 1.5 750
20 13 13 100 23.3 23.3 23.3 19.7 19.7 1.5 1.5 1.5
21 317 317 317 0 0 0 252 252 8 6 8
22 9 182 75 9 119 185 1 1115 1.5 1.5 750
23 13 13 100 23.3 23.3 23.3 19.7 19.7 1.5 1.5 1.5
24 0 0 0 0 0 0 0 0 0 0 0
25 13 233 75 13 152 816 1 1280 1.5 1.5 750
26 58 58 58 2.8 2.8 2.8 8.8 8.8 4.5 3 3
27 45 45 992 992 1139 1139 160 160 4 4 4
28 981 994 0 1 803468 571782 3 110368248 8 8 8
29 60 60 100 100 18 185 10 1115 2 2 750
30 9 18 100 9 119 185 1 1115 2 2 750
31 757 757 757 2.8 2.8 2.8 8.8 8.8 3 3 3
32 13 233 23 13 152 816 16 1280 3 6 750
33 13 233 220 13 152 816 1 1280 1.5 1.5 750
34 13 23 0 13 16 0 0 0 1.5 6 750
35 111 1070 1070 1070 990 990 160 160 10 8 6
36 13 1515 0 0 0 0 130 720 2 18 6
37 8 10 100 8 8 16 16 16 2 2 750
38 13 1515 233 13 152 816 130 1280 3 18 6
39 104 1452 1070 1070 990 990 160 160 10 20 6
40 13 1515 0 0 0 0 44 73 2 18 6
41 13 1515 233 13 152 816 130 1280 3 18 6
42 66 66 768 856 918 918 163 163 2 2 2
43 13 1515 0 0 0 0 130 720 2 18 6
44 13 233 220 13 152 816 1 1280 1.5 1.5 750
)";

TEST(CalculatorTables, ChargesAndSizesOfEveryModel) {
  std::istringstream rows(kTable);
  int models = 0;
  int type;
  // Extraction fails at the end of the text, and that ends the loop.
  while (rows >> type) {
    SCOPED_TRACE("model " + std::to_string(type));
    // This must be an ASSERT: the type indexes both tables below, and one missing number would
    // shift all values read after it.
    ASSERT_EQ(type, models);
    for (int k = 0; k < 8; ++k) {
      float charge;
      rows >> charge;
      EXPECT_FLOAT_EQ(kBatteryCurrentsDefaults[type][k], charge) << "C" << k;
    }
    for (int k = 0; k < 3; ++k) {
      double size;
      rows >> size;
      EXPECT_DOUBLE_EQ(gMeasurementBytes[type][k], size) << "M" << k;
    }
    ++models;
  }
  // The loop only follows the text, so a shortened kTable would pass unnoticed without this count.
  EXPECT_EQ(models, 45);
}

TEST(CalculatorTables, ChargeAdjustmentsForFirmwareAndEdition) {
  TCalcRecorder r = CalcRecorderFor(13, 10);
  // The table gives 43 for C1 of model 13, so 0.023 instead of 0.043 shows that the adjustment
  // replaces the table value.
  EXPECT_DOUBLE_EQ(CalcCharges(r, 800).C[1], 0.023);
  r = CalcRecorderFor(2, 20, atFennick);
  // A tolerance is used here because 19.3 has no exact binary value and the expected product is
  // worked out in double.
  EXPECT_NEAR(CalcCharges(r, 800).C[0], 0.0193 * 2.5, 1e-7);
  r = CalcRecorderFor(2, 21, atFennick);
  EXPECT_NEAR(CalcCharges(r, 800).C[2], 0.0193 * 4, 1e-7);
  r = CalcRecorderFor(16, 9);
  r.oldFwType16 = true;
  const TCalcCharges old16 = CalcCharges(r, 800);
  // The table row of model 16 has 400 and 0 in these columns; the expected 1.68 and 0.0088 match
  // row 17 instead.
  EXPECT_DOUBLE_EQ(old16.C[1], 1.68);
  EXPECT_DOUBLE_EQ(old16.C[6], 0.0088);
  // Heart types: the heart-rate charge follows the sampling rate; newer
  // firmware pays 1.73 for the end of the experiment.
  r = CalcRecorderFor(25, 40);
  const TCalcCharges heart = CalcCharges(r, 400);
  // 800 is the neutral rate: 400 doubles the table's 233 and 1600 halves it.
  EXPECT_NEAR(heart.C[1], 0.233 * 2, 1e-6);
  EXPECT_DOUBLE_EQ(heart.C[7], 1.73);
  r = CalcRecorderFor(38, 1);
  // For model 38 the heart-rate charge sits in C2, as its C1 is 1515.
  EXPECT_NEAR(CalcCharges(r, 1600).C[2], 0.233 / 2, 1e-6);
}

TEST(CalculatorTables, ActivityEnergyAndRetransmissions) {
  EXPECT_DOUBLE_EQ(ActivityEnergy(45, 1.5), (60 - 60.0 / 45) / 60 * 1.5);
  EXPECT_DOUBLE_EQ(ActivityEnergy(120, 1.5), 10.833333333333334);
  EXPECT_DOUBLE_EQ(ActivityEnergy(600, 1.5), 12.5);
  EXPECT_DOUBLE_EQ(ActivityEnergy(1800, 1.5), 20.0);
  // The limit at 1800 is inclusive; one second more moves to the next, costlier range.
  EXPECT_DOUBLE_EQ(ActivityEnergy(1801, 1.5), 31.666666666666668);
  EXPECT_DOUBLE_EQ(ActivityEnergy(0, 1.5), 0);           // an empty burst entry never divides
  EXPECT_EQ(RetransmissionsPerInterval(600, 3, 40), 3);  // 3, 6, 9 below 10 minutes
  // Only 5 lies below 10 minutes, since 10 itself does not count.
  EXPECT_EQ(RetransmissionsPerInterval(600, 5, 40), 1);
  EXPECT_EQ(RetransmissionsPerInterval(600, 0, 40), 0);
  EXPECT_EQ(RetransmissionsPerInterval(600, 3, 36), 0);
}

}  // namespace
}  // namespace velmora
