// Recorder > Connect takes a measuring recorder out of measurement mode: it writes the sleep
// state 3 with command 14, alone for the newer register layout, with the settings checksum for
// the MSO layout. Against the simulated recorder, offscreen.
#include <gtest/gtest.h>

#include <QAction>

#include <cstdint>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

constexpr std::uint8_t kStatusWriteCommand = 14;
constexpr std::size_t kStatusWriteSleepMode = 45;
constexpr std::uint8_t kStatusWriteRemoved = 3;  // taken out of measurement mode, data not retrieved

struct StatusWriteCase {
  TLoggerType type;
  std::uint8_t firmware;
  std::size_t bytes;  // 1: the sleep mode alone; 3: the checksum, then the sleep mode
};

class ConnectStatusWriteTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Recorder > Connect to the measuring recorder of `c`; no retrieval offered at once.
  void ConnectMeasuring(const StatusWriteCase& c) {
    const test::RecorderSetup r{.type = c.type, .firmware = c.firmware, .serial = 412, .pssm = 0};
    StartRecorder(r, test::RidFor(r), test::RamFor(r));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
  }

  std::vector<sim::SimDataWrite> StatusWrites() const {
    std::vector<sim::SimDataWrite> found;
    for (const sim::SimDataWrite& w : recorder->DataWrites(1))
      if (w.command == kStatusWriteCommand) found.push_back(w);
    return found;
  }
};

// A recorder of the newer layout answers each byte of its status write with the echo alone:
// when the connection is over, nothing the recorder sent waits unread on the line, where the
// next command would take it for its echo.
TEST_F(ConnectStatusWriteTest, TheNewerLayoutTakesTheSleepStateAloneAndLeavesNothingOnTheLine) {
  const StatusWriteCase c{TarvikTDNr, 13, 1};
  ASSERT_GE(c.firmware, gLayoutMinVersion[c.type]);
  ConnectMeasuring(c);
  EXPECT_TRUE(window->connectLines().contains("Updating settings to recorder  \tOK")) << Said();
  const auto writes = StatusWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data, std::vector<std::uint8_t>{kStatusWriteRemoved});
  EXPECT_EQ(recorder->Registers()[kStatusWriteSleepMode - 1], kStatusWriteRemoved);

  recorder->WaitUntilAnswered(link.Form2.ComPort);
  EXPECT_EQ(link.Form2.ComPort.inputCount(), 0u) << "every byte the recorder sent was read";
}

// The MSO layout (and the tilt recorder from firmware 5) takes the checksum of the settings with
// the sleep state, then the state, each byte read back by the recorder once more.
TEST_F(ConnectStatusWriteTest, TheMsoLayoutTakesTheChecksumAndTheSleepState) {
  const StatusWriteCase cases[] = {{QBXWiskNr, 15, 3}, {QBXTiskNr, 5, 3}, {QbxTiltNr, 5, 3}};
  for (const StatusWriteCase& c : cases) {
    SCOPED_TRACE(int(c.type));
    TearDownWindow();
    SetUpWindow(Asked::Text);
    ASSERT_LT(c.firmware, gLayoutMinVersion[c.type]);
    ConnectMeasuring(c);
    EXPECT_TRUE(window->connectLines().contains("Updating settings to recorder  \tOK")) << Said();
    for (const auto& box : boxes->Presented()) EXPECT_NE(box.caption, "Communication Fault!") << box.text;
    const auto writes = StatusWrites();
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_EQ(writes[0].data.size(), c.bytes);
    EXPECT_EQ(writes[0].terminators, std::vector<std::uint8_t>(c.bytes, 0x55));
    EXPECT_EQ(writes[0].data[2], kStatusWriteRemoved);
    const std::vector<std::uint8_t> held = recorder->Registers();
    const std::size_t crc = gTypeTable[c.type].CRCA;
    EXPECT_EQ(held[kStatusWriteSleepMode - 1], kStatusWriteRemoved);
    EXPECT_EQ(held[crc - 1], writes[0].data[0]);
    EXPECT_EQ(held[crc], writes[0].data[1]);
  }
}

}  // namespace
}  // namespace velmora
