// The per-model rows of the live measurements, the register layouts, the retrieval and the
// main window against the model sets the recorder documentation names, written out here by
// hand, for every model.
#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "core/model_set.h"
#include "core/online_model_rows.h"
#include "core/register_layout_rows.h"
#include "core/retrieval_model_rows.h"
#include "core/sensor_model_rows.h"
#include "core/shell_model_rows.h"

#include "model_query_cases.h"

namespace velmora {
namespace {

// A row pairs a query with the model numbers for which it must be true; the test's name extends
// that to false for the others. Giving a model one of these properties in the core rows therefore
// needs the same change in the list here.
const test::ModelQueryCase kCases[] = {
    {"switchable compass mode", HasSwitchableCompassMode, ModelsIn("39")},
    {"prepared with its sub-type", IsAlwaysPreparedOnline, ModelsIn("31")},
    {"plain sample command", UsesPlainSampleCommand, ModelsIn("37")},
    {"temperature-only live", MeasuresTemperatureOnlyOnline, ModelsIn("0")},
    {"RAM header block", HasRamHeaderBlock, ModelsIn("28")},
    {"old serial firmware", HasOldSerialFirmware, ModelsIn("0")},
    {"old serial status firmware", HasOldSerialStatusFirmware, ModelsIn("2")},
    {"identity wait", WaitsBeforeIdentity, ModelsIn("13")},
    {"cable reset pulse", WantsCableResetPulse, ModelsIn("5")},
    {"freeze variant", HasFreezeVariant, ModelsIn("0")},
    {"RBN backup", AcceptsRbnBackup, ModelsIn("0")},
    {"16-bit temperature counts", HasSixteenBitTemperatureCounts, ModelsIn("42")},
    {"15-bit counts", HasFifteenBitCounts, ModelsIn("21, 27, 35, 39")},
    {"14-bit angles", HasFourteenBitAngles, ModelsIn("14")},
    {"single large memory", HasSingleLargeMemory, ModelsIn("39")},
    {"file letter V", NamesFilesWithV, ModelsIn("19")},
    {"powered port kept", KeepsPoweredPort, ModelsIn("28")},
    {"test run erases the flash", TestRunErasesFlashOf, ModelsIn("12")},
    {"inner-temperature correction switch", HasInnerTemperatureCorrectionSwitch, ModelsIn("26")},
    {"firmware start delay", TakesFirmwareStartDelay, ModelsIn("0")},
    {"edition manual fallback", FallsBackToEditionManual, ModelsIn("2")},
    {"USB-line conductivity", IsUsbConductivityModel, ModelsIn("21")},
    {"heading correction", HasHeadingCorrection, ModelsIn("39")},
    {"two magnetic axes", HasTwoMagneticAxes, ModelsIn("15")},
    {"volt-ohm files", WritesVoltOhmFiles, ModelsIn("26")},
    {"tilt activity views", ShowsTiltActivity, ModelsIn("14")},
    {"unchecked packet 128", SendsUncheckedPacket128, ModelsIn("23")},
};

TEST(SessionModelRows, EachQueryHoldsForItsModelsOnly) {
  test::ExpectModelQueries(kCases);
}

// Firmware samples chosen around the thresholds used below, such as 4 and 5, 7 and 8, 10 and 11,
// or 18 to 21, with 0 and 255 as extremes. A test for a new threshold needs the values on both
// sides of it in this list.
const int kVersions[] = {0, 1, 4, 5, 6, 7, 8, 10, 11, 12, 18, 19, 20, 21, 22, 30, 255};

// Model 27 loses its settings at firmware 19 and 20, models 39 and 42 below 11.
TEST(SessionModelRows, LiveMeasurementsRestoreTheSettingsOfTheFirmwareThatLosesThem) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m)
    for (int v : kVersions) {
      // None is the default, and the conditions below name different models, so at most one
      // replaces it. Model 27 is a window: 18 and 21 must give None, 19 and 20 EchoedRegisters.
      OnlineSettingsRestore expected = OnlineSettingsRestore::None;
      if (m == 27 && (v == 19 || v == 20)) expected = OnlineSettingsRestore::EchoedRegisters;
      if (m == 42 && v < 11) expected = OnlineSettingsRestore::StatusCommand;
      if (m == 39 && v < 11) expected = OnlineSettingsRestore::CompassNormal;
      EXPECT_EQ(OnlineRestoreOf(m, v), expected) << m << " v" << v;
      // The warning is tied to the restore: it must appear exactly when there are settings to put
      // back.
      EXPECT_EQ(WarnsBeforeOnline(m, v), expected != OnlineSettingsRestore::None) << m << " v" << v;
    }
  // A model number outside the table must fall back to the default instead of indexing with it.
  EXPECT_EQ(OnlineRestoreOf(-1, 0), OnlineSettingsRestore::None);
}

// Model 13 waits for 2 bytes, models 2 and 4 for 4; model 3 takes 4 when it is a G series.
TEST(SessionModelRows, TemperatureSampleRepliesFollowTheModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const TemperatureSampleReply r = TemperatureSampleReplyOf(m);
    const uint8_t bytes = (m == 2 || m == 4) ? 4 : 2;
    EXPECT_EQ(r.bytes, bytes) << m;
    // Waiting and reply size are separate properties. Model 13 waits although its reply has the
    // usual 2 bytes.
    EXPECT_EQ(r.waits, m == 2 || m == 4 || m == 13) << m;
    // Model 3 keeps 2 in the bytes field; the flag alone tells the caller that a G series differs.
    EXPECT_EQ(r.wideForGSeries, m == 3) << m;
  }
}

// The older register images: model 1; 5 and 8; 16; 19 and 25. Models 5, 16 and 19 send the
// older image below firmware 8, 5 and 7.
TEST(SessionModelRows, OlderRegisterLayoutsAndTheFirmwareThatSendsThem) {
  // Register counts of the older images by model. A model absent from the map must have no older
  // layout, which counts as 0 registers.
  const std::map<int, uint16_t> kOldCounts = {{1, 397}, {5, 475}, {8, 475}, {16, 575}, {19, 200}, {25, 200}};
  // First firmware that sends the full image. Models 1, 8 and 25 have an older layout but are
  // missing here, so SendsOldRegisterImage must be false for them at each sampled version.
  const std::map<int, int> kFullFrom = {{5, 8}, {16, 5}, {19, 7}};
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const auto old = kOldCounts.find(m);
    EXPECT_EQ(OldRegisterCount(OldRegisterLayoutOf(m)), old == kOldCounts.end() ? 0 : old->second) << m;
    const auto full = kFullFrom.find(m);
    // The end check stands first because the iterator may not be dereferenced for a model outside
    // the map. Model 5, for example, gives true at firmware 7 and false at 8.
    for (int v : kVersions)
      EXPECT_EQ(SendsOldRegisterImage(m, v), full != kFullFrom.end() && v < full->second) << m << " v" << v;
  }
  EXPECT_EQ(OldRegisterLayoutOf(-1), OldRegisterLayout::None);
  // The number just past the last model is tried with firmware 0, which lies below the thresholds,
  // so the model number has to be what turns it down.
  EXPECT_FALSE(SendsOldRegisterImage(int(kLoggerTypeCount), 0));
}

// Model 0 below firmware 11 has its port closed for the conversion.
TEST(SessionModelRows, OnlyTheEarlyZellFirmwareDropsTheLinkForTheConversion) {
  // Firmware 10 of model 0 is the last sample that drops the link; 11 and later keep it, as do the
  // other models.
  for (int m = 0; m < int(kLoggerTypeCount); ++m)
    for (int v : kVersions) EXPECT_EQ(DropsLinkForConversion(m, v), m == 0 && v < 11) << m << " v" << v;
  EXPECT_FALSE(DropsLinkForConversion(-1, 0));
}

// Model 27 firmware 19 and 20: repair 1; model 42 below 11: 2; model 35 below 21: 3; else 100.
TEST(SessionModelRows, BurstRepairKindsFollowModelAndFirmware) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m)
    for (int v : kVersions) {
      // 100 is the result when no repair applies. Model 35 gives 3 at firmware 20 and 100 at 21;
      // model 27 gives 100 on either side of its two versions.
      int expected = 100;
      if (m == 27 && (v == 19 || v == 20)) expected = 1;
      if (m == 42 && v < 11) expected = 2;
      if (m == 35 && v < 21) expected = 3;
      EXPECT_EQ(BurstRepairKindOf(m, v), expected) << m << " v" << v;
    }
  EXPECT_EQ(BurstRepairKindOf(-1, 0), 100);
}

// Models 25, 27 and 34 use the feature blocks above firmware 6, 8 and 4.
TEST(SessionModelRows, FeatureBlocksOfTheModelsOutsideTheProbeRowsFollowTheirFirmware) {
  // The map holds the first firmware that uses the blocks, one above the numbers in the comment.
  // For model 27 the samples 8 and 10 must give false and true.
  const std::map<int, int> kFirst = {{25, 7}, {27, 9}, {34, 5}};
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const auto first = kFirst.find(m);
    for (int v : kVersions)
      EXPECT_EQ(UsesFeatureBlocksFrom(m, v), first != kFirst.end() && v >= first->second) << m << " v" << v;
  }
  // Firmware 30 is above the three thresholds, so a false result can come only from the invalid
  // model number.
  EXPECT_FALSE(UsesFeatureBlocksFrom(-1, 30));
}

// The report's sensor pressure ranges: 1; 2 and 12; 3; 5 and 8; 13; the Tarvik 21, 27, 35, 39.
TEST(SessionModelRows, SensorPressureSetsPerModel) {
  // Models that share a set have a row of their own here; those left out must report Other.
  const std::map<int, SensorPressureSet> kSets = {
      {1, SensorPressureSet::Gt},      {2, SensorPressureSet::Vessa},   {12, SensorPressureSet::Vessa},
      {3, SensorPressureSet::Wisk},    {5, SensorPressureSet::Ctd},     {8, SensorPressureSet::Ctd},
      {13, SensorPressureSet::Tisk},   {21, SensorPressureSet::Tarvik}, {27, SensorPressureSet::Tarvik},
      {35, SensorPressureSet::Tarvik}, {39, SensorPressureSet::Tarvik}};
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const auto set = kSets.find(m);
    EXPECT_EQ(SensorPressureSetOf(m), set == kSets.end() ? SensorPressureSet::Other : set->second) << m;
  }
  EXPECT_EQ(SensorPressureSetOf(-1), SensorPressureSet::Other);
}

// The two-axis view's caption and the manuals named per model.
TEST(SessionModelRows, CaptionsAndManualsNamedPerModel) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // The default caption also serves models without a two-axis view of their own, and -1 further
    // down.
    std::string_view caption = "Compass-U,V";
    // Both ampersands belong to the expected string: a Windows caption shows a doubled one as a
    // single character.
    if (m == 9 || m == 11) caption = "Pitch && Roll";
    if (m == 10) caption = "Compass-X,Y";
    if (m == 16 || m == 17) caption = "Compass-U,V,W";
    if (m == 39) caption = "Compass";
    EXPECT_EQ(TwoAxisCaptionOf(m), caption) << m;
    // The first query gives a stem ending in a hyphen, the second a complete file name. Model 37
    // has both, model 2 just the stem and model 5 just the file; an empty string means there is
    // none.
    EXPECT_EQ(FennickManualStem(m), m == 2 ? "QBX_Vessa-" : m == 37 ? "QBX_Dremo-" : "") << m;
    EXPECT_EQ(SubTypeManualFile(m), m == 5 ? "QBX_CT.pdf" : m == 37 ? "QBX_Dremo-T.pdf" : "") << m;
  }
  EXPECT_EQ(TwoAxisCaptionOf(-1), "Compass-U,V");
  EXPECT_EQ(FennickManualStem(int(kLoggerTypeCount)), "");
  EXPECT_EQ(SubTypeManualFile(-1), "");
}

}  // namespace
}  // namespace velmora
