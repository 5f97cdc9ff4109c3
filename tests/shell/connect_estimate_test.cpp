// The battery and memory estimate a connection makes, offscreen over the simulated recorder:
// it reckons the battery left at the connection's own clock and replays the bytes the
// connection read from the recorder's memory, told once when the memory cannot hold them.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "core/text_pad.h"
#include "core/utc.h"
#include "data/ui/tabular_forms.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"
#include "old_tarvik_zell.h"
#include "posted_events.h"
#include "read_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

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
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  ASSERT_TRUE(test::DeliverPostedEvents());  // the worker's status records
  EXPECT_EQ(window->PanelText(kPanelBattery).toStdString(), "Battery Remaining: 89%");

  window->action(MenuId::RecorderDisconnect)->trigger();  // to sleep, as an old Tarvik Zell leaves
  EXPECT_FALSE(ProgramSession().gConnected) << Said();
}

TEST_F(ConnectEstimateTest, AMemoryPointerBeyondTheMemoryIsToldOnce) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 321, .pssm = 2};
  std::vector<uint8_t> ram = test::RamFor(r);
  // The RAM's banked pointer: bank 31, far past the recorder's memory (the RAM dump starts at
  // register 1).
  ram[48 - 1] = 31, ram[49 - 1] = 0xFF, ram[50 - 1] = 0xFF;
  StartRecorder(r, test::RidFor(r), ram);
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();

  // The connection corrects the count and says so; its estimate replays the corrected count.
  const auto told = BoxesCaptioned("Wrong RID-number of meas.bytes used");
  ASSERT_EQ(told.size(), 1u) << Said();
  EXPECT_TRUE(told[0].text.starts_with("Changed from ")) << told[0].text;
  EXPECT_TRUE(told[0].text.ends_with(" to " + std::to_string(ProgramSession().gLastUplNrByte))) << told[0].text;
}

// A recorder of the later families keeps in its RID the memory pointer its start wrote; the
// bytes it holds are the ones its memory's own pointer gives, whatever the RID's says.
TEST_F(ConnectEstimateTest, ALaterFamilyRecorderIsRetrievedByTheBytesItsMemoryHolds) {
  struct Case {
    const char* rid;
    uint8_t pointer[4];  // registers 48..51, lowest first
    uint16_t serial;
  };
  const Case cases[] = {
      {"the start's empty memory", {0, 0, 0, 0}, 321},
      {"a pointer beyond any memory", {0, 0, 0, 0x10}, 322},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rid);
    TearDownWindow();
    SetUpWindow(Asked::Text);
    const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = c.serial, .pssm = 0};
    RegisterImage rid = test::RidFor(r);
    for (int i = 0; i < 4; ++i) rid[48 + i] = c.pointer[i];
    test::SealSettings(rid, r);
    StartRecorder(r, rid, test::RamFor(r));  // 1024 bytes in the memory
    int questions = 0;
    window->askRetrieveQuestion = [&] {
      ++questions;
      return RememberAnswer{false, false};
    };
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();

    EXPECT_EQ(questions, 1) << "a measuring recorder with data is offered its retrieval";
    EXPECT_EQ(ProgramSession().gLastUplNrByte, 1024) << "the bytes a retrieval reads";
    EXPECT_TRUE(BoxesCaptioned("Wrong RID-number of meas.bytes used").empty()) << Said();
  }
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
  ASSERT_TRUE(ProgramSession().gConnected) << Said();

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

// An accelerometer recorder measuring a primary interval of 1 s, every measurement its G-th: each
// such measurement brings its temperature and its activity record, M0 + M1 bytes, towards the
// 256-byte pages the recorder pays for. The figures are those of
// tests/data/estimate/activity_kind1_golden.py, worked out from the estimate's rules.
TEST_F(ConnectEstimateTest, AnAccelerometerRecorderPaysThePagesOfItsPrimaryMeasurementsToo) {
  TearDownWindow();
  SetUpWindow(Asked::Text, {QbxVessaActNr});  // the accelerometer recorders are another line's
  const test::RecorderSetup r{.type = QbxVessaActNr, .firmware = 20, .serial = 3601, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  rid[2] = gTypeCodesNew[r.type];
  rid.setWordAt(16, 65535);  // the battery full at the initiation
  rid[66] = 0x09;            // interval type 1: seconds, primary and secondary settings on
  rid.setWordAt(67, 1);      // 1 s
  rid[69] = 0x01;            // primary
  rid[70] = 1;               // G
  rid.setWordAt(71, 60000);  // N
  for (int step = 1; step <= 14; ++step) rid[114 + step] = 1;
  test::SealSettings(rid, r);
  std::vector<uint8_t> ram = test::RamFor(r);
  constexpr uint32_t kBytes = 800044;  // the pointer in RAM registers 48 (highest), 49 and 50
  ram[48 - 1] = uint8_t(kBytes >> 16), ram[49 - 1] = uint8_t(kBytes >> 8), ram[50 - 1] = uint8_t(kBytes);
  StartRecorder(r, rid, ram);
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  ASSERT_EQ(ProgramSession().gLastUplNrByte, int32_t(kBytes));

  EXPECT_EQ(ProgramSession().gConnectEstimate.Total_Meas, 40001);
  EXPECT_NEAR(ProgramSession().gConnectEstimate.BEUsed, 60159.4048, 0.01);
  const fs::path rit = fs::path(window->mainForm()->RecorderFileName).replace_extension(".RIT");
  const std::string text = test::ReadAll(rit);
  // The percentages with the data files' decimal point, a comma unless the user chose another.
  EXPECT_NE(text.find("\t       At initiation time (%) : 100,0\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t            Remaining now (%) :  13,6\r\n"), std::string::npos) << text;
}

// A QBX Vessa of firmware 20 (at or above 16) has the larger memory of 130751 bytes, not the
// 65214 of the first ones: the 32000 bytes it holds are Trunc(32000 / 130751 x 100 + 0.5) = 24 %
// of it in the information report, not 49 %.
TEST_F(ConnectEstimateTest, TheMemoryUsedIsAShareOfTheMemoryOfTheRecordersFirmware) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1235, .pssm = 2};
  std::vector<uint8_t> ram = test::RamFor(r);
  // Bank 0, the write address 32320: 32320 - 1 - 319 (the registers ahead of the data) bytes.
  ram[48 - 1] = 0, ram[49 - 1] = 0x7E, ram[50 - 1] = 0x40;
  StartRecorder(r, test::RidFor(r), ram);
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  ASSERT_FALSE(ProgramSession().gType2Reg11) << "not the double memory of the register-11 Vessa";
  ASSERT_EQ(ProgramSession().gLastUplNrByte, 32000);

  const fs::path rit = fs::path(window->mainForm()->RecorderFileName).replace_extension(".RIT");
  const std::string text = test::ReadAll(rit);
  EXPECT_NE(text.find("\tMemory used Byte / (%)        : 32000  /  24\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
