// The heart-rate recorders from the main window, offscreen, against the simulated recorder: a
// reconversion converts (and filters) heart rates and quality indexes into the data files with
// the quality list and the ECG buffer beside them, and Recorder > Online Continuous Heart
// Measurements lets the recorder collect, then retrieves what it counted from the first packet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calibration/sensor_definitions.h"
#include "core/event_log.h"
#include "core/format_settings.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "file_lines.h"
#include "link/continuous_heart.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "qt_app.h"
#include "shell/main_form.h"
#include "shell/ui/main_window.h"
#include "shell/ui/retrieve_options_form.h"
#include "shell/ui/settings_gui.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A normal record: the temperature count, and the heart rate with its QI in the heart word.
std::vector<uint8_t> HeartRecord(int count, int heartRate, int qi) {
  const int word = heartRate | (qi << 10);
  return {uint8_t(count & 0xFF), uint8_t(word & 0xFF), uint8_t((count >> 8) | ((word >> 8) << 4))};
}

class HeartRecorderTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // The Velmora edition's list of models lacks the heart-rate recorders; the program here is
  // started with a list that holds them, as a build for that line would be.
  void SetUp() override { SetUpWindow(Asked::Text, {QbxWiskRfHrtNr, QbxUlvoHrtNr}); }
  void TearDown() override { TearDownWindow(); }

  uint16_t ecgHz = 0;  // the recorder's ECG sampling frequency setting (0: left as the image has it)

  // The recorder `r` holding `memory`; the RAM tells the connection how much of it is used.
  void StartRecorder(const test::RecorderSetup& r, std::vector<uint8_t> memory, int64_t usedBytes,
                     uint32_t continuousBytes = 0) {
    RegisterImage rid = test::RidFor(r);
    test::PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    if (ecgHz != 0) rid.setWordAt(HasHeartFilterAt140(r.type) ? 141 : 201, ecgHz);
    const TRec& row = gTypeTable[r.type];
    test::SealSettings(rid, r);
    std::vector<uint8_t> ram(row.MaxRam + 1, 0);
    const int64_t address = usedBytes + 1 + row.MaxInd;  // bank 0 counts from the end of the registers
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    sim::SimModel model = test::SimModelOf(r, rid, {ram.begin() + 1, ram.end()});
    StartSimRecorder(r.type, std::move(model));
    if (continuousBytes > 0) recorder->SetContinuousHeart(continuousBytes);
    PlugRecorder();
    if (!memory.empty()) FillRecorderMemory(r, std::move(memory));
  }

  void Connect() {
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    asked.clear();
  }

  std::string Said() const {
    std::string said;
    for (const std::string& a : asked) said += a + "\n";
    for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
    return said;
  }

  // What the program offers of continuous measurement once the recorder `r` is connected: the
  // Recorder menu's item, and the definition's continuous keys in the type INI that
  // Settings > Options writes. Disconnects again.
  struct ContinuousOffer {
    bool menuItem = false;
    bool iniKeys = false;
  };
  ContinuousOffer ContinuousOfferFor(const test::RecorderSetup& r) {
    StartRecorder(r, {}, 0);
    Connect();
    ContinuousOffer offer;
    emit window->menu(MenuId::Recorder)->aboutToShow();  // the user opens the Recorder menu
    const QAction* item = window->action(MenuId::RecorderOnlineHeart);
    offer.menuItem = item->isVisible();
    EXPECT_TRUE(!offer.menuItem || item->isEnabled()) << "offered on line";
    const fs::path typeIni = window->mainForm()->TypeIniFileName;
    fs::remove(typeIni);
    test::WhenShown<TSettingsGUI>(
        [](TSettingsGUI& form) { form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
    window->action(MenuId::SettingsOptions)->trigger();
    offer.iniKeys = platform::IniFile(typeIni).ValueExists("MI", "ContinuousMeasurement_1");
    window->action(MenuId::RecorderDisconnect)->trigger();
    return offer;
  }

  static std::vector<uint8_t> StoredRaw(const fs::path& dad) {
    std::ifstream in(dad);
    std::vector<uint8_t> stored;  // one decimal value a line
    for (int value; in >> value;) stored.push_back(uint8_t(value));
    return stored;
  }
};

TEST_F(HeartRecorderTest, AReconversionFiltersHeartRatesAsTheDefinitionSaysWithTheQualityListAndEcgBufferBeside) {
  const test::RecorderSetup r{.type = QbxWiskRfHrtNr, .firmware = 10, .serial = 221, .pssm = 2};
  ecgHz = 100;
  StartRecorder(r, {}, 0);
  Connect();
  // The raw data an earlier retrieval left.
  {
    fs::create_directories(SequenceFile(".DAD").parent_path());
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (const auto& rec : {HeartRecord(1500, 61, 0), HeartRecord(1510, 72, 1), HeartRecord(1520, 1023, 3)})
      for (uint8_t v : rec) dad << int(v) << "\r\n";
  }
  // The heart-rate definition removes QI 3 from a reconversion, as its dialog leaves it.
  HeartRateSettings& filter = SensorDefinitionSettings().heartRate;
  const HeartRateSettings before = filter;
  filter = {.qiOn = true, .qiDef = 0, .andOrLimits = 0, .outBox = 1};
  window->mainForm()->gConversionChoices.gHRQIon = true;
  window->action(MenuId::FileReconvertCurrent)->trigger();
  filter = before;

  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"1500\t61", "1510\t1096", "1520\t4095"})) << Said();
  const std::vector<std::string> dat = Values(SequenceFile(".DAT"));
  ASSERT_EQ(dat.size(), 3u) << ::testing::PrintToString(dat);
  // Temperature, heart rate and QI; the heart word 0xFFF (1023 bpm, QI 3) is removed by the
  // filter and kept in the raw counts.
  EXPECT_EQ(dat[0].substr(dat[0].find('\t') + 1), "61\t0");
  EXPECT_EQ(dat[1].substr(dat[1].find('\t') + 1), "72\t1");
  EXPECT_EQ(dat[2].substr(dat[2].find('\t') + 1), "____\t____");
  // The quality list and the ECG buffer are named after the converted file.
  EXPECT_EQ(test::FileLines(SequenceFile(".RQI")), (std::vector<std::string>{"Rnr\tHR\tQI", std::string(33, '-')}));
  const std::vector<std::string> hat = test::FileLines(SequenceFile(".HAT"));
  ASSERT_FALSE(hat.empty());
  EXPECT_EQ(hat[1], "#1\tRecorder:\t" + ProgramSession().gSequenceNrText + CurrentLogger().RecorderName);
  EXPECT_EQ(hat[9], "#9\tChannel 1:\tBin ECG\tBin ECG\t0\t1");
  // Both data sets tell a reader the burst's length in time and its frequency: 600 samples at
  // 100 Hz last 6000 ms.
  for (const char* ext : {".DAT", ".DAB"}) {
    const std::vector<std::string> lines = test::FileLines(SequenceFile(ext));
    const auto data =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("#D\t"); });
    ASSERT_TRUE(data != lines.end() && data - lines.begin() >= 2) << ext;
    EXPECT_EQ(*(data - 2), "#35\tMS interval\t6000") << ext;
    EXPECT_EQ(*(data - 1), "#36\tFrequency Hz\t100") << ext;
  }
}

// The program started in production mode (the registry's mode value), as the continuous heart
// measurement and the diagnostic list need it.
class HeartRecorderProductionTest : public HeartRecorderTest {
 protected:
  void SetUp() override {
    registry.WriteInteger("Mode", "M", kProductionModeValue);
    SetProgramEventLog(std::make_unique<EventLog>(EventLog::ProgramSetup("Velmora", FormatSettings::FromUserLocale())));
    HeartRecorderTest::SetUp();
  }
  void TearDown() override {
    HeartRecorderTest::TearDown();
    SetProgramEventLog(nullptr);
    SetProgramProductionMode(false);
  }
};

// Continuous measurement is a production feature of model 33 from firmware 1 and before firmware
// 31: the Recorder menu offers its item and the type INI keeps its keys exactly then.
TEST_F(HeartRecorderProductionTest, ContinuousMeasurementIsOfferedForTheFirmwareThatHasIt) {
  const struct {
    uint8_t firmware;
    ContinuousOffer offer;
  } cases[] = {{30, {true, true}}, {31, {false, false}}, {1, {true, true}}};
  uint16_t serial = 340;
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.firmware));
    const ContinuousOffer offer =
        ContinuousOfferFor({.type = QbxUlvoHrtNr, .firmware = c.firmware, .serial = ++serial, .pssm = 2});
    EXPECT_EQ(offer.menuItem, c.offer.menuItem) << Said();
    EXPECT_EQ(offer.iniKeys, c.offer.iniKeys);
  }
}

TEST_F(HeartRecorderTest, ContinuousMeasurementIsNotOfferedOutsideProduction) {
  const ContinuousOffer offer = ContinuousOfferFor({.type = QbxUlvoHrtNr, .firmware = 30, .serial = 350, .pssm = 2});
  EXPECT_FALSE(offer.menuItem) << Said();
  EXPECT_FALSE(offer.iniKeys);
}

TEST_F(HeartRecorderProductionTest, OnlineContinuousHeartMeasurementsCollectsThenRetrievesWhatTheRecorderCounted) {
  const test::RecorderSetup r{.type = QbxUlvoHrtNr, .firmware = 30, .serial = 331, .pssm = 2};
  std::vector<uint8_t> memory;
  for (const auto& rec :
       {HeartRecord(1500, 61, 0), HeartRecord(1600, 65, 0), HeartRecord(1700, 70, 2), HeartRecord(1800, 80, 0)})
    memory.insert(memory.end(), rec.begin(), rec.end());
  StartRecorder(r, memory, 0, uint32_t(memory.size()));
  Connect();
  // The menu item is there for the recorders that measure continuously, on line.
  window->RefreshMenus();
  QAction* item = window->action(MenuId::RecorderOnlineHeart);
  ASSERT_TRUE(item->isVisible() && item->isEnabled());

  std::vector<int> waits;
  bool ended = false;
  window->continuousHeartWait = [&](int ms) {
    waits.push_back(ms);
    ended = recorder->EndContinuousHeartCollection();  // the recorder's collection time is over
  };
  recorder->ClearLog();
  item->trigger();
  EXPECT_EQ(waits, std::vector<int>{kContinuousHeartCollectMs});
  EXPECT_EQ(kContinuousHeartCollectMs, 22000);
  EXPECT_TRUE(ended) << "the byte 22 started the collection";
  // Command 41 took the one data byte 0, then command 43 and the byte 22 followed.
  const std::vector<sim::SimDataWrite> writes = recorder->DataWrites(1);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.front().command, 41);
  EXPECT_EQ(writes.front().data, std::vector<uint8_t>{0});
  const std::vector<uint8_t> received = recorder->ReceivedBytes();
  const auto at43 = std::find(received.begin(), received.end(), uint8_t(43));
  ASSERT_NE(at43, received.end());
  EXPECT_NE(std::find(at43, received.end(), uint8_t(22)), received.end());

  EXPECT_EQ(ProgramSession().gLastUplNrByte, int32_t(memory.size())) << "the three-byte count, low byte first";
  ASSERT_TRUE(ProgramSession().gDataRetrieved) << Said();
  EXPECT_EQ(StoredRaw(SequenceFile(".DAD")), memory) << "the whole collection, from the first packet";
  EXPECT_EQ(Values(SequenceFile(".DAB")).size(), 4u) << Said();
}

// The user chose a count of their own in Settings > Retrieve Data for the recorder found asleep
// with its 12 bytes. The continuous measurement reads the 12 bytes the recorder counted for its
// collection, so its retrieval report tells the recorder's definition and the 12 bytes asked.
TEST_F(HeartRecorderProductionTest, TheContinuousRetrievalIsReportedAsTheRecordersDefinition) {
  const test::RecorderSetup r{.type = QbxUlvoHrtNr, .firmware = 30, .serial = 333, .pssm = 2};
  std::vector<uint8_t> memory;
  for (const auto& rec :
       {HeartRecord(1500, 61, 0), HeartRecord(1600, 65, 0), HeartRecord(1700, 70, 2), HeartRecord(1800, 80, 0)})
    memory.insert(memory.end(), rec.begin(), rec.end());
  StartRecorder(r, memory, int64_t(memory.size()), uint32_t(memory.size()));
  Connect();
  ASSERT_TRUE(ProgramSession().gConnFlag36) << "the recorder holds data";
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer] {
    TUplDefForm* form = TUplDefForm::Existing();
    if (!form || !form->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    form->UserRBtn->click();
    form->UND->setValue(6);
    form->OKBtn->click();
  });
  timer->start(1);
  window->action(MenuId::SettingsRetrieve)->trigger();
  ASSERT_TRUE(ProgramSession().gRetrieveByUserDefinition) << Said();

  window->continuousHeartWait = [&](int) { recorder->EndContinuousHeartCollection(); };
  window->RefreshMenus();
  window->action(MenuId::RecorderOnlineHeart)->trigger();
  ASSERT_TRUE(ProgramSession().gDataRetrieved) << Said();
  const std::vector<std::string> lines = test::FileLines(SequenceFile(".MIT"));
  EXPECT_THAT(lines, ::testing::IsSupersetOf({std::string("\tRetrieved according to    : Recorder definition"),
                                              std::string("\t\tRequested bytes  : 12")}));
}

TEST_F(HeartRecorderProductionTest, ARecorderThatGarblesTheStartCommandEndsTheActionWithoutARetrieval) {
  const test::RecorderSetup r{.type = QbxUlvoHrtNr, .firmware = 30, .serial = 332, .pssm = 2};
  StartRecorder(r, HeartRecord(1500, 61, 0), 0, 3);
  Connect();
  window->RefreshMenus();
  recorder->faults.corruptEchoOf = 41;
  int waits = 0;
  window->continuousHeartWait = [&](int) { ++waits; };
  const std::size_t boxesBefore = boxes->Presented().size();
  window->action(MenuId::RecorderOnlineHeart)->trigger();
  EXPECT_EQ(waits, 0);
  EXPECT_FALSE(fs::exists(SequenceFile(".DAD")));
  EXPECT_EQ(boxes->Presented().size(), boxesBefore) << "a failing step ends the action silently";
}

// The program started in production mode (the registry's mode value) keeps the diagnostic
// list beside its event log: a conversion of a heart-rate recorder notes there the ECG buffer
// and the quality list it prepares, with the recorder they are for.
TEST_F(HeartRecorderProductionTest, AConversionListsTheHeartFilesItPreparesForTheRecorder) {
  ASSERT_TRUE(ProgramSession().gProductionMode);
  const test::RecorderSetup r{.type = QbxWiskRfHrtNr, .firmware = 10, .serial = 223, .pssm = 2};
  StartRecorder(r, {}, 0);
  Connect();
  {
    fs::create_directories(SequenceFile(".DAD").parent_path());
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (uint8_t v : HeartRecord(1500, 61, 0)) dad << int(v) << "\r\n";
  }
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(fs::exists(SequenceFile(".HAT"))) << Said();

  const std::vector<std::string> list = test::FileLines(platform::DataRoot() / "log" / "debug.xls");
  const std::string name = CurrentLogger().RecorderName;
  std::vector<std::string> noted;  // each line after its time stamp and tab
  for (const std::string& line : list) noted.push_back(line.substr(line.find("]\t") + 2));
  // Every output is noted once, the heart files among them.
  EXPECT_THAT(noted, ::testing::IsSupersetOf({"Conv.SetupDataFiles\t" + SequenceFile(".HAT").string() + "\t" + name,
                                              "Conv.SetupDataFiles\t" + SequenceFile(".RQI").string() + "\t" + name}));
  EXPECT_EQ(std::set<std::string>(noted.begin(), noted.end()).size(), noted.size());
}

}  // namespace
}  // namespace velmora
