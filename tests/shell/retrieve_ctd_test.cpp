// The conversions of a QBX CTD retrieved from the Recorder menu and of a Tarvik Zell USB by
// File > Reconvert Data, against the simulated recorder, offscreen: the raw counts, the salinity
// and the conductivity bin file reach the data files the user opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calibration/ui/pressure_definition_form.h"
#include "calibration/ui/sensor_definition_forms.h"
#include "calibration/sensor_definitions.h"
#include "calibration/pressure_definition.h"
#include "conversion/conversion_job.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "link/connect_state.h"
#include "link/retrieval_state.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "qt_app.h"
#include "shell/program_retrieval_shell.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveCtdTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override {
    TearDownWindow();
    // The definitions last for the program run; the next test starts another.
    SensorDefinitionSettings() = SensorDefinitions{};
    PressureDefinitionSettings() = PressureSettings{};
  }

  // The recorder `r` holding `memory`, its calibration `calibrate` put into its register image.
  void StartRecorder(const test::RecorderSetup& r, std::vector<uint8_t> memory,
                     const std::function<void(RegisterImage&)>& calibrate) {
    RegisterImage rid = test::RidFor(r);
    calibrate(rid);
    test::SealSettings(rid, r);
    ConnectingMainWindow::StartRecorder(r, rid, RamWithUsedBytes(r.type, int64_t(memory.size())));
    FillRecorderMemory(r, std::move(memory));
  }

  static std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
    std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
    if (IsUsbLineModel(type)) {
      // The USB line counts its bytes in four registers, low byte first.
      for (int i = 0; i < 4; ++i) ram[48 + i] = uint8_t(bytes >> (8 * i));
    } else {
      const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;  // bank 0 counts from the end of the registers
      ram[49] = uint8_t(address >> 8);
      ram[50] = uint8_t(address & 0xFF);
    }
    return {ram.begin() + 1, ram.end()};
  }

  void ConnectAndRetrieve() {
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(gConnected) << (asked.empty() ? std::string() : asked.back());
    asked.clear();
    window->action(MenuId::RecorderRetrieve)->trigger();
    std::string said;
    for (const std::string& a : asked) said += a + "\n";
    for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
    ASSERT_TRUE(gDataRetrieved) << said;
  }

  // Field `column` of a row of values, read with either decimal character.
  static double Number(const std::string& row, std::size_t column) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < column; ++i) from = row.find('\t', from) + 1;
    std::string field = row.substr(from, row.find('\t', from) - from);
    std::replace(field.begin(), field.end(), ',', '.');
    return std::stod(field);
  }

  static void PutConstants(RegisterImage& rid, int reg, std::initializer_list<long double> values) {
    test::PutConstants(rid, reg, values);
  }
};

// Two CTD frames (temperature and pressure twice, then both conductivities) as the golden case
// model5_ctd holds them, with its calibration.
TEST_F(RetrieveCtdTest, AQbxCtdRetrievalConvertsItsFramesWithSalinity) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 500};
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / "model5_ctd";
  std::vector<uint8_t> memory;
  {
    std::ifstream dad(golden / "S500.DAD");
    for (int v; memory.size() < 18 && dad >> v;) memory.push_back(uint8_t(v));
  }
  StartRecorder(r, memory, [](RegisterImage& rid) {
    PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
    PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
    PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
    PutConstants(rid, 380, {0, 0, 0, 0, 0, 0});
  });
  ConnectAndRetrieve();

  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"1500\t1000\t2000", "1510\t1100\t2010", "1600\t2000\t2200", "1620\t2100\t2250"}));
  // The golden case's temperature, salinity and conductivity: the same counts and calibration,
  // in the user's units and decimals (the depth, and with it the sound speed, follows the
  // user's sea-water choice).
  const std::vector<std::string> want = Values(golden / "S500.DAT"), got = Values(SequenceFile(".DAT"));
  ASSERT_GE(want.size(), 4u);
  ASSERT_EQ(got.size(), 4u);
  for (std::size_t row = 0; row < 4; ++row)
    for (std::size_t column : {0u, 2u, 3u})
      EXPECT_NEAR(Number(got[row], column), Number(want[row], column), 0.0051)
          << "row " << row << ", column " << column;
  EXPECT_EQ(Values(SequenceFile(".BCD")), (std::vector<std::string>{"2000\t0", "2010\t0", "2200\t0", "2250\t0"}));
}

// Edit > Reconvert Definitions > Conductivity definition: a drift of 100 µS/cm over 10 days from
// measurement 3. It belongs to this recorder's data: after the next connection the reconversion
// has none and starts from the first measurement again.
TEST_F(RetrieveCtdTest, AConductivityDriftEndsAtTheNextConnection) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 501};
  std::vector<uint8_t> memory;
  {
    std::ifstream dad(fs::path(VELMORA_TEST_DATA) / "conversion" / "model5_ctd" / "S500.DAD");
    for (int v; memory.size() < 18 && dad >> v;) memory.push_back(uint8_t(v));
  }
  StartRecorder(r, memory, [](RegisterImage& rid) {
    PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
  });
  ConnectAndRetrieve();
  test::WhenShown<TDRSForm>([](TDRSForm& form) {
    form.drift.LdRbt->click();
    form.drift.LAV->setValue(100);
    form.drift.LAT->setValue(10);
    form.CondLinearFromPoint->setValue(3);
    form.OKBtn->click();
  });
  window->action(MenuId::EditConductivityDefinition)->trigger();
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(seen.settings.gCondDriftOn) << "the drift applies until then";
  ASSERT_EQ(seen.settings.gCondDriftStart, 3);

  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected);
  seen = {};
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_FALSE(seen.settings.gCondDriftOn);
  EXPECT_EQ(seen.settings.gCondDriftStart, 1);
}

// Edit > Reconvert Definitions > Pressure Definition: a drift of 50 mbar over 5 days ("Negative
// slope correction"), and the linear estimation outside the calibration range chosen for the
// next retrieval only. The drift belongs to the earlier data: after the next connection the
// reconversion has none, and the estimate chosen for retrieval is the one it uses; the retrieval
// after that connection converts with it too.
TEST_F(RetrieveCtdTest, APressureDriftEndsAndTheRetrievalsLinearEstimateHoldsAfterTheNextConnection) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 502};
  std::vector<uint8_t> memory;
  {
    std::ifstream dad(fs::path(VELMORA_TEST_DATA) / "conversion" / "model5_ctd" / "S500.DAD");
    for (int v; memory.size() < 18 && dad >> v;) memory.push_back(uint8_t(v));
  }
  StartRecorder(r, memory, [](RegisterImage& rid) {
    PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
    PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
  });
  ConnectAndRetrieve();
  ConversionJob seen;
  window->prepareReconversion = [&](ConversionJob& job) { seen = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  // Before the user confirms a pressure definition, its initial values hold: the temperature
  // load corrections are on.
  EXPECT_TRUE(seen.settings.gWithPress);
  EXPECT_TRUE(seen.settings.gType2Fw21Option);
  test::WhenShown<TDRPForm>([](TDRPForm& form) {
    form.LdRbt->click();
    form.LAV->setValue(50);
    form.LMSub->click();
    form.LAT->setValue(5);
    form.COCR->setChecked(false);
    form.UCOCRNt->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(seen.settings.gPressDriftOn) << "the drift applies until then";
  EXPECT_DOUBLE_EQ(double(seen.settings.gPressDriftRate), -50.0 / 432000000.0);
  EXPECT_FALSE(seen.settings.gOcrLinCalc) << "chosen for the next retrieval only";

  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected);
  bool drift = true, estimate = false;
  test::WhenShown<TDRPForm>([&](TDRPForm& form) {
    drift = form.LdRbt->isChecked();
    estimate = form.COCR->isChecked();
    form.CancelBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  EXPECT_FALSE(drift);
  EXPECT_TRUE(estimate);
  seen = {};
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_FALSE(seen.settings.gPressDriftOn);
  EXPECT_EQ(seen.settings.gPressDriftRate, 0);
  EXPECT_TRUE(seen.settings.gOcrLinCalc);

  ConversionJob retrieved;
  window->prepareRetrieval = [&retrieved](ProgramRetrievalShell& shell) {
    shell.prepareJob = [&retrieved](ConversionJob& job) { retrieved = job; };
  };
  asked.clear();
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_TRUE(gDataRetrieved) << Said();
  EXPECT_TRUE(retrieved.settings.gOcrLinCalc);
  EXPECT_FALSE(retrieved.settings.gPressDriftOn);
}

// File > Reconvert Data on the raw data of a Tarvik Zell USB: four temperatures, low bytes first,
// one row each in the data files.
TEST_F(RetrieveCtdTest, ATarvikZellUsbReconversionConvertsItsTemperatures) {
  const test::RecorderSetup r{.type = TarvikZellUsbNr, .firmware = 10, .serial = 420};
  StartRecorder(r, {}, [](RegisterImage&) {});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected) << ::testing::PrintToString(asked);
  // The raw data an earlier retrieval left.
  {
    fs::create_directories(SequenceFile(".DAD").parent_path());
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (int v : {0x10, 0x27, 0x20, 0x4E, 0x30, 0x75, 0x40, 0x9C}) dad << v << "\r\n";  // 10000 .. 40000
  }
  window->action(MenuId::FileReconvertCurrent)->trigger();
  std::string said;
  for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"10000", "20000", "30000", "40000"})) << said;
  EXPECT_EQ(Values(SequenceFile(".DAT")).size(), 4u);
}

}  // namespace
}  // namespace velmora
