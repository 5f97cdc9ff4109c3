// The set-up's per-model queries against the models the recorder
// documentation names, written out here by hand, for every model.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/setup_model_rows.h"

namespace velmora {
namespace {

struct QueryCase {
  const char* name;
  bool (*query)(int);
  PerModel<bool> expected;
};

const QueryCase kCases[] = {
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
    {"pitch and roll charged on save", ChargesPitchRollOnSave, ModelsIn("11")},
    {"falling page charge", HasFallingPageCharge, ModelsIn("40")},
    {"erased pages", ReportsErasedPages, ModelsIn("12")},
    {"erased memory", ReportsErasedMemory, ModelsIn("12, 21, 27, 35, 39, 42")},
};

TEST(SetupModelRows, EveryQueryAgreesWithTheDocumentedModelsForAllModels) {
  for (const QueryCase& c : kCases) {
    for (int m = 0; m < int(kLoggerTypeCount); ++m) EXPECT_EQ(c.query(m), c.expected[m]) << c.name << ", model " << m;
    EXPECT_FALSE(c.query(-1)) << c.name;
    EXPECT_FALSE(c.query(int(kLoggerTypeCount))) << c.name;
  }
}

// The questions whose answer is true for every model but the listed ones.
TEST(SetupModelRows, EncodeFlagAndBatteryAgeWarningHoldForAllButTheirExceptions) {
  const std::set<int> noAgeWarning{0, 21, 27, 35, 39, 42};
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    EXPECT_EQ(WritesEncodeFlag(m), m != 21) << m;
    EXPECT_EQ(TakesSixteenBitMode(m), m != 12) << m;
    EXPECT_EQ(WarnsOfBatteryAge(m), !noAgeWarning.contains(m)) << m;
  }
}

TEST(SetupModelRows, FlagsOfSingleModelsCountOnlyWhenTheConnectionSetThem) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    EXPECT_FALSE(UsesOldSerialProtocol(m, false)) << m;
    EXPECT_EQ(UsesOldSerialProtocol(m, true), m == 0) << m;
    EXPECT_FALSE(HasShortDelayAbove12(m, false)) << m;
    EXPECT_EQ(HasShortDelayAbove12(m, true), m == 0) << m;
    EXPECT_FALSE(OffersUnfilteredAcceleration(m, true)) << m;
    EXPECT_EQ(OffersUnfilteredAcceleration(m, false), m == 16) << m;
  }
}

TEST(SetupModelRows, FirmwareGatedStartStepsOfEveryModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    for (int v : {0, 4, 5, 6, 7, 8, 9, 22, 23, 35, 36, 254}) {
      EXPECT_EQ(HasNewTiltFirmware(m, v), m == 35 && v > 22) << m << " v" << v;
      EXPECT_EQ(TestsInterrupt(m, v), m == 13 && v >= 9) << m << " v" << v;
      EXPECT_EQ(TakesWholeSettings(m, v), m == 44 && v == 35) << m << " v" << v;
      EXPECT_EQ(HasUncheckedSettingsWrite(m, v), m == 28 && v == 5) << m << " v" << v;
      EXPECT_EQ(SkipsSettingsReadBack(m, v), m == 32 && v < 7) << m << " v" << v;
    }
  }
}

TEST(SetupModelRows, EarlyHeartTableAndYearFlagFirmwareOfEveryModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    for (int v = 0; v <= 30; ++v) {
      const bool early = (m == 19 && v >= 7 && v <= 10) || (m == 25 && v <= 2);
      EXPECT_EQ(UsesEarlyHeartTable(m, v), early) << m << " v" << v;
      const bool yearFlag = (m == 20 && v < 8) || (m == 3 && v == 17) || (m == 23 && v < 10);
      EXPECT_EQ(KeepsYearFlagOnly(m, v), yearFlag) << m << " v" << v;
    }
  }
  EXPECT_FALSE(UsesEarlyHeartTable(-1, 0));
  EXPECT_FALSE(KeepsYearFlagOnly(-1, 0));
}

TEST(SetupModelRows, SensorCodeRulesOfEveryModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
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
  EXPECT_EQ(SensorCodeRowOf(-1).rule, TSensorCodeRule::None);
}

TEST(SetupModelRows, SecondIntervalKindIsLabelledForThePitchRollAndCompassRecordersOnly) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const std::string_view expected = m == 9 ? "  P&R  " : m == 10 ? "Compass" : "";
    EXPECT_EQ(SecondKindLabel(m), expected) << m;
  }
}

}  // namespace
}  // namespace velmora
