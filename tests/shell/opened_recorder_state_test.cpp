// Opening a recorder from the recent list after other connections: its clock report and its
// battery estimate are its own, not what the last connection left.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The rows of the report's measurement table, up to the empty line after it.
std::vector<std::string> MeasurementTable(const fs::path& rit) {
  const auto lines = Lines(rit);
  std::vector<std::string> rows;
  bool in = false;
  for (const std::string& line : lines) {
    if (line.rfind("\tMeasurements ", 0) == 0) in = true;
    if (in && line.empty()) break;
    if (in) rows.push_back(line);
  }
  return rows;
}

class OpenedRecorderStateTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    window->chooseOpenFile = [](const QString&, const QString&, const QString&, const QString&) {
      return std::string();  // no measurement is chosen after the open
    };
  }
  void TearDown() override { TearDownWindow(); }

  // Recorder > Connect to `r` with its clock showing `clock`, then Recorder > Disconnect;
  // gives the recorder's RID file.
  fs::path ConnectAndLeave(const test::RecorderSetup& r, std::vector<uint8_t> ram,
                           std::vector<uint8_t> clock = {0x14, 0x12, 0x26, 0x05, 0x29, 0x10}) {
    RegisterImage registers = test::RidFor(r);
    registers[2] = gTypeCodesNew[r.type];  // as the recorder's own image holds it
    test::SealSettings(registers, r);
    sim::SimModel model = test::SimModelOf(r, registers, std::move(ram));
    model.clock = std::move(clock);
    model.trim = 0x42;
    StartSimRecorder(r.type, std::move(model));
    PlugRecorder();
    window->action(MenuId::RecorderConnect)->trigger();
    EXPECT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    const fs::path rid = window->mainForm()->RecorderFileName;
    window->action(MenuId::RecorderDisconnect)->trigger();
    EXPECT_FALSE(ProgramSession().gConnected);
    return rid;
  }

  // File > the recent-recorder item of `rid`.
  void OpenRecent(const fs::path& rid) {
    window->RefreshMenus();
    for (QAction* item : window->findChildren<QAction*>()) {
      if (!item->objectName().startsWith(QStringLiteral("LF")) || !item->isVisible()) continue;
      if (!item->text().endsWith(QString::fromStdString(rid.string()))) continue;
      item->trigger();
      ASSERT_EQ(window->mainForm()->RecorderFileName, rid.string()) << ::testing::PrintToString(asked);
      return;
    }
    FAIL() << "no recent item for " << rid;
  }

  const test::RecorderSetup first{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  const test::RecorderSetup second{.type = QBXVessaNr, .firmware = 20, .serial = 4321, .pssm = 2};
};

// The sim clock bytes are day, month, year, second, minute, hour in BCD; control 0x00, 0x20 and
// trim 0x42 (66).
TEST_F(OpenedRecorderStateTest, TheClockReportOfAnOpenedRecorderIsItsOwnLastConnection) {
  const fs::path rid = ConnectAndLeave(first, test::RamFor(first));
  ConnectAndLeave(second, test::RamFor(second), {0x03, 0x04, 0x25, 0x59, 0x58, 0x23});
  const fs::path cct = fs::path(rid).replace_extension(".CCT");
  ASSERT_TRUE(fs::remove(cct));

  OpenRecent(rid);
  const auto lines = Lines(cct);
  ASSERT_GE(lines.size(), 17u) << "the report is written again from the clock file";
  EXPECT_EQ(lines[5], "\tRID connection time and recorder CLK data");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 17),
            (std::vector<std::string>{"\tCLK-Year reg.    : 26", "\tCLK-Month reg.   : 12", "\tCLK-Day reg.     : 14",
                                      "\tCLK-Hour reg.    : 10", "\tCLK-Minute reg.  : 29", "\tCLK-Second reg.  : 5",
                                      "\tCLK-Contr1 reg.  : 0", "\tCLK-Contr2 reg.  : 32", "\tCLK-Trim reg.    : 66"}));
}

// A clock file cut short holds no record: the opened recorder gets no clock report rather
// than one of the recorder connected before it.
TEST_F(OpenedRecorderStateTest, AClockFileCutShortGivesNoClockReport) {
  const fs::path rid = ConnectAndLeave(first, test::RamFor(first));
  ConnectAndLeave(second, test::RamFor(second), {0x03, 0x04, 0x25, 0x59, 0x58, 0x23});
  const fs::path clk = fs::path(rid).replace_extension(".CLK");
  fs::resize_file(clk, 10);
  const fs::path cct = fs::path(rid).replace_extension(".CCT");
  ASSERT_TRUE(fs::remove(cct));

  OpenRecent(rid);
  EXPECT_FALSE(fs::exists(cct)) << ::testing::PrintToString(Lines(cct));
}

TEST_F(OpenedRecorderStateTest, ARebuiltRecorderReportCarriesTheOpenedRecordersEstimate) {
  const fs::path rid = ConnectAndLeave(first, test::RamFor(first));
  const auto own = MeasurementTable(fs::path(rid).replace_extension(".RIT"));
  const fs::path other = ConnectAndLeave(second, std::vector<uint8_t>(gTypeTable[second.type].MaxRam + 1, 0));
  ASSERT_FALSE(own.empty());
  ASSERT_NE(MeasurementTable(fs::path(other).replace_extension(".RIT")), own) << "an empty memory counts otherwise";

  ASSERT_TRUE(fs::remove(fs::path(rid).replace_extension(".RIT")));
  answer = kIdOk;  // "Make a new RIT file"
  OpenRecent(rid);
  EXPECT_EQ(MeasurementTable(fs::path(rid).replace_extension(".RIT")), own);
}

// The recorder connected before left its sequence's report; the opened recorder, with no
// measurement chosen, does not show it as its own current one.
TEST_F(OpenedRecorderStateTest, AnOpenedRecorderShowsNoMeasurementOfTheRecorderBefore) {
  const fs::path rid = ConnectAndLeave(first, test::RamFor(first));
  ConnectAndLeave(second, test::RamFor(second));
  const fs::path otherReport = fs::path(window->mainForm()->DataFileName).replace_extension(".CIT");
  std::ofstream(otherReport) << "#Conversion of the recorder before\r\n";

  OpenRecent(rid);
  window->RefreshMenus();
  ASSERT_TRUE(window->menu(MenuId::ViewMeasurementData)->menuAction()->isEnabled());
  const std::size_t before = boxes->Presented().size();
  window->measurementTextCurrent(1)->trigger();  // View > Measurement Data > CIT > Current
  const auto presented = boxes->Presented();
  ASSERT_EQ(presented.size(), before + 1) << "the report of the recorder before was shown";
  const std::string& said = presented.back().text;
  EXPECT_TRUE(said.ends_with(".CIT does not exist.")) << said;
  EXPECT_EQ(said.find(otherReport.filename().string()), std::string::npos) << said;

  asked.clear();
  window->dataTrendCurrent(1)->trigger();  // View > Data Trend and Table > DAT > Current
  ASSERT_EQ(asked.size(), 1u) << Said();
  EXPECT_EQ(asked.front().find(otherReport.stem().string()), std::string::npos) << asked.front();
}

// While a recorder is on line no other recorder is opened from the recent list over it.
TEST_F(OpenedRecorderStateTest, WhileOnLineNoRecentRecorderIsOpened) {
  const fs::path rid = ConnectAndLeave(first, test::RamFor(first));
  RegisterImage registers = test::RidFor(second);
  registers[2] = gTypeCodesNew[second.type];
  test::SealSettings(registers, second);
  StartRecorder(second, registers, test::RamFor(second));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
  const std::string connected = window->mainForm()->RecorderFileName;

  window->RefreshMenus();
  QAction* recent = nullptr;
  for (QAction* item : window->findChildren<QAction*>())
    if (item->objectName().startsWith(QStringLiteral("LF")) && item->isVisible() &&
        item->text().endsWith(QString::fromStdString(rid.string())))
      recent = item;
  ASSERT_NE(recent, nullptr);
  EXPECT_FALSE(recent->isEnabled());
  recent->trigger();
  EXPECT_EQ(window->mainForm()->RecorderFileName, connected);
  EXPECT_EQ(CurrentLogger().RecorderName, "M4321");

  window->action(MenuId::RecorderDisconnect)->trigger();
  window->RefreshMenus();
  EXPECT_TRUE(recent->isEnabled()) << "off line the recorder can be opened again";
}

// The remade report tells the opened recorder's own sequence number, not the one of the
// recorder connected before it.
TEST_F(OpenedRecorderStateTest, ARebuiltRecorderReportTellsItsOwnSequenceNumber) {
  const fs::path rid = ConnectAndLeave(first, test::RamFor(first));
  test::RecorderSetup later = second;
  later.sequence = 9;
  ConnectAndLeave(later, test::RamFor(later));
  ASSERT_TRUE(fs::remove(fs::path(rid).replace_extension(".RIT")));
  answer = kIdOk;  // "Make a new RIT file"
  OpenRecent(rid);
  const auto lines = Lines(fs::path(rid).replace_extension(".RIT"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tMeasurement sequence number: 5"), lines.end())
      << ::testing::PrintToString(lines);
}

// The remade report tells when the opened RID was saved, the recorder's last connection.
TEST_F(OpenedRecorderStateTest, ARebuiltRecorderReportTellsWhenItsRidWasSaved) {
  const fs::path rid = ConnectAndLeave(first, test::RamFor(first));
  std::tm saved{};
  saved.tm_year = 2026 - 1900, saved.tm_mon = 12 - 1, saved.tm_mday = 14;
  saved.tm_hour = 10, saved.tm_min = 31, saved.tm_sec = 0, saved.tm_isdst = -1;
  const auto savedAt = std::chrono::system_clock::from_time_t(std::mktime(&saved));
  fs::last_write_time(rid, std::chrono::file_clock::from_sys(savedAt));
  ASSERT_TRUE(fs::remove(fs::path(rid).replace_extension(".RIT")));
  answer = kIdOk;  // "Make a new RIT file"
  OpenRecent(rid);
  const auto lines = Lines(fs::path(rid).replace_extension(".RIT"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tPC Connection Time            : 2026-12-14 10:31:00"), lines.end())
      << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace velmora
