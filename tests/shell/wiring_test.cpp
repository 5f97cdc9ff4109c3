// The main road as a user walks it: the type chosen as the type dialog chooses it,
// then Recorder > Connect against a simulated recorder that hears only its own rate.
#include <gtest/gtest.h>

#include <QAction>

#include "posted_events.h"
#include "calibration/ui/reconversion_form.h"
#include "link/clock_files.h"
#include "modal_answer.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/program_reset.h"
#include "core/startup.h"
#include "link/connect_fixture.h"
#include "link/start_erase.h"
#include "link/usb_link_choice.h"
#include "main_window_fixture.h"
#include "data/ui/tabular_forms.h"
#include "shell/main_window_texts.h"
#include "shell/production_log.h"
#include "conversion/golden_job.h"
#include "core/utc.h"
#include "conversion/conversion_job.h"
#include "core/conversion_checks.h"
#include "core/register_decoding.h"
#include "core/register_image.h"
#include "shell/conversion_job_builders.h"
#include "core/date_time.h"
#include "core/measurement_definition.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "platform/ini_file.h"
#include "setup/start_sequence.h"

#include <fstream>
#include <sstream>

namespace velmora {
namespace {

class WiringTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The recorder `r` on its pseudo-terminal, named as the port the way the port dialog does.
  void PlugInRecorder(const test::RecorderSetup& r) {
    sim::SimModel model = test::SimModelOf(r, test::RidFor(r), test::RamFor(r));
    recorder = std::make_unique<sim::SimRecorder>(std::move(model));
    PlugRecorder();
  }

  // A Vessa holding thirty records, connected from the Recorder menu; retrieval is left to the
  // test. Returns the recorder's setup.
  test::RecorderSetup ConnectVessaHoldingThirtyRecords() {
    const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
    std::vector<uint8_t> memory;
    for (int i = 0; i < 30; ++i) memory.insert(memory.end(), {100, 200, 0x11});
    std::vector<uint8_t> ram(gTypeTable[setup.type].MaxRam + 1, 0);
    const int64_t address = int64_t(memory.size()) + 1 + gTypeTable[setup.type].MaxInd;
    ram[49] = uint8_t(address >> 8), ram[50] = uint8_t(address & 0xFF);
    // Register 2 holds the model's type code, as a real recorder's does.
    RegisterImage rid = test::RidFor(setup);
    rid[2] = gTypeCodesNew[setup.type];
    test::SealSettings(rid, setup);
    window->TakeChosenRecorderType(setup.type);
    recorder = std::make_unique<sim::SimRecorder>(test::SimModelOf(setup, rid, {ram.begin() + 1, ram.end()}));
    PlugRecorder();
    FillRecorderMemory(setup, memory);
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->onRetrieveAfterConnect = [] {};
    window->action(MenuId::RecorderConnect)->trigger();
    return setup;
  }
};

// Every serial model of this build connects at the first attempt, at its own rate.
TEST_F(WiringTest, EveryModelChosenInTheTypeDialogConnectsAtItsOwnRate) {
  int serialModels = 0;
  for (TLoggerType type : VelmoraValidLoggerTypes()) {
    if (IsUsbLineModel(type)) continue;
    ++serialModels;
    SCOPED_TRACE(std::string(gTypeTable[type].Name));
    // A rate the earlier model left must not survive the choice.
    link.settings.gBaudRate = 1200;
    window->TakeChosenRecorderType(type);
    const uint32_t rate = uint32_t(gTypeTable[type].Baud);
    EXPECT_EQ(link.settings.gBaudRate, rate);

    const test::RecorderSetup setup{.type = type, .firmware = gLatestFwVersion[type], .serial = 1234, .pssm = 2};
    PlugInRecorder(setup);
    ASSERT_EQ(recorder->Model().baud, rate) << "the simulated recorder is strict about its rate";
    window->action(MenuId::RecorderConnect)->trigger();

    EXPECT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    const QStringList lines = window->connectLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "Connecting to recorder 1\tOK");
    EXPECT_EQ(recorder->BytesAtWrongRate(), 0) << "no attempt at another rate";
    EXPECT_EQ(CurrentLogger().TypeNr(), type);

    window->action(MenuId::RecorderDisconnect)->trigger();
    link.CloseComPort();
    ProgramSession().gConnected = false;
    recorder.reset();
    asked.clear();
  }
  EXPECT_GT(serialModels, 10);
}

TEST_F(WiringTest, TheTypeChoiceSetsTheChecksAndForgetsTheEarlierModelsChoices) {
  ProgramSession().gCrcTestOnRid = false;
  ProgramSession().gCompareRidInSnms = false;
  ProgramSession().gFlashErasePostTest = false;
  ProgramSession().gNoDataPending = true;
  link.settings.gCheckDataEchoSnms = false;
  link.settings.gCheckDataEchoUpdate = false;
  TMainForm& form = *window->mainForm();
  form.recorderIni.gOorUor = 2;
  form.oorSettings.gOorDvMode = kOorLastGood;
  ProgramSession().gUserNrData = 17;

  window->TakeChosenRecorderType(QBXCTDNr);
  EXPECT_TRUE(ProgramSession().gCrcTestOnRid);
  EXPECT_TRUE(ProgramSession().gCompareRidInSnms);
  EXPECT_TRUE(ProgramSession().gFlashErasePostTest);
  EXPECT_FALSE(ProgramSession().gNoDataPending);
  EXPECT_TRUE(link.settings.gCheckDataEchoSnms);
  EXPECT_TRUE(link.settings.gCheckDataEchoUpdate);
  EXPECT_EQ(form.recorderIni.gOorUor, 0);
  EXPECT_EQ(form.oorSettings.gOorDvMode, kOorCountOnly);
  EXPECT_EQ(ProgramSession().gUserNrData, gTypeTable[QBXCTDNr].MaxData);
  EXPECT_EQ(link.settings.gBaudRate, uint32_t(gTypeTable[QBXCTDNr].Baud));
}

TEST_F(WiringTest, TheStatusBarNamesThePortByItsDevicePath) {
  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  window->TakeChosenRecorderType(setup.type);
  PlugInRecorder(setup);
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_EQ(window->PanelText(kPanelConnection).toStdString(), recorder->DevicePath());
  EXPECT_EQ(PortPanelName("1"), "/dev/ttyS0");
  EXPECT_EQ(PortPanelName("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

TEST_F(WiringTest, TheMeasuredProgrammingDelayGoesIntoTheTypeIniAndComesBackAsTheExtraDelay) {
  TMainForm& form = *window->mainForm();
  {
    platform::IniFile ini(form.TypeIniFileName);
    ini.WriteInteger("Communication", "NmsMeasDD", 3400);
    ini.UpdateFile();
  }
  ProgramSession().NmsExtraDelay = 10;
  form.ReadTypeIniFile(false);
  EXPECT_EQ(ProgramSession().NmsExtraDelay, 3) << "the next start's extra delay in seconds";
  form.WriteTypeIniFile();
  EXPECT_EQ(platform::IniFile(form.TypeIniFileName).ReadInteger("Communication", "NmsMeasDD", 0), 3400)
      << "kept when the type INI is written again";
}

TEST_F(WiringTest, AConnectedRecorderWithNewDataSetsTheReconversionStartAndNewData) {
  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0};
  window->TakeChosenRecorderType(setup.type);
  PlugInRecorder(setup);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->onRetrieveAfterConnect = [] {};
  window->session().gReconStartDate = window->session().gReconStartTime = 0;
  window->session().gConvNewData = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  ASSERT_TRUE(ProgramSession().gConnFlag36) << "the recorder holds data not yet retrieved";
  // The recorder was initiated on 12 Dec 2026 at 08:30 and starts without delay.
  EXPECT_EQ(window->session().gReconStartDate, EncodeDate(2026, 12, 12));
  EXPECT_NEAR(window->session().gReconStartTime, EncodeTime(8, 30, 0, 0), 1e-9);
  EXPECT_TRUE(window->session().gConvNewData);
}

TEST_F(WiringTest, TheRetrievalConversionTakesWhatTheConnectionSettled) {
  window->TakeChosenRecorderType(TarvikZellNr);
  ProgramSession().gRidImage[1] = 16;  // the freeze variant
  window->session().gOorCorrClamp = true;  // both calibration ranges came from the register image
  window->session().gOorCorrPrevious = false;
  ConversionJob job = BuildRetrievalConversionJob(dir / "T1.DAT", {}, window->settings());
  EXPECT_TRUE(job.recorder.tarvikZellFreeze);
  EXPECT_TRUE(job.gOorCorrClamp);
  EXPECT_FALSE(job.gOorCorrPrevious);
  EXPECT_EQ(job.settings.gTlcCoefficient, window->settings().sensorOptions.gTlcCoefficient)
      << "one coefficient for settings and conversion";
  EXPECT_EQ(job.settings.gTlcCoefficient, 0.0023L);
  ProgramSession().gRidImage[1] = 1;
  EXPECT_FALSE(BuildRetrievalConversionJob(dir / "T1.DAT", {}, window->settings()).recorder.tarvikZellFreeze);
  window->session().gOorCorrClamp = false;
}

// The rows of the 30 records, worked by hand from the calibration of the recorder:
//   temperature  T = 40 - 0.01 * 4000 = 0 C (a retrieval converts the count as it is, only counting it);
//   the pressure sensor was calibrated at temperature count 2000: 40 - 0.01 * 2000 = 20 C;
//   corrected pressure count 1000 + 0.1 * (20 - 0) + 0.01 * (20^2 - 0^2) = 1006;
//   pressure -1 + 0.005 * 1006 = 4.03 bar; sea-water depth 4.03 * 10.197162129779283 * 0.9746588693957114
//   = 40.0532 m.
// Shown with two decimals and the decimal comma of the data format.
void ExpectDataRows(const std::string& dat) {
  std::istringstream in(dat);
  std::string line;
  while (std::getline(in, line) && !line.starts_with("#D\t")) {}
  int rows = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++rows;
    SCOPED_TRACE(line);
    EXPECT_TRUE(line.starts_with(std::to_string(rows) + "\t"));
    EXPECT_TRUE(line.ends_with("\t0,00\t40,05"));
  }
  EXPECT_EQ(rows, 30);
}

// A Vessa whose calibration ranges (temperature 500..3500, pressure 200..3000) are in its
// register image, holding 30 records of temperature count 4000 and pressure count 1000.
TEST_F(WiringTest, ARetrievalOfCountsOutsideTheCalibrationRangesTestsThemWithTheRecordersLimits) {
  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  std::vector<uint8_t> memory;
  for (int i = 0; i < 30; ++i) memory.insert(memory.end(), {4000 & 255, 1000 & 255, (4000 >> 8) | ((1000 >> 8) << 4)});
  std::vector<uint8_t> ram(gTypeTable[setup.type].MaxRam + 1, 0);
  const int64_t address = int64_t(memory.size()) + 1 + gTypeTable[setup.type].MaxInd;
  ram[49] = uint8_t(address >> 8), ram[50] = uint8_t(address & 0xFF);
  window->TakeChosenRecorderType(setup.type);
  recorder =
      std::make_unique<sim::SimRecorder>(test::SimModelOf(setup, test::RidFor(setup), {ram.begin() + 1, ram.end()}));
  PlugRecorder();
  FillRecorderMemory(setup, memory);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->onRetrieveAfterConnect = [] {};
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  window->mainForm()->recorderIni.gOorShow = true;  // "show the out-of-range results", as the dialog sets it
  window->retrievalOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0}); };
  window->action(MenuId::RecorderRetrieve)->trigger();

  const std::filesystem::path data = window->mainForm()->DataFileName;
  ExpectDataRows(test::ReadFile(std::filesystem::path(data).replace_extension(".DAT")));
  const std::string oor = test::ReadFile(std::filesystem::path(data).replace_extension(".OOR"));
  EXPECT_NE(oor.find("\tDV OOR detection method: RID values\r\n"), std::string::npos) << oor.substr(0, 600);
  EXPECT_NE(oor.find("\tTemp\t4000\tDV-max  \t\r\n"), std::string::npos) << oor.substr(0, 900);
  const std::string cit = test::ReadFile(std::filesystem::path(data).replace_extension(".CIT"));
  EXPECT_NE(cit.find("\tRID: Temperature Calibration limits:  500 - 3500\r\n"), std::string::npos);
  EXPECT_NE(cit.find("\tRID: Pressure Calibration limits:  200 - 3000\r\n"), std::string::npos);
  EXPECT_NE(cit.find("\tDV OOR detection method: RID values\r\n"), std::string::npos);

  // The warning at the end of the retrieval tells the conversion's counts.
  bool warned = false;
  for (const auto& box : boxes->Presented())
    if (box.text.find("There are ") == 0 &&
        box.text.find(" measurements outside calibration range") != std::string::npos)
      warned = true;
  EXPECT_TRUE(warned);
  EXPECT_GE(ProgramSession().gOorCountDV, 30) << "every temperature count is above the recorder's range";
}

TEST_F(WiringTest, TheF9LogOfTheModelCurrentAtTheClickOpensFromTheProductionMenu) {
  ProgramSession().gProductionMode = true;
  window->RefreshMenus();
  window->TakeChosenRecorderType(QBXCTDNr);
  const std::filesystem::path log = ProductionLogPath(window->mainForm()->Dir, QBXCTDNr);
  {
    std::ofstream out(log, std::ios::binary);
    out << "1\tpassed\r\n";
  }
  QAction* item = window->action(MenuId::ProductionF9Log);
  EXPECT_EQ(item->text(), "F9 Log File (LF9)");
  item->trigger();
  TTabularForm* shown = gTextFormList().Find(TabularKeyOf(log.string()));
  ASSERT_NE(shown, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(shown->FilePaths().size(), 1u);
  EXPECT_EQ(shown->FilePaths()[0], log.string());
  ProgramSession().gProductionMode = false;
}

// The recorder INI a retrieval wrote opens the recorder again after the program restarts:
// File > Browse takes its data folder and the last retrieval's counts.
TEST_F(WiringTest, ARecorderOpensFromItsOwnIniAfterARestart) {
  const test::RecorderSetup setup = ConnectVessaHoldingThirtyRecords();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  window->retrievalOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0}); };
  window->action(MenuId::RecorderRetrieve)->trigger();
  const std::string name = CurrentLogger().RecorderName;
  const std::string ridFile = window->mainForm()->RecorderFileName;
  const std::string ini = CurrentLogger().RecIniFileName();
  const int32_t memoryBytes = ProgramSession().gLastUplNrByte;
  ASSERT_GT(memoryBytes, 0) << "the recorder holds data";
  ASSERT_TRUE(std::filesystem::exists(ini));
  window->action(MenuId::RecorderDisconnect)->trigger();
  link.CloseComPort();
  ProgramSession().gConnected = false;

  // The program ends and starts again.
  window->setAsk([](std::string_view, std::string_view, unsigned) { return kIdOk; });
  ASSERT_TRUE(window->close());
  window.reset();
  ResetProgramSession();
  test::StartProgram();
  asked.clear();
  CreateLinkedWindow(Asked::Text);
  ASSERT_EQ(CurrentLogger().TypeNr(), setup.type);
  EXPECT_TRUE(CurrentLogger().RecorderNotSelected) << "the program starts without a recorder";

  int dialogs = 0;
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return ++dialogs == 1 ? ini : std::string();  // no measurement chosen afterwards
  };
  window->action(MenuId::FileBrowseRecorder)->trigger();
  for (const std::string& text : asked)
    EXPECT_EQ(text.find("Error occured while reading the INI file"), std::string::npos) << text;
  EXPECT_FALSE(CurrentLogger().RecorderNotSelected) << ::testing::PrintToString(asked) << Said();
  EXPECT_EQ(CurrentLogger().RecorderName, name);
  EXPECT_EQ(window->mainForm()->RecorderFileName, ridFile);
  EXPECT_EQ(ProgramSession().gLastUplNrByte, memoryBytes) << "the last retrieval's count comes from the INI";
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::FileSelectMeasurement)->isEnabled());
}

// Another recorder's INI whose RID file is gone: opening it fails, and the recorder open before
// keeps the byte counts its own INI gave (the retrieve options and the next retrieval read them)
// and its own corrections and limits (its reconversions read them).
TEST_F(WiringTest, AnIniWithoutItsRidLeavesTheOpenRecordersCounts) {
  const test::RecorderSetup setup = ConnectVessaHoldingThirtyRecords();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  window->action(MenuId::RecorderRetrieve)->trigger();
  const std::string ini = CurrentLogger().RecIniFileName();
  ASSERT_TRUE(std::filesystem::exists(ini));
  window->action(MenuId::RecorderDisconnect)->trigger();
  link.CloseComPort();
  ProgramSession().gConnected = false;

  // The program ends and starts again; the user opens the recorder from its INI.
  window->setAsk([](std::string_view, std::string_view, unsigned) { return kIdOk; });
  ASSERT_TRUE(window->close());
  window.reset();
  ResetProgramSession();
  test::StartProgram();
  CreateLinkedWindow(Asked::Text);
  std::string chosen;
  int dialogs = 0;
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return ++dialogs == 1 ? chosen : std::string();  // no measurement chosen afterwards
  };
  chosen = ini;
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_FALSE(CurrentLogger().RecorderNotSelected) << ::testing::PrintToString(asked) << Said();
  const RecorderSession& session = ProgramSession();
  const int32_t bytes = session.gLastUplNrByte, userBytes = session.gUserNrData;
  const int64_t measurements = session.gLastUplNrData;
  ASSERT_EQ(userBytes, 90) << "the user count starts from the last retrieval's bytes";
  const TMainForm& form = *window->mainForm();
  const RecorderIniOffset offset = form.recorderIni.gOffsetT;
  const UvLimits limits = form.oorSettings.gOorUvTemp;
  ASSERT_FALSE(offset.on);

  // A second recorder's INI beside it, its RID file missing.
  const std::filesystem::path other =
      std::filesystem::path(ini).parent_path() / (std::string(gTypeTable[setup.type].Letter) + "5678.INI");
  std::filesystem::copy_file(ini, other);
  platform::UpdateIniFile(other, [](platform::IniFile& file) {
    file.WriteInteger("Measurments", "LastUplNrByte", 4000);
    file.WriteInteger("Measurments", "LastUplNrData", 1333);
    file.WriteBool("Measurments", "TAdjustOffsetOn", true);
    file.WriteString("Measurments", "TAdjust", "1.5");
    file.WriteInteger("OOR", "UUVMax", 33);
  });
  asked.clear();
  dialogs = 0;
  chosen = other.string();
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked.front().find("Found the INI file but not the RID file!"), std::string::npos) << asked.front();
  EXPECT_EQ(CurrentLogger().RecorderName, std::filesystem::path(ini).stem().string());
  EXPECT_EQ(session.gLastUplNrByte, bytes);
  EXPECT_EQ(session.gLastUplNrData, measurements);
  EXPECT_EQ(session.gUserNrData, userBytes);
  EXPECT_EQ(form.recorderIni.gOffsetT.on, offset.on);
  EXPECT_EQ(form.recorderIni.gOffsetT.value, offset.value);
  EXPECT_EQ(form.oorSettings.gOorUvTemp.Max, limits.Max);
  EXPECT_EQ(form.oorSettings.gOorUvTemp.Min, limits.Min);
}

// The measurement definition a recorder holds is read back wherever its image comes in: the
// connection of a recorder with unretrieved data, the measurement opened, the RID opened.
// A measurement without its RAM dump has no extra measurements.
TEST_F(WiringTest, TheDefinitionFilesFollowTheConnectionAndTheOpenedFiles) {
  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0};
  RegisterImage rid = test::RidFor(setup);
  rid[2] = gTypeCodesNew[setup.type];
  test::SealSettings(rid, setup);
  window->TakeChosenRecorderType(setup.type);
  recorder = std::make_unique<sim::SimRecorder>(test::SimModelOf(setup, rid, test::RamFor(setup)));
  PlugRecorder();
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->onRetrieveAfterConnect = [] {};
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  const std::filesystem::path nms = window->mainForm()->NMSPath;
  EXPECT_EQ(platform::IniFile(nms / "MS-ONL.INI").ReadString("Gen", "Desc", ""), "On line Recorder M1234 MS-definition");
  const std::string mid = window->mainForm()->DataFileName;
  const std::string ridFile = window->mainForm()->RecorderFileName;
  ASSERT_TRUE(std::filesystem::exists(mid));
  window->action(MenuId::RecorderDisconnect)->trigger();
  link.CloseComPort();
  ProgramSession().gConnected = false;

  ProgramSession().gExtraTempValid = ProgramSession().gExtraPressValid =
      true;  // what an earlier recorder's report held
  std::filesystem::remove(std::filesystem::path(mid).replace_extension(".MRD"));
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) { return mid; };
  window->action(MenuId::FileBrowseMid)->trigger();
  EXPECT_EQ(window->mainForm()->DataFileName, mid) << Said();
  EXPECT_EQ(platform::IniFile(nms / "MS-MID.INI").ReadString("Gen", "Desc", ""),
            "Selected measurement sequence nr. " + std::to_string(CurrentLogger().SequenceNumber()) +
                " for Recoder M1234");
  EXPECT_FALSE(ProgramSession().gExtraTempValid);
  EXPECT_FALSE(ProgramSession().gExtraPressValid);

  std::filesystem::remove(nms / "MS-RID.INI");
  int dialogs = 0;
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return ++dialogs == 1 ? ridFile : std::string();
  };
  window->action(MenuId::FileBrowseRecorder)->trigger();
  EXPECT_EQ(platform::IniFile(nms / "MS-RID.INI").ReadString("Gen", "Desc", ""),
            "Selected Recorder M1234 MS-definition");
}

// An opened measurement takes its extra measurement from the sequence's RAM dump by the
// recorder's sensors: a Vessa of the main edition reports its extra pressure, whatever the
// temperature-or-pressure bits of register 39 say.
TEST_F(WiringTest, AnOpenedMeasurementOfAVessaTakesTheExtraPressureOfItsRamDump) {
  ASSERT_EQ(gApplicationType, atVelmora);
  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0};
  RegisterImage rid = test::RidFor(setup);
  rid[2] = gTypeCodesNew[setup.type];
  test::SealSettings(rid, setup);
  std::vector<uint8_t> ram(gTypeTable[setup.type].MaxRam + 1, 0);
  ram[49] = 2;
  ram[gTypeTable[setup.type].FlagA] |= 0x40;  // the recorder took an extra measurement
  ram[39] = 0x08;                             // bit 0x10 clear: "temperature" by that reading
  ram[80] = 2000 & 0xFF, ram[81] = 2000 >> 8;  // temperature count
  ram[84] = 1500 & 0xFF, ram[85] = 1500 >> 8;  // pressure count
  window->TakeChosenRecorderType(setup.type);
  recorder = std::make_unique<sim::SimRecorder>(test::SimModelOf(setup, rid, {ram.begin() + 1, ram.end()}));
  PlugRecorder();
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->onRetrieveAfterConnect = [] {};
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  EXPECT_TRUE(ProgramSession().gExtraTempValid) << "the connection reads the extra measurement by register 39";
  const std::string mid = window->mainForm()->DataFileName;
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(mid).replace_extension(".MRD")));
  window->action(MenuId::RecorderDisconnect)->trigger();
  link.CloseComPort();
  ProgramSession().gConnected = false;

  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) { return mid; };
  window->action(MenuId::FileBrowseMid)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid) << Said();
  EXPECT_TRUE(ProgramSession().gExtraPressValid);
  EXPECT_EQ(ProgramSession().gExtraPressRaw, 1500);
  // This firmware keeps its extra measurement by register 39, as the connection read it: the
  // reopened sequence converts with the same extra temperature as at its retrieval.
  EXPECT_TRUE(ProgramSession().gExtraTempValid);
  EXPECT_EQ(ProgramSession().gExtraTempRaw, 2000);
  EXPECT_FALSE(ProgramSession().gExtraCondValid);

  // Select Measurement > the recent item reads the recorder's sensors only.
  window->RefreshMenus();
  ASSERT_TRUE(window->recentMeasurementItem(0)->isVisible());
  window->recentMeasurementItem(0)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid) << Said();
  EXPECT_TRUE(ProgramSession().gExtraPressValid);
  EXPECT_FALSE(ProgramSession().gExtraTempValid);
}

// The reconversion cuts "timestamps beyond connection time" at the opened sequence's own
// connection: its clock file's, or none when it has none.
TEST_F(WiringTest, AnOpenedMeasurementTakesTheConnectionTimeOfItsOwnClockFile) {
  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0};
  RegisterImage rid = test::RidFor(setup);
  rid[2] = gTypeCodesNew[setup.type];
  test::SealSettings(rid, setup);
  window->TakeChosenRecorderType(setup.type);
  recorder = std::make_unique<sim::SimRecorder>(test::SimModelOf(setup, rid, test::RamFor(setup)));
  PlugRecorder();
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->onRetrieveAfterConnect = [] {};
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  const std::string mid = window->mainForm()->DataFileName;
  window->action(MenuId::RecorderDisconnect)->trigger();
  link.CloseComPort();
  ProgramSession().gConnected = false;
  ASSERT_NE(window->session().gClockRecord.PcTime, 0) << "the connection's time";

  test::WhenShown<TDRForm>([](TDRForm& form) {
    form.RemoveFutureChbox->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  const ReconversionDefinition& definition = window->mainForm()->reconDefinition;
  ASSERT_TRUE(definition.gReconvertFlag);

  const std::filesystem::path clock = std::filesystem::path(mid).replace_extension(".CLK");
  TClockRecord own;
  own.Valid = true;
  own.PcTime = EncodeDateTime({2026, 12, 11}, {9, 0, 0, 0});  // a connection while it measured
  ASSERT_TRUE(WriteClockFile(clock, own, false));
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) { return mid; };
  window->action(MenuId::FileBrowseMid)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid) << Said();
  EXPECT_EQ(window->session().gClockRecord.PcTime, own.PcTime);
  EXPECT_TRUE(definition.gReconvertFlag);

  ASSERT_TRUE(std::filesystem::remove(clock));
  window->action(MenuId::FileBrowseMid)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid) << Said();
  EXPECT_EQ(window->session().gClockRecord.PcTime, 0);
  EXPECT_FALSE(definition.gReconvertFlag);
  bool offered = true;
  test::WhenShown<TDRForm>([&](TDRForm& form) {
    offered = form.RemoveFutureChbox->isVisibleTo(&form);
    form.CancelBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  EXPECT_FALSE(offered) << "no connection time to cut at";
}

}  // namespace
}  // namespace velmora
