// The temperature a pressure is corrected with, set in Edit > Reconvert Definitions > Pressure
// Definition and applied by File > Reconvert Data, offscreen against the simulated recorder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calibration/ui/pressure_definition_form.h"
#include "calibration/ui/reconversion_form.h"
#include "core/global_variables.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

using test::WhenShown;

namespace fs = std::filesystem;

class ReconvertPressureReferenceTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Connects to a QBX Vessa with the calibration T = 40 - 0.01 * count °C, P = -1 + 0.005 *
  // count bar and the correction set 2000, 0.1, 0.01 (calibrated at 40 - 0.01 * 2000 = 20 °C),
  // and leaves `records` (temperature and pressure counts) as the raw data of a retrieval.
  void ConnectWithRawData(const std::vector<std::pair<int, int>>& records) {
    const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 611, .calibrated = true};
    StartRecorder(r, test::RidFor(r), std::vector<uint8_t>(gTypeTable[r.type].MaxRam, 0));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked) << Said();
    fs::create_directories(SequenceFile(".DAD").parent_path());
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (const auto& [t, p] : records)
      for (int value : {t & 0xFF, p & 0xFF, (t >> 8) | (p >> 8) << 4}) dad << value << "\r\n";
  }
};

// The freeze window holds the correction's temperature at 10 °C for measurements 2 and 3; the
// others take their own 20 °C, the calibration temperature, and are not corrected. With the
// correction count + 0.1 * (20 - T) + 0.01 * (20² - T²): + 1 + 3 = + 4 inside the window.
TEST_F(ReconvertPressureReferenceTest, TheFreezeWindowHoldsTheCorrectionTemperature) {
  ConnectWithRawData({{2000, 1000}, {2000, 1100}, {2000, 1200}, {2000, 1300}});
  WhenShown<TDRPForm>([](TDRPForm& form) {
    form.FreezeStep->setChecked(true);
    form.FromPoint->setValue(2);
    form.ToPoint->setValue(3);
    form.FTemp->setText("10");
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(Values(SequenceFile(".BPD")), (std::vector<std::string>{"1000\t0", "1104\t4", "1204\t4", "1300\t0"}))
      << Said();
}

// With the reconversion definition's limit temperature chosen, a temperature at or beyond the
// calibration range (bins 500..3500: 5..35 °C) corrects the pressure as the limit and is counted:
// 0 °C (count 4000) as 5 °C, + 0.1 * 15 + 0.01 * (400 - 25) = + 5.25, rounded + 5 (unlimited it
// would be + 6); 39 °C (count 100) as 35 °C, - 1.5 - 0.01 * (1225 - 400) = - 9.75, rounded - 10
// (unlimited - 13.11, - 13).
TEST_F(ReconvertPressureReferenceTest, ATemperatureBeyondTheCalibrationRangeCorrectsAsItsLimit) {
  ConnectWithRawData({{2000, 1000}, {4000, 1100}, {100, 1200}, {2000, 1300}});
  WhenShown<TDRForm>([](TDRForm& form) {
    form.URIbtn->click();
    form.TOCR_box->SetItemIndex(1);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(Values(SequenceFile(".BPD")), (std::vector<std::string>{"1000\t0", "1105\t5", "1190\t-10", "1300\t0"}))
      << Said();
  std::ifstream cit(SequenceFile(".CIT"), std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(cit), {}};
  EXPECT_NE(report.find("Number of Limit Temp. Corrections: 2"), std::string::npos) << report;
}

}  // namespace
}  // namespace velmora
