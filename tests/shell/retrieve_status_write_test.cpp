// Recorder > Retrieve tells the recorder its data is safe: a recorder of the MSO register layout
// (and the tilt recorder from firmware 5) takes the settings checksum and the retrieved state
// with command 14, each byte read back. Against the simulated recorder, offscreen.
#include <gtest/gtest.h>

#include <QAction>

#include <cstdint>
#include <vector>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "retrieving_main_window.h"

namespace velmora {
namespace {

constexpr std::uint8_t kRetrievedState = 2;

struct RetrieveStatusCase {
  TLoggerType type;
  std::uint8_t firmware;
};

class RetrieveStatusWriteTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }
};

TEST_F(RetrieveStatusWriteTest, TheMsoLayoutHearsItsDataIsRetrievedWithTheChecksum) {
  const RetrieveStatusCase cases[] = {{QBXWiskNr, 15}, {QbxTiltNr, 5}};
  for (const RetrieveStatusCase& c : cases) {
    SCOPED_TRACE(int(c.type));
    TearDownWindow();
    SetUpWindow(Asked::Text);
    ASSERT_LT(c.firmware, gLayoutMinVersion[c.type]);
    const test::RecorderSetup r{.type = c.type, .firmware = c.firmware, .serial = 523, .pssm = 0};
    StartRecorder(r, std::vector<uint8_t>(300, 0x41), [](RegisterImage&) {});
    ConnectAndRetrieve();
    for (const auto& box : boxes->Presented()) EXPECT_NE(box.caption, "Communication Fault!") << box.text;

    const auto writes = recorder->DataWrites(2);
    ASSERT_FALSE(writes.empty());
    const sim::SimDataWrite& last = writes.back();
    EXPECT_EQ(last.command, 14);
    ASSERT_EQ(last.data.size(), 3u);
    EXPECT_EQ(last.data[2], kRetrievedState);
    const std::vector<std::uint8_t> held = recorder->Registers();
    const std::size_t crc = gTypeTable[c.type].CRCA;
    EXPECT_EQ(held[45 - 1], kRetrievedState) << "the recorder keeps that its data is retrieved";
    EXPECT_EQ(held[crc - 1], last.data[0]);
    EXPECT_EQ(held[crc], last.data[1]);
  }
}

}  // namespace
}  // namespace velmora
