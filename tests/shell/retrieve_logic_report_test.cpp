// A QBX logic recorder retrieved from the Recorder menu against the simulated recorder, offscreen:
// its conversion report counts the measurements its memory holds besides those it kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveLogicReportTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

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

// Temperature and pressure counts in three bytes: both low bytes, then the high nibbles.
void PutRecord(std::vector<uint8_t>& memory, int t, int p) {
  memory.insert(memory.end(), {uint8_t(t & 0xFF), uint8_t(p & 0xFF), uint8_t((p >> 8) << 4 | t >> 8)});
}

// The three logic recorders, each holding ten records (30 bytes). Their memory address says 30
// bytes are in use; at 3.125, 4.625 and 6.125 bytes a measurement that is 9, 6 and 4 measurements
// (truncated), the report's TD-equivalent count.
TEST_F(RetrieveLogicReportTest, TheReportCountsTheTdEquivalentMeasurementsOfTheMemory) {
  const struct {
    TLoggerType type;
    uint16_t serial;  // a recorder, and so a folder, of its own
    const char* tdEquivalent;
  } cases[] = {{QBXLogicNr, 701, "9"}, {QBXLogicCTDNr, 801, "6"}, {QBXLogicPRNr, 1101, "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    TearDownWindow();
    SetUpWindow(Asked::Text);
    std::vector<uint8_t> memory;
    for (int i = 0; i < 10; ++i) PutRecord(memory, 1500 + 10 * i, 800 + 5 * i);
    const test::RecorderSetup r{.type = c.type, .firmware = 20, .serial = c.serial, .pssm = 2};
    StartRecorder(r, memory, [](RegisterImage&) {});
    ConnectAndRetrieve();

    const std::vector<std::string> report = ReportLines();
    const auto td = std::find_if(report.begin(), report.end(),
                                 [](const std::string& line) { return line.starts_with("\tTD-equivalent"); });
    ASSERT_NE(td, report.end()) << Told();
    EXPECT_EQ(*td, std::string("\tTD-equivalent nr. meas         : ") + c.tdEquivalent);
  }
}

}  // namespace
}  // namespace velmora
