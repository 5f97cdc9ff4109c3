// The recorder information report of a recorder opened from its RID file after another
// recorder was connected: it tells what the file holds, not what the connection found.
#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "file_lines.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class OpenedRidReportTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Recorder > Connect to the recorder `r` (in sleep mode, its data retrieved), then Disconnect;
  // its RID file.
  fs::path ConnectAndDisconnect(const test::RecorderSetup& r, bool faultyChecksum) {
    StartRecorder(r, std::vector<uint8_t>(300, 0x11), [](RegisterImage&) {});
    if (faultyChecksum) {
      // Both reads of the RID come back with the same broken register: they pass on compare.
      std::vector<uint8_t> bad = test::Bytes(test::RidFor(r));
      bad[29] ^= 0xFF;
      recorder->SetAnswer(6, bad);
    }
    window->action(MenuId::RecorderConnect)->trigger();
    EXPECT_TRUE(ProgramSession().gConnected) << Told();
    window->action(MenuId::RecorderDisconnect)->trigger();
    return ProgramSession().gRecorderFileBase + ".RID";
  }

  // The report's line that begins with `start`.
  static std::string LineStarting(const fs::path& rit, const std::string& start) {
    for (const std::string& line : test::FileLines(rit))
      if (line.rfind(start, 0) == 0) return line;
    return "(no line)";
  }

  // How many message boxes showed `text`.
  long BoxesTelling(const std::string& text) const {
    const auto& shown = boxes->Presented();
    return std::count_if(shown.begin(), shown.end(), [&](const auto& box) { return box.text == text; });
  }

  // The line after the report's "CRC test on RID" line.
  static std::string LineAfterCrcTest(const fs::path& rit) {
    const std::vector<std::string> lines = test::FileLines(rit);
    const auto at = std::find(lines.begin(), lines.end(), "\tCRC test on RID          : Enabled");
    return at == lines.end() || at + 1 == lines.end() ? "(no line)" : *(at + 1);
  }
};

// Recorder M2222 was connected cleanly; its information report is gone. Recorder M1234's
// connection found a checksum fault that passed on comparing two reads. M2222's RID file
// opened from File > Browse makes its report again: no checksum fault is told for it, the
// empty line before the measurement settings follows the checksum line.
TEST_F(OpenedRidReportTest, AnotherRecordersChecksumFaultIsNotToldInTheReportMadeFromTheFile) {
  const fs::path other = ConnectAndDisconnect({.type = QBXVessaNr, .serial = 2222, .pssm = 2}, false);
  const fs::path otherReport = fs::path(other).replace_extension(".RIT");
  ASSERT_EQ(LineAfterCrcTest(otherReport), "");
  ASSERT_TRUE(fs::remove(otherReport));

  const fs::path faulty = ConnectAndDisconnect({.type = QBXVessaNr, .serial = 1234, .pssm = 2}, true);
  ASSERT_EQ(LineAfterCrcTest(fs::path(faulty).replace_extension(".RIT")), "\tCRC fault, passed on compare 2xRID")
      << "the connection's own report tells the fault";

  asked.clear();
  ASSERT_NO_FATAL_FAILURE(BrowseRecorderFile(other));
  ASSERT_NE(std::find(asked.begin(), asked.end(), "Make a new RIT file"), asked.end());
  EXPECT_EQ(LineAfterCrcTest(otherReport), "");
}

// The recorder noted its initiation on 12 December 2026 at 08:30 with second 75, a time that
// does not exist. Its report made at the connection, and again from its RID file, tells the
// time as not known (00:00:00) with the warning that the battery life is affected; the date
// stays.
TEST_F(OpenedRidReportTest, AnInitiationTimeWithImpossibleSecondsIsToldAsAnInvalidStartTime) {
  const std::string told =
      "Error in recorder start time\rBattery life will be incorrectly calculated\rThe number in the RID will stay as is";
  StartRecorder({.type = QBXVessaNr, .serial = 2222, .pssm = 2}, std::vector<uint8_t>(300, 0x11),
                [](RegisterImage& rid) { rid[21] = 75; });
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  const fs::path rid = ProgramSession().gRecorderFileBase + ".RID";
  const fs::path rit = fs::path(rid).replace_extension(".RIT");
  EXPECT_EQ(LineStarting(rit, "\tRecorder was started from PC"),
            "\tRecorder was started from PC  : 2026-12-12 00:00:00");
  EXPECT_EQ(BoxesTelling(told), 1) << Told();
  EXPECT_EQ(BoxesTelling("Error in recorder Initiation time"), 0) << Told();

  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_TRUE(fs::remove(rit));
  ASSERT_NO_FATAL_FAILURE(BrowseRecorderFile(rid));
  EXPECT_EQ(LineStarting(rit, "\tRecorder was started from PC"),
            "\tRecorder was started from PC  : 2026-12-12 00:00:00");
  EXPECT_EQ(BoxesTelling(told), 2) << Told();
}

}  // namespace
}  // namespace velmora
