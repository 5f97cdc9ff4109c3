// A Tarvik TD retrieved from the Recorder menu, against the simulated recorder, offscreen: the
// pressure sensor's level the connect reads from the register image sets the temperature load
// correction of every depth; in production mode the pressure definition may replace that level's
// coefficient with the user's own for a reconversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calibration/ui/pressure_definition_form.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrievePressureLevelTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override {
    PressureDefinitionSettings() = PressureSettings{};
    SetUpWindow(Asked::Text);
  }
  void TearDown() override {
    TearDownWindow();
    PressureDefinitionSettings() = PressureSettings{};
  }

  // A Tarvik TD whose sensor is of level `level`, holding the golden case's measurements.
  void StartTarvikTd(const fs::path& golden, uint8_t level) {
    const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 327};
    const TRec& row = gTypeTable[TarvikTDNr];
    StartRecorder(r, GoldenMemory(golden), [&row, level](RegisterImage& rid) {
      test::PutConstants(rid, row.TCA, {-5.0L, 0.001L, 0, 0, 0, 0});
      test::PutConstants(rid, row.PCA, {0, 0.001L, 0, 0, 0, 0});
      test::PutConstants(rid, row.PTCA, {25000, 0, 0, 0, 0, 0});
      // Word bins, upper bin first.
      rid.setWordAt(row.TMMBVA, 60000), rid.setWordAt(row.TMMBVA + 2, 2000);
      rid.setWordAt(row.PMMBVA, 65000), rid.setWordAt(row.PMMBVA + 2, 20);
      rid[row.PSensAdr] = level;
    });
  }

  // The lines of the conversion report beside the data file.
  std::vector<std::string> ReportLines() const {
    std::vector<std::string> lines;
    std::ifstream in(SequenceFile(".CIT"), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

// Five measurements at 2 to 30 degC of a recorder whose sensor, of level 3, was calibrated at
// 20 degC (tests/data/retrieve/model27_level3_golden.py): each depth is corrected with level 3's
// coefficient, not the first level's.
TEST_F(RetrievePressureLevelTest, ATarvikTdRetrievalCorrectsItsDepthsForItsSensorsLevel) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model27_level3" / "expected.txt";
  StartTarvikTd(golden, 3);
  ConnectAndRetrieve();

  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"7000\t40000", "15000\t10000", "25000\t20000", "35000\t60000", "12000\t460"}));
  ExpectGoldenRows(golden, 2, "retrieval");
  EXPECT_TRUE(OorEvents(SequenceFile(".OOR")).empty()) << "every count inside the recorder's ranges";
}

// The conversion report of that retrieval names the level the depths were corrected for and
// that level's coefficient: the third of the table 0.0022125, 0.0022393, 0.0022589, ... times
// 100 is 0.22589 (the first level's would read 0.22125).
TEST_F(RetrievePressureLevelTest, TheReportNamesTheSensorLevelTheDepthsWereCorrectedFor) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model27_level3" / "expected.txt";
  StartTarvikTd(golden, 3);
  ConnectAndRetrieve();

  const std::vector<std::string> report = ReportLines();
  const auto tlc = std::find(report.begin(), report.end(), "\tTLC (Temp. Load Correction)    : Enabled");
  ASSERT_NE(tlc, report.end()) << Told();
  ASSERT_GE(report.end() - tlc, 3);
  EXPECT_EQ(tlc[1], "\tTLC  Type Number     : 3");
  EXPECT_EQ(tlc[2], "\tType TLC definition  : 0.22589");
}

// In production mode Edit > Reconvert Definitions > Pressure Definition offers the user's own
// load coefficient in place of the sensor level's: 0.5 % typed there corrects every depth of
// File > Reconvert Data > Current by 1 - dT * 0.005 (USER lines of the golden), where the
// level's 0.0022589 would give the DAT lines again.
TEST_F(RetrievePressureLevelTest, AReconversionInProductionModeCorrectsWithTheUsersOwnLoadCoefficient) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model27_level3" / "expected.txt";
  StartTarvikTd(golden, 3);
  ConnectAndRetrieve();
  ProgramSession().gProductionMode = true;

  bool offered = false;
  test::WhenShown<TDRPForm>([&offered](TDRPForm& form) {
    offered = form.Override_Type_TLC->isVisibleTo(&form) && form.Override_Type_TLC->isEnabled();
    form.TempCorrWithPress->setChecked(true);
    form.Override_Type_TLC->setChecked(true);
    form.TLC->setText("0.5");
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  ASSERT_TRUE(offered) << "the user's coefficient is a production-mode choice";
  ASSERT_TRUE(PressureDefinitionSettings().withPress2);
  window->action(MenuId::FileReconvertCurrent)->trigger();

  const auto want = Golden(golden, "USER");
  const std::vector<std::string> got = Values(SequenceFile(".DAT"));
  ASSERT_EQ(got.size(), want.size()) << Told();
  for (std::size_t row = 0; row < want.size(); ++row) {
    EXPECT_NEAR(Number(got[row], 0), std::stod(want[row][1]), 0.0051) << "temperature, row " << row;
    EXPECT_NEAR(Number(got[row], 1), std::stod(want[row][2]), 0.0051) << "depth, row " << row;
  }
}

}  // namespace
}  // namespace velmora
