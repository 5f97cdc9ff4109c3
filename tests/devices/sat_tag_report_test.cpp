// The satellite-tag driver's step log and status notifications against the simulated tag.
#include <gtest/gtest.h>

#include "devices/sat_tag_report.h"
#include "sat_tag_fixture.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stands in for both the log and the status receiver. Log lines, steps and status changes go to
// separate lists, so a test can check the order within a list but not between two lists.
class Recording : public IPtHessalReportLog, public IPtHessalStatus {
 public:
  void AddBufferMessage(const std::string& text) override { lines.push_back(text); }
  void BeginStep(const std::string& name) override { steps.push_back("+" + name); }
  // The end of a step carries no name, so it can be matched to its beginning only by position.
  void EndStep(bool result) override { steps.push_back(result ? "-ok" : "-failed"); }
  void InterruptLinesChanged() override { status.push_back("lines"); }
  void Register1Changed(int index, bool isZero) override {
    status.push_back("r1 " + std::to_string(index) + (isZero ? " zero" : ""));
  }
  void RegisterINTChanged(int index, std::uint8_t value) override {
    status.push_back("int " + std::to_string(index) + "=" + std::to_string(value));
  }
  void RxFilterModeChanged(int index, std::uint8_t value) override {
    status.push_back("rx " + std::to_string(index) + "=" + std::to_string(value));
  }
  std::vector<std::string> lines, steps, status;
};

class SatTagReportTest : public ::testing::Test, protected test::SatTagLink {
 protected:
  void SetUp() override {
    Connect();
    // A fixed time text lets the tests compare whole log lines.
    driver.timeText = [] { return std::string("14.12.2026 10:00:00"); };
  }
  test::TempDir dir;
  Recording sink;
  // Must stay below dir and sink: members are built in the order of declaration, and the driver is
  // given both. The one sink serves as log and as status receiver.
  TPtHessalReport driver{link, layout, dir.path(), sink, sink};
};

TEST_F(SatTagReportTest, ReportLinesGroupTheBytesInThrees) {
  // A space follows each full group of three bytes, even the last one, so six bytes end in a space
  // and four do not.
  EXPECT_EQ(HexGroups(Bytes{0x01, 0x02, 0x03, 0x04}), "010203 04");
  EXPECT_EQ(HexGroups(Bytes{0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03}), "ABCDEF 010203 ");
  // The columns are time, caption, six hex digits and data, separated by tabs. The last argument
  // is appended directly after the data, and empty data still leaves the final tab.
  driver.LogData(Bytes{0x01, 0x02, 0x03, 0x04}, "Caption", "#9");
  driver.LogData({}, "Empty", "");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"14.12.2026 10:00:00\tCaption\t000000\t010203 04#9",
                                                  "14.12.2026 10:00:00\tEmpty\t000000\t"}));
}

TEST_F(SatTagReportTest, APacketThatCannotBeReadIsReportedAsFailed) {
  // After this read the third column shows 010200 instead of 000000.
  ASSERT_TRUE(driver.ReadINTReg());
  tag.refused.insert(63);
  EXPECT_FALSE(driver.ReadRxBuffer());
  ASSERT_FALSE(sink.lines.empty());
  EXPECT_EQ(sink.lines.back(), "14.12.2026 10:00:00\tPacket Receive\t010200\t\tFailed");
  EXPECT_EQ(sink.steps, (std::vector<std::string>{"+ReadINTReg", "-ok", "+ReadRxBuffer", "-failed"}));
}

TEST_F(SatTagReportTest, NestedStepsCloseInnermostFirst) {
  Bytes program(256);
  SetBuffer(50, {});
  driver.ReadArticProgramFromLogger(program);
  ASSERT_EQ(sink.steps.size(), 4u);
  EXPECT_EQ(sink.steps[0], "+ReadArticProgramFromLogger");
  EXPECT_EQ(sink.steps[1], "+ReadBufferDataFromLogger 50 : 256");
  // Only the closing of the two steps is checked, not whether they succeeded. The inner step's
  // name carries the buffer number 50 and the size of `program`, 256.
  EXPECT_EQ(sink.steps[2].front(), '-');
  EXPECT_EQ(sink.steps[3].front(), '-');
}

TEST_F(SatTagReportTest, ExtraLinesOfTheCommandsThatHaveThem) {
  ASSERT_TRUE(driver.RequestBurnStatus());
  // This line has neither the time nor the tab-separated columns of the others.
  EXPECT_EQ(sink.lines.back(), "BurnStatus = 12:AB");
  EXPECT_EQ(sink.steps.front(), "+BurnStatus");

  tag.buffer84[0] = 0x84;
  ASSERT_TRUE(driver.Do84());
  // rfind with position 0 can match only at the start, so this checks the line's beginning. The
  // bytes after the first three are left open, and the next check covers the ending.
  EXPECT_EQ(sink.lines.back().rfind("14.12.2026 10:00:00\tTest 84\t000000\t840000 ", 0), 0u) << sink.lines.back();
  EXPECT_EQ(sink.lines.back().substr(sink.lines.back().size() - 3), "#84");

  ASSERT_TRUE(driver.OpenSessionRequest());
  EXPECT_EQ(sink.lines.back(), "14.12.2026 10:00:00\tOpen Session Request, start\t000000\t");

  ASSERT_TRUE(driver.ReadArticProgramVersion());
  EXPECT_EQ(sink.lines.back(), "14.12.2026 10:00:00\tArtic Program Version\t000000\tV02.03  ");

  // Three 16-bit numbers, low byte first: 0x03E8 is 1000, 0x012C is 300 and 0x00C8 is 200. They
  // are read back below as 1000:300:200.
  ASSERT_TRUE(driver.WriteArticProgramHeaderToLogger(Bytes{0xE8, 0x03, 0x2C, 0x01, 0xC8, 0x00}));
  Bytes header;
  ASSERT_TRUE(driver.ReadArticProgramHeaderFromLogger(header));
  EXPECT_EQ(sink.lines.back(), "14.12.2026 10:00:00\tArtic Program Size\t000000\t1000:300:200");

  // Kept as the last command, since the logger takes no new ones afterwards. It logs two lines,
  // hence the look at the last but one.
  ASSERT_TRUE(driver.InteractiveTest());
  ASSERT_GE(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[sink.lines.size() - 2],
            "14.12.2026 10:00:00\tInteractive mode, the logger is now unable to accept new commands\t000000\t");
  EXPECT_EQ(sink.lines.back(), "14.12.2026 10:00:00\tTo operate the logger press Close then reconnect (F10)\t000000\t");
}

TEST_F(SatTagReportTest, StatusChangesAreTold) {
  ASSERT_TRUE(driver.ArticChipPowerOn());
  ASSERT_TRUE(driver.ReadInterruptLines());
  ASSERT_TRUE(driver.ReadArticRxFilterMode());
  ASSERT_TRUE(driver.ArticChipPowerOff());
  // Powering on reports the three register 1 entries as not zero. Powering off reports them as
  // zero first and then the three INT registers as 0. The interrupt lines give a single notice
  // without values.
  EXPECT_EQ(sink.status,
            (std::vector<std::string>{"r1 0", "r1 1", "r1 2", "lines", "rx 0=5", "rx 1=6", "rx 2=7", "r1 0 zero",
                                      "r1 1 zero", "r1 2 zero", "int 0=0", "int 1=0", "int 2=0"}));
}

}  // namespace
}  // namespace velmora
