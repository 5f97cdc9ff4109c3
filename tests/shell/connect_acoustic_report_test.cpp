// The acoustic heart-rate recorder's information report after a connection: its transmit offset,
// retransmit interval and the retransmissions after each measurement that the connection's
// battery estimate counted for its interval.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/interval_slots.h"
#include "data/ui/tabular_forms.h"
#include "retrieving_main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ConnectAcousticReportTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  // The acoustic recorder is listed by another edition's line.
  void SetUp() override { SetUpWindow(Asked::Text, {QbxUlvoAtHrtNr}); }
  void TearDown() override { TearDownWindow(); }

  // The lines of the .RIT report shown after the connection that hold `label`.
  std::string ReportLine(const std::string& label) {
    TTabularForm* reports = gTextFormList().Find(CurrentLogger().RecorderName);
    if (!reports || reports->FilePaths().empty()) return "(no report)";
    std::ifstream in(reports->FilePaths()[0], std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (line.find(label) != std::string::npos) return line;
    return "(no line)";
  }

  std::string ReportText() {
    TTabularForm* reports = gTextFormList().Find(CurrentLogger().RecorderName);
    if (!reports || reports->FilePaths().empty()) return "(no report)";
    std::ifstream in(reports->FilePaths()[0], std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// One interval of 30 minutes with acoustic transmission, retransmitting every 10 minutes:
// 10 and 20 minutes fall inside it, two retransmissions after each measurement.
TEST_F(ConnectAcousticReportTest, TheInformationReportCountsTheRetransmissionsOfTheRecordersInterval) {
  const test::RecorderSetup r{.type = QbxUlvoAtHrtNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  StartRecorder(r, std::vector<uint8_t>(300, 0x11), [](RegisterImage& rid) {
    const std::size_t slot = std::size_t(IntervalSlotRegister(1));
    rid[slot] = 0x22;  // acoustic transmission on (0x20), the period in minutes (0x02)
    rid.setWordAt(slot + 1, 30);
    rid.setWordAt(slot + 5, 100);
    for (std::size_t step = 115; step <= 128; ++step) rid[step] = 1;
    rid[196] = 4;   // transmit offset
    rid[197] = 10;  // retransmit every 10 minutes
  });
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  EXPECT_EQ(ReportLine("Transmit offset (sec)"), "\tTransmit offset (sec)       : 4\r");
  EXPECT_EQ(ReportLine("ReTransmit interval (min)"), "\tReTransmit interval (min)   : 10\r");
  EXPECT_EQ(ReportLine("ReTransmit each measurement"), "\tReTransmit each measurement : 2\r");
}

// The report the connection makes tells the recorder's two OP-IDs (registers 188 and 190, low
// byte first) before its transmit lines, the recorder being on line.
TEST_F(ConnectAcousticReportTest, TheConnectionsInformationReportTellsTheRecordersOpIds) {
  const test::RecorderSetup r{.type = QbxUlvoAtHrtNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  StartRecorder(r, std::vector<uint8_t>(300, 0x11), [](RegisterImage& rid) {
    for (std::size_t step = 115; step <= 128; ++step) rid[step] = 1;
    rid[188] = 0x39, rid[189] = 0x30;  // 12345
    rid[190] = 0x2A, rid[191] = 0x01;  // 298
    rid[196] = 4;
  });
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  EXPECT_EQ(ReportLine("OP-ID Temp"), "\tOP-ID Temp                : 12345\r");
  EXPECT_EQ(ReportLine("OP-ID HR"), "\tOP-ID HR                  : 298\r");
  const std::string report = ReportText();
  EXPECT_LT(report.find("OP-ID HR"), report.find("Transmit offset (sec)")) << report;
}

}  // namespace
}  // namespace velmora
