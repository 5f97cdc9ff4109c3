// A Tarvik TD retrieved from the Recorder menu, against the simulated recorder, offscreen: the
// pressure sensor's level the connect reads from the register image sets the temperature load
// correction of every depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/model_table.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrievePressureLevelTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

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

}  // namespace
}  // namespace velmora
