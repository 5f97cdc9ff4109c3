// Each family query against the model sets the recorder documentation names,
// written out here by hand, for every model.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/calibration_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/core_model_rows.h"
#include "core/data_file_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/link_model_rows.h"
#include "core/model_set.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/setup_model_rows.h"

namespace velmora {
namespace {

// One query that depends on the model alone, with its full set of answers. The name is carried
// along for the failure message, since a function pointer says nothing readable there.
struct QueryCase {
  const char* name;
  // Takes a plain int, not the model enumeration, so the tests can also pass values such as -1 or
  // 255 that are no model.
  bool (*query)(int);
  // Holds an answer for each model, so a model missing from the written list is a checked false.
  PerModel<bool> expected;
};

// The lists overlap and are written out separately, so a new model has to be entered in each list
// whose fact it has. Some sets build on others: heart rate only (19, 22, 25, 33, 44) is the heart
// rate list without the activity models 32, 38 and 41, and three-axis tilt joins the QBX models 14
// to 17 with the Tarvik models 35 and 39. Changing one of these lists usually means looking at its
// relatives too.
const QueryCase kCases[] = {
    {"USB line", IsUsbLineModel, ModelsIn("21, 27, 35, 39, 42")},
    {"later generation", IsLaterGenerationModel, ModelsIn("21, 27, 28, 35, 39, 42")},
    {"conductivity", IsConductivityModel, ModelsIn("5, 8, 21")},
    {"QBX conductivity", IsQbxConductivityModel, ModelsIn("5, 8")},
    {"CT sub-type", IsCtSubTypeModel, ModelsIn("5, 21")},
    {"heart rate", IsHeartRateModel, ModelsIn("19, 22, 25, 32, 33, 38, 41, 44")},
    {"heart rate only", IsHeartRateOnlyModel, ModelsIn("19, 22, 25, 33, 44")},
    {"activity", IsActivityModel, ModelsIn("32, 34, 36, 38, 40, 41, 43")},
    {"first activity", IsFirstActivityModel, ModelsIn("32, 34")},
    {"accelerometer bursts", IsAccelerometerBurstModel, ModelsIn("36, 38, 40, 41, 43")},
    {"accelerometer only", IsAccelerometerOnlyModel, ModelsIn("36, 40, 43")},
    {"measurement modes", IsMeasurementModeModel, ModelsIn("38, 41")},
    {"heart rate or activity", IsHeartOrActivityModel, ModelsIn("19, 22, 25, 32, 33, 34, 36, 38, 40, 41, 43, 44")},
    {"GPS", IsGpsModel, ModelsIn("6")},
    {"logic", IsLogicModel, ModelsIn("7, 8, 11")},
    {"two axis", IsTwoAxisModel, ModelsIn("9, 10, 11")},
    {"pitch and roll", IsPitchRollModel, ModelsIn("9, 11")},
    {"QBX tilt", IsQbxTiltModel, ModelsIn("14, 15, 16, 17")},
    {"Tarvik tilt", IsTarvikTiltModel, ModelsIn("35, 39")},
    {"QBX compass and tilt", IsQbxAttitudeModel, ModelsIn("10, 14, 15, 16, 17")},
    {"usage figure", IsUsageFigureModel, ModelsIn("6, 7, 8, 11")},
    {"swapped range words", HasSwappedRangeWords,
     ModelsIn("3, 14, 15, 16, 17, 21, 27, 28, 32, 34, 35, 36, 38, 39, 40, 41, 42, 43")},
    {"heart filter at 140", HasHeartFilterAt140, ModelsIn("32, 38, 41, 44")},
    {"heart filter at 200", HasHeartFilterAt200, ModelsIn("19, 22, 25, 33")},
    {"burst in normal mode only", HasNormalOnlyBurst, ModelsIn("4, 12")},
    {"three-axis tilt", IsThreeAxisTiltModel, ModelsIn("14, 15, 16, 17, 35, 39")},
    {"compass", IsCompassModel, ModelsIn("10, 15, 16, 17, 39")},
    {"magnetic field", IsMagneticFieldModel, ModelsIn("15, 16, 17")},
    {"magnetometer", IsMagnetometerModel, ModelsIn("16, 17")},
    {"bird", IsBirdModel, ModelsIn("18")},
    {"light", IsLightModel, ModelsIn("18, 28")},
    {"satellite tag", IsSatelliteTagModel, ModelsIn("28")},
    {"radio", IsRadioModel, ModelsIn("20, 22, 23")},
    {"radio tag", IsRadioTagModel, ModelsIn("20, 23")},
    {"telemetry", IsTelemetryModel, ModelsIn("29, 30")},
    {"load", IsLoadModel, ModelsIn("31")},
    {"no temperature sensor", LacksTemperatureSensor, ModelsIn("31")},
    {"rechargeable", IsRechargeableModel, ModelsIn("27, 35, 39, 42")},
    {"QBX temperature-depth", IsQbxTemperatureDepthModel, ModelsIn("2, 3, 4, 12, 13, 37")},
    {"activity only", IsActivityOnlyModel, ModelsIn("34, 36, 40, 43")},
    {"inner temperature", IsInnerTemperatureModel, ModelsIn("1, 26")},
    {"inner temperature sensor", HasTiSensorModel, ModelsIn("1, 21, 26, 28")},
    {"temperature load correction", HasTemperatureLoadCorrection, ModelsIn("21, 27, 35, 39")},
    {"two temperature records", HasTwoTemperatureRecords, ModelsIn("0, 20, 23")},
    {"second activity records", HasActivityG2Records, ModelsIn("36, 43")},
    {"counts assembled by the decoder", AssemblesOwnCounts,
     ModelsIn("19, 21, 22, 25, 27, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44")},
    {"closing pressure row", HasClosingPressureRow, ModelsIn("2, 3, 4, 12, 13")},
    {"three base columns", HasThreeBaseColumns, ModelsIn("0, 31")},
    {"echo without block end", HasNoDacBlockEnd,
     ModelsIn("12, 19, 21, 22, 25, 27, 28, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44")},
    {"echo ends the first two blocks", HasDacFirstTwoBlocks, ModelsIn("2, 4")},
    {"echo ends the first block", HasDacFirstOneBlock, ModelsIn("0, 5, 9, 10")},
    {"echo prefix per measurement", HasDacPrefixEach, ModelsIn("1, 21, 26, 27, 28, 35, 39")},
    {"echo line per measurement", HasDacLinePerMeasurement,
     ModelsIn("1, 21, 26, 27, 28, 34, 35, 36, 38, 39, 40, 41, 43")},
    {"echo ends at the table address", HasDacTableEnd, ModelsIn("0, 1, 26, 31")},
    {"echo without trailers", HasNoDacTrailers, ModelsIn("1, 26, 31")},
    {"echo with S1 trailer", HasDacS1Trailer, ModelsIn("9, 10")},
    {"Ti reference temperature", ReferencesTiCalibration, ModelsIn("1, 21, 26, 27")},
    {"Ti range", HasTiRange, ModelsIn("1, 21, 26")},
    {"pressure at the converted temperature", CompensatesPressureAtConvertedTemperature, ModelsIn("26")},
    {"word records", HasWordRecords, ModelsIn("29, 37")},
    {"dual baud rate", HasDualBaudRate, ModelsIn("0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 32, 36")},
    {"full-edition sub-type", NeedsFullEditionSubType, ModelsIn("2, 3, 4, 12, 37")},
    {"heart memory count", CountsHeartMemory, ModelsIn("19, 22, 25")},
    {"flat memory", HasFlatMemory, ModelsIn("21, 27, 28, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44")},
    {"heart memory", HasHeartMemory, ModelsIn("19, 22, 25, 29, 37")},
    {"total erase 42", ErasesWithCommand42, ModelsIn("25, 32, 33, 34, 36, 38, 40, 41, 43, 44")},
    {"step-wise erase 42", ErasesStepwiseWithCommand42, ModelsIn("25, 32, 33, 34, 36, 38, 41, 43, 44")},
    {"prepared command 42", PreparesCommand42, ModelsIn("33, 44")},
    {"start erase 42", StartsWithCommand42Erase, ModelsIn("32, 34, 36, 38, 41, 43")},
    {"whole flash area", ProbesWholeFlashArea, ModelsIn("21, 35, 39")},
    {"start status pause", PausesAfterStartStatus, ModelsIn("13, 19, 22, 25, 32, 33, 34, 36, 38, 40, 41, 43, 44")},
    {"fixed clock", HasFixedClock, ModelsIn("29, 37")},
    {"fixed clock low byte", HasFixedClockLow, ModelsIn("28, 29, 37")},
    {"inner temperature registers", HasInnerTemperatureRegisters, ModelsIn("1, 26, 31")},
    {"registers 145-147 uncompared", LeavesRegisters145Uncompared, ModelsIn("32, 34, 36, 38, 40, 41, 43, 44")},
    {"temperature limit dialog", HasTemperatureLimitDialog,
     ModelsIn("0, 19, 20, 22, 23, 25, 33, 36, 38, 40, 41, 42, 43, 44")},
    {"temperature-depth limit dialog", HasTemperatureDepthLimitDialog,
     ModelsIn("1, 2, 3, 4, 6, 7, 12, 13, 14, 15, 16, 17, 18, 26, 27, 35, 39")},
    {"15-bit temperature", HasFifteenBitTemperature, ModelsIn("27, 35, 39")},
    {"skip invalid measurements", OffersSkipInvalid,
     ModelsIn("12, 19, 21, 22, 25, 27, 33, 35, 36, 39, 40, 42, 43, 44")},
    {"binary zero correction", OffersBinaryZero, ModelsIn("27, 42")},
    {"pitch in tilt", HasPitchInTilt, ModelsIn("14, 16, 35")},
    {"tilt-only units", HasTiltOnlyUnits, ModelsIn("14, 28, 35")},
    {"new-layout magnetic view", HasNewLayoutMagneticView, ModelsIn("15, 16")},
    {"temperature-only panel", ShowsTemperatureOnlyPanel, ModelsIn("0, 14, 16")},
    {"chosen memory size", KeepsChosenMemorySize, ModelsIn("6, 7, 9, 10, 11, 18")},
    {"QBX depth", IsQbxDepthModel, ModelsIn("2, 3, 4, 12, 13")},
    {"interval without seconds", HasNoSecondsInterval, ModelsIn("20, 22, 23, 44")},
    {"heart rate without radio", HasHeartWithoutRadio, ModelsIn("19, 25, 33, 44")},
    {"heart seconds rule", HasHeartSecondsRule, ModelsIn("19, 25, 32, 33, 44")},
    {"memory charge", ChargesMemoryWrites, ModelsIn("29, 37")},
    {"blink on transmit", BlinksOnTransmit, ModelsIn("20, 22")},
    {"cable option", OffersCableOption, ModelsIn("4, 5, 17")},
    {"page choice", OffersPageChoice, ModelsIn("21, 27, 32, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43")},
    {"burst repair", MayRepairBursts, ModelsIn("27, 35, 42")},
    {"sub-type manual", HasSubTypeManual, ModelsIn("5, 37")},
    {"millisecond rows", WritesMilliseconds, ModelsIn("4, 14, 27, 35, 36, 38, 39, 40, 41, 42, 43")},
    {"GMT chart", ChartsInGmt, ModelsIn("21, 32, 34, 35, 36, 38, 39, 40, 41, 43")},
    {"16-bit temperature firmware flag", HasWideTemperatureFirmware, ModelsIn("0")},
    {"16-bit mode firmware flag", HasSixteenBitModeFirmware, ModelsIn("3")},
    {"G2 firmware flag", HasG2Firmware, ModelsIn("19")},
    {"Dremo firmware flag", HasDremoFirmware, ModelsIn("41")},
    {"temperature-depth word sub-type", HasTdWordSubType, ModelsIn("37")},
    {"Tarvik temperature-depth records", HasTarvikTdRecords, ModelsIn("27")},
    {"Zell records on the USB line", HasZellUsbRecords, ModelsIn("42")},
    {"first GT calibration layout", HasFirstGtCalibrationLayout, ModelsIn("1")},
    {"3D-tilt definition", Has3DTiltDefinition, ModelsIn("39")},
    {"swap of X and Z", OffersSwapXZ, ModelsIn("16")},
    {"burst accelerometer switch", HasBurstAccelerometerSwitch, ModelsIn("14")},
    {"pasteurisation variant", HasPasteurisationVariant, ModelsIn("2")},
    {"odd counter values", TakesOddCounterValues, ModelsIn("37")},
    {"acoustic transmitter", HasAcousticTransmitter, ModelsIn("44")},
    {"mounting orientation", HasMountingOrientation, ModelsIn("39")},
    {"inner temperature report", ReportsInnerTemperature, ModelsIn("1, 21")},
    {"settings register 38 kept", KeepsSettingsRegister38, ModelsIn("21, 39")},
    {"accelerometer heart-rate frequencies", HasAccelerometerHeartBlock, ModelsIn("38, 41")},
    {"Quorra one and a half bytes", TakesQuorraHalfBytes, ModelsIn("2, 3, 4, 12, 13, 20")},
    {"own encode flag", KeepsOwnEncodeFlag, ModelsIn("0")},
    {"model firmware flag", HoldsTypeFirmwareFlag, ModelsIn("0, 2, 4, 5")},
};

// Queries that also ask the recorder version: model 1 changes at version 2.
struct VersionCase {
  const char* name;
  // The model comes first and the version second; both are plain ints, so the compiler would not
  // notice them swapped.
  bool (*query)(int, int);
  // Models that answer true at each tested version. Model 1 stays out of this set because the test
  // adds it from version 2 on; listing it here would demand true at versions 0 and 1 as well.
  PerModel<bool> always;
};

// Firmware-gated link facts: each model and the first version that has the fact.
struct FirstVersionCase {
  const char* name;
  bool (*query)(int, int);
  // A pair such as {27, 13} reads as model 27, version 13. A first version of 0 means that the
  // fact holds on any firmware, and a model without a pair must not have the fact at all. The
  // table of older-firmware facts further down uses the same struct but reads the second number
  // the other way round, as the first version that no longer has the fact.
  std::vector<std::pair<int, int>> firstVersions;  // model, first version
};

// One model can change at different versions for different facts, so each fact has a row of its
// own. Model 35, for example, keeps the power-down data in RAM from version 8 but has the newer
// RAM from version 12, while model 27 gets both at version 13.
const FirstVersionCase kFirstVersionCases[] = {
    {"power-down in RAM", KeepsPowerDownInRam, {{21, 0}, {39, 0}, {42, 0}, {27, 13}, {35, 8}}},
    {"sleep status",
     EndsWithSleepStatus,
     {{25, 0},
      {29, 0},
      {32, 0},
      {33, 0},
      {34, 0},
      {36, 0},
      {37, 0},
      {38, 0},
      {40, 0},
      {41, 0},
      {43, 0},
      {44, 0},
      {19, 8},
      {22, 8},
      {3, 17},
      {20, 7}}},
    {"own range checks", HasOwnRangeChecks, {{26, 0}, {28, 0}, {31, 0}, {1, 2}}},
    {"Ti compensated", IsTiCompensated, {{26, 0}, {1, 2}}},
    {"newer Tarvik RAM", HasNewerTarvikRam, {{21, 0}, {39, 0}, {42, 0}, {27, 13}, {35, 12}}},
    {"continuous measurement", OffersContinuousMeasurement, {{25, 8}, {33, 1}, {32, 6}}},
    {"accelerometer switch", OffersAccelerometerSwitch, {{14, 5}}},
    {"pasteurisation TLC", HasPasteurisationTlc, {{2, 21}}},
    {"no accelerometer filter", LacksAccelerometerFilter, {{16, 5}, {17, 0}}},
    {"depth primary and secondary",
     DepthModelOffersPrimarySecondary,
     {{3, 0}, {12, 0}, {13, 0}, {37, 0}, {2, 13}, {4, 7}}},
    {"extended heart layout", HasExtendedHeartLayout, {{33, 0}, {44, 0}, {25, 6}}},
    {"encoded settings", SendsEncodedSettings, {{2, 9}}},
    {"model firmware flag set", TypeFirmwareFlag, {{0, 14}, {2, 14}, {4, 7}, {5, 8}}},
    {"burst column", HasBurstColumn, {{27, 0}, {35, 0}, {39, 0}, {42, 0}, {4, 14}, {12, 15}, {14, 5}}},
    {"secondary burst column", HasSecondaryBurstColumn, {{4, 14}, {12, 15}}},
};

// The two facts are independent although their lists are close: model 28 reads its own records but
// does not skip the temperature step, while 18 and 31 skip the step without reading their own
// records.
const VersionCase kVersionCases[] = {
    {"reads its own records", ReadsOwnRecords,
     ModelsIn("19, 21, 22, 25, 26, 27, 28, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44")},
    {"no temperature step", SkipsTemperatureStep,
     ModelsIn("18, 19, 21, 22, 25, 26, 27, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44")},
};

TEST(ModelFamilies, OnlyTheConductivityRecordersWithASubTypeHaveACtSensorMode) {
  // Model 5 gives mode 3, model 21 gives mode 4, and 0 means that the model has no such mode.
  for (int m = 0; m < int(kLoggerTypeCount); ++m) EXPECT_EQ(CtSensorMode(m), m == 5 ? 3 : m == 21 ? 4 : 0) << m;
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // The rule runs in one direction: a mode other than 0 requires both the CT sub-type trait and
    // an entry in the sub-type table. A model that has a sub-type but mode 0 does not fail here.
    if (CtSensorMode(m) != 0) {
      EXPECT_TRUE(IsCtSubTypeModel(m) && gHasSubType[m]) << m;
    }
  }
  EXPECT_EQ(CtSensorMode(-1), 0);
}

TEST(ModelFamilies, VersionQueriesAgreeForAllModelsAndModelOneFromVersionTwo) {
  // Model 1 is expected to be false at versions 0 and 1 and true at 2 and 30. For the other models
  // the four versions must give one and the same answer, which shows that the version has no
  // influence on them.
  for (const VersionCase& c : kVersionCases) {
    for (int m = 0; m < int(kLoggerTypeCount); ++m)
      for (int version : {0, 1, 2, 30})
        EXPECT_EQ(c.query(m, version), c.always[m] || (m == 1 && version >= 2))
            << c.name << ", model " << m << " v" << version;
    // Version 5 would be enough for model 1, so a false answer here can only come from the model
    // being out of range.
    EXPECT_FALSE(c.query(-1, 5)) << c.name;
    EXPECT_FALSE(c.query(int(kLoggerTypeCount), 5)) << c.name;
  }
}

TEST(ModelFamilies, FirmwareGatedFactsHoldFromTheirFirstVersionOnly) {
  for (const FirstVersionCase& c : kFirstVersionCases) {
    for (int m = 0; m < int(kLoggerTypeCount); ++m) {
      // -1 marks a model without the fact. It cannot be 0, because 0 is a real first version that
      // makes the expectation true for any firmware; with -1 the test first >= 0 fails and the
      // expected answer stays false.
      int first = -1;
      // The search runs through the whole row without stopping, so if a model stood there twice,
      // the later pair would count.
      for (const auto& [model, version] : c.firstVersions)
        if (model == m) first = version;
      // A threshold is pinned to the exact version where both it and its predecessor are in this
      // list, as 12 and 13 are for model 27: false at 12, true at 13. A new threshold calls for
      // the same two neighbours here.
      for (int version : {0, 1, 4, 5, 6, 7, 8, 12, 13, 16, 17, 20, 21, 30})
        EXPECT_EQ(c.query(m, version), first >= 0 && version >= first) << c.name << ", model " << m << " v" << version;
    }
    // Version 30 lies above each threshold in the table, so the false answer is due to the model
    // alone.
    EXPECT_FALSE(c.query(-1, 30)) << c.name;
  }
}

// The firmware that first reports the not-started state; the older ones do not.
TEST(ModelFamilies, TheNotStartedStateIsReportedFromEachModelsFirstVersion) {
  // Only models with a threshold are listed. The loop starts its search from 0, so a model missing
  // here is expected to report the state on any firmware, the opposite of a missing model in the
  // first-version table above. Model 34, for instance, must answer false at 5 and true at 10.
  const std::pair<int, int> kFirst[] = {{34, 10}, {32, 8}, {33, 5},  {25, 11}, {19, 19},
                                        {22, 19}, {3, 22}, {27, 12}, {28, 22}};
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    int first = 0;
    for (const auto& [model, version] : kFirst)
      if (model == m) first = version;
    for (int version : {0, 4, 5, 10, 11, 18, 19, 21, 22, 30})
      EXPECT_EQ(ReportsNotStartedState(m, version), version >= first) << m << " v" << version;
  }
}

// The heart-rate memories with a 64 KiB first bank, by firmware: model 25 only at version 5, the
// older heart recorders above version 10, model 29 below version 3, model 37 always.
TEST(ModelFamilies, TheLongFirstHeartBankFollowsEachModelsFirmware) {
  // The sampled versions include the neighbours of each edge: 4 and 6 around the single version 5
  // of model 25, 10 and 11 for models 19 and 22, and 2 and 3 for model 29. A comparison that is
  // off by one therefore fails at one of them.
  for (int m = 0; m < int(kLoggerTypeCount); ++m)
    for (int version : {0, 2, 3, 4, 5, 6, 10, 11, 30}) {
      const bool expected =
          (m == 25 && version == 5) || ((m == 19 || m == 22) && version > 10) || (m == 29 && version < 3) || m == 37;
      EXPECT_EQ(HasLongFirstHeartBank(m, version), expected) << m << " v" << version;
    }
  // Uses the one version that model 25 accepts, so the refusal depends on the model value and not
  // on the firmware.
  EXPECT_FALSE(HasLongFirstHeartBank(-1, 5));
}

// Firmware-gated facts of the older firmware: each model and the first version without the fact.
const FirstVersionCase kBelowVersionCases[] = {
    {"old heart records", HasOldHeartRecords, {{19, 5}}},
    {"primary measurement required", RequiresPrimaryMeasurement, {{19, 12}}},
    {"interval without seconds", HasNoSecondsFirmware, {{19, 17}, {25, 8}}},
    {"no burst choice 10", LacksBurstChoice10, {{36, 8}}},
    {"Y stored before X", StoresYBeforeX, {{40, 4}}},
    {"old charging firmware", HasOldChargeFirmware, {{35, 26}, {39, 16}}},
    {"first power-down pointer layout", HasFirstPointerLayout, {{27, 13}, {35, 8}}},
};

TEST(ModelFamilies, OlderFirmwareFactsHoldBelowTheirFirstVersionWithoutThemOnly) {
  for (const FirstVersionCase& c : kBelowVersionCases) {
    for (int m = 0; m < int(kLoggerTypeCount); ++m) {
      // A model without a pair keeps 0 here, and since no version is below 0, it must not have the
      // fact at any firmware. With the pair {35, 26} model 35 is expected to be true up to the
      // sampled version 17 and false at 30.
      int without = 0;
      for (const auto& [model, version] : c.firstVersions)
        if (model == m) without = version;
      for (int version : {0, 1, 4, 5, 7, 8, 11, 12, 16, 17, 30})
        EXPECT_EQ(c.query(m, version), version < without) << c.name << ", model " << m << " v" << version;
    }
    // Version 0 is below each listed limit, so only the range check on the model can make these
    // answers false.
    EXPECT_FALSE(c.query(-1, 0)) << c.name;
    EXPECT_FALSE(c.query(int(kLoggerTypeCount), 0)) << c.name;
  }
}

// The conductivity calibration's eleven coefficients and the range line of register 138: the
// Logic CTD always, the Tarvik CTD for the coefficients only, the QBX CTD from version 9 unless
// its old-firmware flag is set.
TEST(ModelFamilies, ConductivityCoefficientsAndRangeLineFollowModelFirmwareAndOldFlag) {
  // Runs from -1 up to and including the table size, so one value beyond either end takes part.
  // Neither is 5, 8 or 21, and so both queries must answer false there.
  for (int m = -1; m <= int(kLoggerTypeCount); ++m)
    for (int version : {0, 8, 9, 30})
      for (bool oldFlag : {false, true}) {
        // Model 5 is the only one for which version and flag matter. At version 9 without the flag
        // it has both the coefficients and the range line; at version 8, or at version 30 with the
        // flag set, it has neither. Model 21 has the coefficients in all combinations but not the
        // range line.
        const bool ctd = m == 5 && version >= 9 && !oldFlag;
        EXPECT_EQ(HasElevenConductivityCoefficients(m, version, oldFlag), ctd || m == 8 || m == 21)
            << m << " v" << version << " flag " << oldFlag;
        EXPECT_EQ(ReportsConductivityRange(m, version, oldFlag), ctd || m == 8)
            << m << " v" << version << " flag " << oldFlag;
      }
}

// Register numbers of a few models: the inner-temperature range bins and the RAM copy of the
// Logic recorders' power-down pointer.
TEST(ModelFamilies, TiRangeAndLogicPointerRegistersOfTheirModelsOnly) {
  for (int m = -1; m <= int(kLoggerTypeCount); ++m) {
    // 38 is the answer for models without a register of their own and also for values outside the
    // table, which the loop includes at both ends. The pointer query falls back to 0 in the same
    // way, so neither result tells whether the model exists.
    EXPECT_EQ(TiRangeRegister(m), m == 21 ? 770 : m == 26 ? 452 : m == 27 ? 830 : 38) << m;
    EXPECT_EQ(LogicPointerRamRegister(m), m == 7 || m == 11 ? 87 : m == 8 ? 120 : 0) << m;
  }
}

// Record layouts that hold for one firmware range or one setting of a single model.
TEST(ModelFamilies, RecordLayoutsOfASingleModelHoldForItsFirmwareAndSettingsOnly) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    for (int version : {0, 1, 2, 4, 5, 30}) {
      // The fact belongs to version 1 exactly, not to versions up to 1: model 1 must answer false
      // at 0 as well as at 2.
      EXPECT_EQ(HasFirstFirmwareTiRecords(m, version), m == 1 && version == 1) << m << " v" << version;
    }
    // Serials 1 and 5 are single exceptions for model 26. The values 4 and 6 beside 5 show that
    // the exception is not a range.
    for (int serial : {1, 4, 5, 6, 900})
      EXPECT_EQ(HasPcorSetBySerial(m, serial), m == 26 && serial != 1 && serial != 5);
    for (bool flag : {false, true})
      for (bool subType : {false, true})
        for (int mode : {0, 1, 2}) {
          // Two unrelated conditions lead to true. Model 0 follows the flag and ignores sub-type
          // and mode, so 6 of the 12 combinations are true. Model 37 ignores the flag and needs
          // the sub-type together with mode 1, which leaves 2 of the 12.
          const bool expected = (m == 0 && flag) || (m == 37 && subType && mode == 1);
          EXPECT_EQ(RecordsTdEquivalent(m, flag, subType, mode), expected)
              << m << " flag " << flag << " sub-type " << subType << " mode " << mode;
        }
  }
  // Version 1 and, on the next line, serial 6 are values that the right model would accept, so the
  // false answers come from the model being out of range.
  EXPECT_FALSE(HasFirstFirmwareTiRecords(int(kLoggerTypeCount), 1));
  EXPECT_FALSE(HasPcorSetBySerial(-1, 6));
}

TEST(ModelFamilies, TheBlockProbeRunsOnEveryFirmwareOrFromFirmwareOne) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // Models in this group probe on any firmware. Those in the set below start at version 1, so
    // version 0 is what tells the two groups apart.
    const bool any = m == 32 || m == 33 || m == 44;
    const bool aboveZero = std::set<int>{21, 35, 36, 38, 39, 41, 42, 43}.contains(m);
    EXPECT_EQ(ProbesBlocks(m, 0), any) << m;
    EXPECT_EQ(ProbesBlocks(m, 1), any || aboveZero) << m;
  }
}

TEST(ModelFamilies, EveryModelButTheRimelAndTheReceiverHasABatteryEstimate) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) EXPECT_EQ(HasBatteryEstimate(m), m != 24 && m != 30) << m;
  // Here the exceptions are the models that answer false. A query that merely excluded 24 and 30
  // would say true for -1 and for the table size, so it has to check the range as well.
  EXPECT_FALSE(HasBatteryEstimate(-1));
  EXPECT_FALSE(HasBatteryEstimate(int(kLoggerTypeCount)));
}

TEST(ModelFamilies, EveryQueryAgreesWithTheDocumentedModelsForAllModels) {
  // The message adds the model's name from the built-in table, so a failure can be matched to the
  // recorder documentation without looking up the number.
  for (const QueryCase& c : kCases)
    for (int m = 0; m < int(kLoggerTypeCount); ++m)
      EXPECT_EQ(c.query(m), c.expected[m]) << c.name << ", model " << m << " (" << kTypeTableDefaults[m].Name << ")";
}

TEST(ModelFamilies, QueriesRefuseValuesOutsideTheModelTable) {
  for (const QueryCase& c : kCases) {
    // -1 and the table size are the closest values outside either end, where a range check that is
    // off by one would show. 255 is the largest value of an unsigned byte.
    EXPECT_FALSE(c.query(-1)) << c.name;
    EXPECT_FALSE(c.query(int(kLoggerTypeCount))) << c.name;
    EXPECT_FALSE(c.query(255)) << c.name;
  }
}

TEST(ModelFamilies, EveryModelHasOneNamedFamilyAndFamilyNamesAreDistinct) {
  std::set<std::string_view> names;
  for (const auto& family : kRecorderFamilies) {
    EXPECT_FALSE(family.Name.empty());
    // insert reports through second whether the name was new, so a repeated family name fails at
    // its second appearance.
    EXPECT_TRUE(names.insert(family.Name).second) << family.Name;
  }
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const TRecorderFamily& family = FamilyOf(TLoggerType(m));
    // A family keeps its models as text, so the number is turned into text and searched for there.
    // This ties the result of FamilyOf to the list that the family itself states; a model moved to
    // another family has to move in both.
    EXPECT_NE(std::string(family.Models).find(std::to_string(m)), std::string::npos) << m;
  }
}

// Traits that the other per-model tables must agree with: a family row that
// contradicts them would send a recorder down the wrong road.
TEST(ModelFamilies, TraitsAgreeWithTheOtherModelTables) {
  // Each check leads from a trait to another table and not back. A model without the trait is not
  // looked at, so the other tables remain free to hold the same value or word for it.
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    if (IsUsbLineModel(m)) {
      EXPECT_TRUE(gCableResetTypes[m]) << "USB recorders reset through the cable, model " << m;
    }
    if (IsUsbLineModel(m)) {
      // All USB line models share the trim value 225. A model added to that family needs this
      // value and the cable reset entry, or the test fails.
      EXPECT_EQ(gClockTrimValues[m], 225) << m;
    }
    if (IsHeartRateModel(m)) {
      // The search is case-sensitive and looks for the words anywhere in the report text, so the
      // text may name further sensors before or after them.
      EXPECT_NE(gTypeReportText[m].find("Heart Rate"), std::string_view::npos) << m;
    }
    if (IsActivityModel(m)) {
      EXPECT_NE(gTypeReportText[m].find("Activity"), std::string_view::npos) << m;
    }
    if (IsConductivityModel(m)) {
      EXPECT_NE(gTypeReportText[m].find("Conductivity"), std::string_view::npos) << m;
    }
  }
}

}  // namespace
}  // namespace velmora
