// The battery and memory estimate a connection makes, offscreen over the simulated recorder:
// it reckons the battery left at the connection's own clock and tells the user when it
// corrects a bytes-used count the recorder's memory cannot hold.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/text_pad.h"
#include "core/utc.h"
#include "data/ui/tabular_forms.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"
#include "old_tarvik_zell.h"
#include "posted_events.h"

namespace velmora {
namespace {

class ConnectEstimateTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  std::vector<MessageBoxRequest> BoxesCaptioned(std::string_view caption) const {
    std::vector<MessageBoxRequest> found;
    for (const auto& box : boxes->Presented())
      if (box.caption == caption) found.push_back(box);
    return found;
  }
};

TEST_F(ConnectEstimateTest, TheBatteryLeftIsReckonedAtTheConnectionsClock) {
  test::PlugFreshOldTarvikZell(*this);

  // A thousand days after the initiation by the connection's clock the recorder has slept
  // 24000 hours at 3.425 + 1.0 uA of its 1020000 uAh: 913800 uAh, 895.88 tenths of a percent,
  // 896, shown as 89 %.
  window->connectOptions.now = [] { return EncodeDateTime({2029, 9, 7}, {8, 30, 0, 0}); };
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected) << Said();
  ASSERT_TRUE(test::DeliverPostedEvents());  // the worker's status records
  EXPECT_EQ(window->PanelText(kPanelBattery).toStdString(), "Battery Remaining: 89%");

  window->action(MenuId::RecorderDisconnect)->trigger();  // to sleep, as an old Tarvik Zell leaves
  EXPECT_FALSE(gConnected) << Said();
}

TEST_F(ConnectEstimateTest, ABytesUsedCountBeyondTheMemoryInTheRidIsCorrectedAndTold) {
  const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  // The RID's memory pointer, 32 bits from register 48 up: 0x10000000 bytes, more than any
  // recorder holds; the RAM's pointer (1024 bytes) is sound, so only the estimate meets it.
  rid[48] = 0, rid[49] = 0, rid[50] = 0, rid[51] = 0x10;
  test::SealSettings(rid, r);
  StartRecorder(r, rid, test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected) << Said();

  const auto told = BoxesCaptioned("Wrong RID-number of meas.bytes used");
  ASSERT_EQ(told.size(), 1u) << Said();
  EXPECT_TRUE(told[0].text.starts_with("Changed from 268435456 to ")) << told[0].text;
}

// The rows of the information report's measurement table, between its rule and the empty line.
std::vector<std::string> MeasurementTableRows(const std::filesystem::path& report) {
  std::ifstream in(report, std::ios::binary);
  std::vector<std::string> rows;
  bool inTable = false, pastRule = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "\tMeasurements           Number    Mem.used(%)") {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (!pastRule) {
      pastRule = true;  // the dashes under the head
      continue;
    }
    if (line.empty()) break;
    rows.push_back(line);
  }
  return rows;
}

TEST_F(ConnectEstimateTest, TheInformationReportTablesBothChannelsOfATwoChannelRecorder) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected) << Said();

  // A temperature and pressure recorder: its estimate labels two channels, and the table of its
  // .RIT has a row for each, the names padded to 23 characters.
  TTabularForm* reports = gTextFormList().Find(CurrentLogger().RecorderName);
  ASSERT_NE(reports, nullptr);
  const std::filesystem::path rit = reports->FilePaths()[0];
  ASSERT_EQ(rit.extension(), ".RIT");
  const auto rows = MeasurementTableRows(rit);
  ASSERT_EQ(rows.size(), 2u) << (rows.empty() ? std::string("no rows") : rows[0]);
  EXPECT_EQ(rows[0].substr(0, 24), "\t" + PadRightSpaces(23, "Temperature"));
  EXPECT_EQ(rows[1].substr(0, 24), "\t" + PadRightSpaces(23, "Pressure   "));
}

}  // namespace
}  // namespace velmora
