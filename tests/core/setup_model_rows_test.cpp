// The set-up's per-model queries against the models the recorder
// documentation names, written out here by hand, for every model.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/setup_model_rows.h"

#include "model_query_cases.h"

namespace velmora {
namespace {

// Each row pairs a query with the model numbers for which it must answer true; the text may mix
// single numbers and ranges, so "0-23, 25-44" leaves out only 24 up to that end. The numbers are
// literals and do not come from the tables under test, so a wrong table entry cannot confirm
// itself.
const test::ModelQueryCase kSetupQueries[] = {
    {"telemetry transmitter", IsTelemetryTransmitterModel, ModelsIn("29")},
    {"heart rate with radio", IsHeartRadioModel, ModelsIn("22")},
    {"old serial header", HasOldSerialHeader, ModelsIn("2")},
    {"ID types instead of type test", ChecksIdTypesInsteadOfType, ModelsIn("0")},
    {"new tilt firmware flag", HoldsNewTiltFirmwareFlag, ModelsIn("35")},
    {"old heart firmware flag", HoldsOldHeartFirmwareFlag, ModelsIn("19")},
    {"secondary bit, plain layout", MarksSecondaryInPlainLayout, ModelsIn("3, 37")},
    {"secondary bit, multiple intervals", MarksSecondaryInMultipleIntervals, ModelsIn("37")},
    {"interval counter kept", KeepsIntervalCounter, ModelsIn("6, 20, 23")},
    {"cable power", KeepsCablePower, ModelsIn("5")},
    {"battery calculation", HasBatteryCalculation, ModelsIn("0-23, 25-44")},
    {"temperature-dependent sleep", HasTemperatureDependentSleep, ModelsIn("37")},
    {"low-resolution temperature twice", CountsLowResTemperatureTwice, ModelsIn("0")},
    {"logic pitch and roll", IsLogicPitchRollModel, ModelsIn("11")},
    {"CTD firmware 20 flag", HoldsCtdFw20Flag, ModelsIn("5")},
    {"magnetic firmware flags", HoldsMagneticFirmwareFlags, ModelsIn("16")},
    {"RSAC count from the table", TakesRsacCountFromTable, ModelsIn("28")},
    {"plain estimate text", HasPlainEstimateText, ModelsIn("0, 1, 5, 20, 21, 23, 26, 27, 39, 42")},
    {"channel estimate text", HasChannelEstimateText, ModelsIn("35")},
    {"conductivity estimate text", HasCondTempPressText, ModelsIn("5")},
    {"falling page charge", HasFallingPageCharge, ModelsIn("40")},
    {"erased pages", ReportsErasedPages, ModelsIn("12")},
    {"erased memory", ReportsErasedMemory, ModelsIn("12, 21, 27, 35, 39, 42")},
};

TEST(SetupModelRows, EveryQueryAgreesWithTheDocumentedModelsForAllModels) {
  // One helper walks the whole table, so a further query of this shape needs only a new row above.
  test::ExpectModelQueries(kSetupQueries);
}

// The questions whose answer is true for every model but the listed ones.
TEST(SetupModelRows, EncodeFlagAndBatteryAgeWarningHoldForAllButTheirExceptions) {
  // This set resembles the erased memory row above but holds 0 in place of 12, so the two lists
  // cannot share one definition.
  const std::set<int> noAgeWarning{0, 21, 27, 35, 39, 42};
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // The loop runs up to kLoggerTypeCount, so a model added to the count is checked as well and
    // must answer like the majority until its number is listed here.
    EXPECT_EQ(WritesEncodeFlag(m), m != 21) << m;
    EXPECT_EQ(TakesSixteenBitMode(m), m != 12) << m;
    EXPECT_EQ(WarnsOfBatteryAge(m), !noAgeWarning.contains(m)) << m;
  }
}

TEST(SetupModelRows, FlagsOfSingleModelsCountOnlyWhenTheConnectionSetThem) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // Both conditions are needed: without the flag even model 0 answers false, and with it no
    // other model answers true.
    EXPECT_FALSE(UsesOldSerialProtocol(m, false)) << m;
    EXPECT_EQ(UsesOldSerialProtocol(m, true), m == 0) << m;
    EXPECT_FALSE(HasShortDelayAbove12(m, false)) << m;
    EXPECT_EQ(HasShortDelayAbove12(m, true), m == 0) << m;
    // The flag works the other way round here: model 16 offers the choice only while the flag is
    // false.
    EXPECT_FALSE(OffersUnfilteredAcceleration(m, true)) << m;
    EXPECT_EQ(OffersUnfilteredAcceleration(m, false), m == 16) << m;
  }
}

TEST(SetupModelRows, FirmwareGatedStartStepsOfEveryModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // The versions stand on both sides of the limits, such as 22 and 23 for the tilt firmware, 8
    // and 9 for the interrupt test, and 6 and 7 for the read-back.
    for (int v : {0, 4, 5, 6, 7, 8, 9, 22, 23, 35, 36, 254}) {
      EXPECT_EQ(HasNewTiltFirmware(m, v), m == 35 && v > 22) << m << " v" << v;
      EXPECT_EQ(TestsInterrupt(m, v), m == 13 && v >= 9) << m << " v" << v;
      // This is one exact version and not a lower limit, so 36 answers false again. The unchecked
      // write below likewise holds for 5 but not for 4 or 6.
      EXPECT_EQ(TakesWholeSettings(m, v), m == 44 && v == 35) << m << " v" << v;
      EXPECT_EQ(HasUncheckedSettingsWrite(m, v), m == 28 && v == 5) << m << " v" << v;
      EXPECT_EQ(SkipsSettingsReadBack(m, v), m == 32 && v < 7) << m << " v" << v;
      EXPECT_EQ(HasLowFirstCharges(m, v), m == 13 && v >= 10) << m << " v" << v;
    }
  }
}

TEST(SetupModelRows, EarlyHeartTableAndYearFlagFirmwareOfEveryModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    for (int v = 0; v <= 30; ++v) {
      // Model 19 has a closed range, 7 to 10, so its versions 6 and 11 both answer false; model 25
      // has only an upper limit, 2.
      const bool early = (m == 19 && v >= 7 && v <= 10) || (m == 25 && v <= 2);
      EXPECT_EQ(UsesEarlyHeartTable(m, v), early) << m << " v" << v;
      // Models 20 and 23 have upper limits that are themselves excluded, 8 and 10, while model 3
      // matches version 17 alone.
      const bool yearFlag = (m == 20 && v < 8) || (m == 3 && v == 17) || (m == 23 && v < 10);
      EXPECT_EQ(KeepsYearFlagOnly(m, v), yearFlag) << m << " v" << v;
    }
  }
  // Version 0 would meet the limits of models 25, 20 and 23, so a false answer here can come only
  // from the model number. A number below zero must not reach a table as an index.
  EXPECT_FALSE(UsesEarlyHeartTable(-1, 0));
  EXPECT_FALSE(KeepsYearFlagOnly(-1, 0));
}

TEST(SetupModelRows, SensorCodeRulesOfEveryModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // A model that no condition below names keeps None and code 0. The conditions do not overlap,
    // so their order does not matter; a model put into two of them would take the later one. Model
    // 29 shares code 33 with the first group but has its own rule.
    TSensorCodeRow expected{TSensorCodeRule::None, 0};
    if (std::set<int>{19, 22, 25, 33, 44}.contains(m)) expected = {TSensorCodeRule::Fixed, 33};
    if (m == 29) expected = {TSensorCodeRule::SingleOnly, 33};
    if (m == 32) expected = {TSensorCodeRule::ActivityHeart, 0};
    if (std::set<int>{34, 36, 40, 43}.contains(m)) expected = {TSensorCodeRule::Activity, 0};
    if (m == 37) expected = {TSensorCodeRule::Dremo, 0};
    if (m == 38 || m == 41) expected = {TSensorCodeRule::MeasurementModes, 0};
    if (m == 35) expected = {TSensorCodeRule::TarvikTilt, 0};
    if (m == 39) expected = {TSensorCodeRule::Fixed, 15};
    if (m == 27) expected = {TSensorCodeRule::Fixed, 3};
    if (m == 21) expected = {TSensorCodeRule::Fixed, 7};
    if (m == 42) expected = {TSensorCodeRule::Fixed, 1};
    const TSensorCodeRow row = SensorCodeRowOf(m);
    EXPECT_EQ(row.rule, expected.rule) << m;
    EXPECT_EQ(row.code, expected.code) << m;
  }
  // A number that is no model gets the same rule as a model without a sensor code.
  EXPECT_EQ(SensorCodeRowOf(-1).rule, TSensorCodeRule::None);
}

TEST(SetupModelRows, SecondIntervalKindIsLabelledForThePitchRollAndCompassRecordersOnly) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // The blanks around P&R bring it to 7 characters, the width of "Compass", and they are part of
    // the comparison.
    const std::string_view expected = m == 9 ? "  P&R  " : m == 10 ? "Compass" : "";
    EXPECT_EQ(SecondKindLabel(m), expected) << m;
  }
}

TEST(SetupModelRows, EstimateCountsOfEveryModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // 0 means that the model has no fixed count. Model 28 expects 0 too, since
    // TakesRsacCountFromTable is true for it.
    int rsac = 0;
    if (m == 12) rsac = 85;
    if (m == 21) rsac = 42;
    if (m == 27) rsac = 64;
    if (m == 42) rsac = 128;
    if (m == 35) rsac = 25;
    if (m == 39) rsac = 8;
    EXPECT_EQ(FixedRsacCount(m), rsac) << m;
    // A log code takes 3 bytes, 4.5 on the logic CTD and 6 on the logic pitch and roll recorder.
    EXPECT_EQ(LogicCodeHalfBytes(m), m == 8 ? 9 : m == 11 ? 12 : 6) << m;
  }
}

TEST(SetupModelRows, EstimateChannelLabelsOfEveryModel) {
  // An empty text means that the model has no label in that place.
  struct Row {
    std::set<int> models;
    std::string_view p1, p2, p3;
  };
  // Within a row the labels that are not empty have equal width, 11, 12 or 16 characters, so the
  // trailing blanks must stay. A model belongs to one row at most; if it stood in two, the later
  // row would win in the loop below.
  const Row rows[] = {
      {{2, 3, 4, 12, 13, 37}, "Temperature", "Pressure   ", ""},
      {{7, 8, 11}, "Temp. & Pressure", "Logic Log Codes ", ""},
      {{9}, "Temp. & Pressure", "Pitch & Roll    ", ""},
      {{10}, "Temp. & Pressure", "Compass heading ", ""},
      {{14}, "Temp. & Pressure", "   Tilt 3D      ", ""},
      {{15, 16, 17}, "Temp. & Pressure", "Compass and Tilt", ""},
      {{18}, "Temperature", "Light      ", ""},
      {{19, 22, 25, 33, 44}, "Temperature", "Heart rate ", ""},
      {{32}, "Temp. & HR  ", "Acceleration", ""},
      {{34, 36, 40, 43}, "Temperature ", "Acceleration", ""},
      {{35}, "Temp. & Pressure", "   Tilt 3D      ", " Pressure-only  "},
      {{38, 41}, "Temperature ", "Heart rate  ", "Acceleration"},
  };
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // For a model in no row, such as 0 or 5, these stay empty and so demand three empty labels.
    std::string_view p1, p2, p3;
    for (const Row& r : rows)
      if (r.models.contains(m)) p1 = r.p1, p2 = r.p2, p3 = r.p3;
    const TEstimateLabels l = EstimateLabels(m);
    EXPECT_EQ(l.p1, p1) << m;
    EXPECT_EQ(l.p2, p2) << m;
    EXPECT_EQ(l.p3, p3) << m;
  }
}

}  // namespace
}  // namespace velmora
