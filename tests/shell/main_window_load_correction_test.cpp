// The temperature load correction of a QBX Vessa from firmware 21 in the pasteurisation
// edition, from the main window's menus against the simulated recorder: the connect's
// calibration report shows the backup's coefficient, a start writes it into the recorder's new
// settings, and the pressure definition's "Enable temperature load correction" switches both.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calibration/ui/pressure_definition_form.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/startup.h"
#include "data/ui/tabular_forms.h"
#include "file_lines.h"
#include "link/connect_fixture.h"
#include "link/recorder_files.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "start_user.h"

namespace velmora {
namespace {

using Coefficient = std::array<uint8_t, 4>;
// Single-precision values, low byte first: 2^-7 = 0x3C000000 and 2^-8 = 0x3B800000, both
// exact in any decimal form.
constexpr Coefficient kRidCoefficient{0x00, 0x00, 0x00, 0x3C};  // 0.0078125
constexpr Coefficient kRbdCoefficient{0x00, 0x00, 0x80, 0x3B};  // 0.00390625

class LoadCorrectionTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    test::App();
    ResetProgramSession();
    StartApplication(VelmoraValidLoggerTypes(), atFennick, ProgramSession(), ProgramSettings());
    ProgramSession().gProductionMode = false;
    ProgramSession().gConnected = false;
    gMeasurementDefinition = TMeasurementDefinition{};
    SetMessageBoxService(boxes);
    CreateLinkedWindow(Asked::CaptionAndText);
    window->connectOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
    window->startOptions.now = window->connectOptions.now;
    window->startOptions.clockCommandDelay = 0;
  }
  void TearDown() override {
    TearDownWindow();
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  static void Put(RegisterImage& image, const Coefficient& c) {
    for (std::size_t i = 0; i < c.size(); ++i) image[24 + i] = c[i];
  }

  // The recorder keeps kRidCoefficient; its backup in the RBD folder keeps `backup`.
  void StartRecorderWithBackup(const Coefficient& backup) { StartRecorderWithBackup(backup, setup); }
  void StartRecorderWithBackup(const Coefficient& backup, const test::RecorderSetup& recorderSetup) {
    RegisterImage rid = test::RidFor(recorderSetup);
    Put(rid, kRidCoefficient);
    test::SealSettings(rid, recorderSetup);
    ConnectingMainWindow::StartRecorder(recorderSetup, rid, test::RamFor(recorderSetup));
    RegisterImage rbd = test::RidFor(recorderSetup);
    Put(rbd, backup);
    const auto bytes = test::Bytes(rbd);
    const std::filesystem::path file = window->mainForm()->RBDPath / "M1234.RBD";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(WriteRegisterFile(file, std::span<const uint8_t>(bytes).first(gTypeTable[QBXVessaNr].MaxInd)));
  }

  void Connect() {
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
  }

  // The lines of the connect's calibration report from its load correction on.
  std::vector<std::string> TlcLines() const {
    TTabularForm* reports = gTextFormList().Find(CurrentLogger().RecorderName);
    if (!reports) return {"no report pages"};
    std::filesystem::path rci;
    for (const std::string& page : reports->FilePaths())
      if (std::filesystem::path(page).extension() == ".RCI") rci = page;
    const auto lines = test::FileLines(rci);
    const auto at = std::find(lines.begin(), lines.end(), "\tTLC (Temp. Load Correction)    : Enabled");
    return at == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(at, at + 2);
  }

  // Recorder > Start with a start ten minutes ahead; registers 24..29 as the recorder keeps them.
  std::vector<uint8_t> StartAndReadRegisters24To29() {
    gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
    test::StartUser user;
    window->action(MenuId::RecorderStart)->trigger();
    EXPECT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
        << window->startLines().join('\n').toStdString() << Said();
    const auto registers = recorder->Registers();
    return {registers.begin() + 23, registers.begin() + 29};
  }

  // Edit > Reconvert Definitions > Pressure Definition: "Enable temperature load correction".
  void SwitchLoadCorrection(bool on) {
    bool offered = false;
    test::WhenShown<TDRPForm>([&offered, on](TDRPForm& form) {
      offered = form.TempCorrWithPress->isVisibleTo(&form) && form.TempCorrWithPress->isEnabled();
      EXPECT_EQ(form.TempCorrWithPress->text(), "Enable temperature load correction");
      form.TempCorrWithPress->setChecked(on);
      for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->text() == "OK") button->click();
    });
    window->action(MenuId::EditPressureDefinition)->trigger();
    EXPECT_TRUE(offered);
  }

  // After the connect, two measurements as the raw data of a retrieval; then File > Reconvert
  // Data > Current. The lines of its report from the load correction on.
  std::vector<std::string> ReconversionTlcLines() {
    const std::filesystem::path data = std::filesystem::path(window->mainForm()->DataFileName);
    std::filesystem::create_directories(data.parent_path());
    {
      std::ofstream dad(std::filesystem::path(data).replace_extension(".DAD"), std::ios::binary);
      for (int value : {0xD0, 0xE8, 0x37, 0xD0, 0xE8, 0x37}) dad << value << "\r\n";
    }
    window->action(MenuId::FileReconvertCurrent)->trigger();
    const auto lines = test::FileLines(std::filesystem::path(data).replace_extension(".CIT"));
    if (lines.empty()) return {"no report: " + Said()};
    const auto at = std::find(lines.begin(), lines.end(), "\tTLC (Temp. Load Correction)    : Enabled");
    return at == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(at, at + 2);
  }

  const test::RecorderSetup setup{.type = QBXVessaNr, .firmware = 21, .serial = 1234, .pssm = 2};
  const test::RecorderSetup calibrated{
      .type = QBXVessaNr, .firmware = 21, .serial = 1234, .pssm = 2, .calibrated = true};
};

TEST_F(LoadCorrectionTest, TheBackupsCoefficientIsReportedAndGoesIntoTheNewSettings) {
  StartRecorderWithBackup(kRbdCoefficient);
  Connect();
  EXPECT_EQ(TlcLines(), (std::vector<std::string>{"\tTLC (Temp. Load Correction)    : Enabled",
                                                  "\tRBD TLC definition  : 0.00390625"}));
  EXPECT_EQ(StartAndReadRegisters24To29(), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3B, 0, 0}));
}

TEST_F(LoadCorrectionTest, ABackupWithoutACoefficientLeavesTheRecordersOwn) {
  StartRecorderWithBackup({0, 0, 0, 0});
  Connect();
  EXPECT_TRUE(TlcLines().empty()) << "the backup is the report's source and holds none";
  EXPECT_EQ(StartAndReadRegisters24To29(), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x3C, 0, 0}));
}

// The report of a conversion tells the coefficient of the image in use, as the connect's
// report does; a backup without one leaves the report silent.
TEST_F(LoadCorrectionTest, TheConversionReportTellsTheCoefficientOfTheImageInUse) {
  const struct {
    Coefficient backup;
    std::vector<std::string> lines;
  } kCases[] = {
      {kRbdCoefficient, {"\tTLC (Temp. Load Correction)    : Enabled", "\tRBD TLC definition  : 0.00390625"}},
      {{0, 0, 0, 0}, {}},
  };
  for (const auto& c : kCases) {
    StartRecorderWithBackup(c.backup, calibrated);
    Connect();
    EXPECT_EQ(ReconversionTlcLines(), c.lines) << Said();
    window->action(MenuId::RecorderDisconnect)->trigger();
  }
}

TEST_F(LoadCorrectionTest, SwitchedOffInThePressureDefinitionTheStartClearsTheRegistersAndTheReportIsSilent) {
  StartRecorderWithBackup(kRbdCoefficient);
  Connect();
  SwitchLoadCorrection(false);
  EXPECT_EQ(StartAndReadRegisters24To29(), (std::vector<uint8_t>(6, 0)));

  // The next connection reports no coefficient; switched on again it does.
  Connect();
  EXPECT_TRUE(TlcLines().empty());
  SwitchLoadCorrection(true);
  window->action(MenuId::RecorderDisconnect)->trigger();
  Connect();
  EXPECT_EQ(TlcLines().size(), 2u);
}

}  // namespace
}  // namespace velmora
