// A Tarvik ES retrieved from the Recorder menu and reconverted with the pressure in psi, against
// the simulated recorder, offscreen: psi is the transducer's own reading.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calibration/ui/offset_frames.h"
#include "calibration/ui/pressure_definition_form.h"
#include "calibration/ui/sensor_definition_forms.h"
#include "calibration/ui/unit_frames.h"
#include "core/global_variables.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ReconvertPsiTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  void StartEs(const fs::path& golden) {
    const test::RecorderSetup r{.type = TarvikESnr, .firmware = 2, .serial = 606};
    StartRecorder(r, GoldenMemory(golden), [](RegisterImage& rid) {
      test::PutConstants(rid, 90, {0, 0.5L, 0, 0, 0});
      test::PutConstants(rid, 140, {0, 1.0L, 0, 0, 0});
      test::PutConstants(rid, 190, {-5.0L, 0.01L, 0, 0, 0, 0});
      test::PutConstants(rid, 250, {0, 0, 0, 0, 0, 100.0L, 0, 0.1L, 0});
      test::PutConstants(rid, 340, {900.0L, 0.1L, 0, 0});
      test::PutConstants(rid, 380, {0, 0.001L});
      test::PutConstants(rid, 400, {-250.0L, 0.25L, 0, 0});
      PutDoubles(rid, 455, {0.01, 0.002});
    });
  }

  static void PutDoubles(RegisterImage& rid, int reg, std::initializer_list<double> values) {
    int i = 0;
    for (double v : values) {
      uint8_t bytes[8];
      std::memcpy(bytes, &v, 8);
      for (int b = 0; b < 8; ++b) rid[std::size_t(reg + 8 * i + b)] = bytes[b];
      ++i;
    }
  }
};

// Settings > Units with psi, Edit > Pressure Definition with the unit bar correction, then File >
// Reconvert Data > Current: the pressure column holds the transducer's psi, before the
// correction that the bar value gets (tests/data/retrieve/model26_psi_golden.py).
TEST_F(ReconvertPsiTest, PsiIsTheTransducersReadingBeforeTheUnitBarCorrection) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model26_psi" / "expected.txt";
  StartEs(golden);
  ConnectAndRetrieve();

  test::WhenShown<TUnitSettingsForm>([](TUnitSettingsForm& form) {
    form.P->group->Item(ePSI)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsUnits)->trigger();
  ASSERT_EQ(window->settings().units.gUnitsP.FType, ePSI);
  test::WhenShown<TDRPForm>([](TDRPForm& form) {
    form.UnitBarCorrectionChk->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  ASSERT_TRUE(window->mainForm()->recorderIni.gUnitBarCorrection);
  window->action(MenuId::FileReconvertCurrent)->trigger();

  const auto want = Golden(golden, "PSI");
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), want.size()) << Told();
  for (std::size_t row = 0; row < want.size(); ++row) {
    EXPECT_NEAR(Number(got[row], 0), std::stod(want[row][1]), 0.0051) << "temperature, row " << row;
    EXPECT_NEAR(Number(got[row], 1), std::stod(want[row][2]), 0.0051) << "psi, row " << row;
  }
}

// The unit bar correction is on from the program's start: without touching the pressure
// definition, Recorder > Retrieve Data gives the bar values with their correction
// (tests/data/retrieve/model26_psi_golden.py, the PSI lines' last field), and the dialog shows it on.
TEST_F(ReconvertPsiTest, TheUnitBarCorrectionIsOnFromTheStart) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model26_psi" / "expected.txt";
  StartEs(golden);
  ConnectAndRetrieve([this] {
    test::WhenShown<TUnitSettingsForm>([](TUnitSettingsForm& form) {
      form.P->group->Item(eBar)->click();
      form.OKBtn->click();
    });
    window->action(MenuId::SettingsUnits)->trigger();
  });

  const auto want = Golden(golden, "PSI");
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), want.size()) << Told();
  for (std::size_t row = 0; row < want.size(); ++row)
    EXPECT_NEAR(Number(got[row], 1), std::stod(want[row][3]), 0.0051) << "corrected bar, row " << row;
  bool shownOn = false;
  test::WhenShown<TDRPForm>([&shownOn](TDRPForm& form) {
    shownOn = form.UnitBarCorrectionChk->isVisibleTo(&form) && form.UnitBarCorrectionChk->isChecked();
    form.CancelBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  EXPECT_TRUE(shownOn);
}

// Edit > Reconvert Definitions > Inner Temperature Definition: an offset of 250 m°C to
// subtract, switched on (which proposes it for the next retrieval). Recorder > Retrieve Data
// converts the inner temperatures with it (tests/data/retrieve/model26_psi_golden.py, TI lines).
TEST_F(ReconvertPsiTest, TheInnerTemperatureOffsetChosenForTheNextRetrievalReachesItsConversion) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model26_psi" / "expected.txt";
  StartEs(golden);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->mainForm()->typeIni.gAfterDRView = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  asked.clear();

  test::WhenShown<TDRTiForm>([](TDRTiForm& form) {
    form.OffSetFrame->AdRbt->click();
    EXPECT_TRUE(form.OffSetFrame->CB2->isChecked());
    form.OffSetFrame->ZA->setValue(250);
    form.OffSetFrame->PMSub->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditInnerTemperatureDefinition)->trigger();
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_TRUE(ProgramSession().gDataRetrieved) << Told();

  const auto want = Golden(golden, "TI");
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), want.size()) << Told();
  for (std::size_t row = 0; row < want.size(); ++row)
    EXPECT_NEAR(Number(got[row], 2), std::stod(want[row][2]), 0.0051) << "inner temperature, row " << row;
}

}  // namespace
}  // namespace velmora
