// The conversion of a GPS recorder retrieved from the Recorder menu and converted again by File >
// Reconvert Data, against the simulated recorder, offscreen: its own converter tells
// measurements from GPS records, and the data files and the position files reach the folder
// the user opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "link/connect_state.h"
#include "link/retrieval_state.h"
#include "main_window_fixture.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveGpsTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    ResetRetrievalState();
  }
  void TearDown() override {
    TearDownWindow();
    ResetRetrievalState();
  }

  fs::path SequenceFile(const char* extension) const {
    return fs::path(window->mainForm()->DataFileName).replace_extension(extension);
  }

  static std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  // The values of the data rows: each row without its number and date-time.
  static std::vector<std::string> Values(const fs::path& path) {
    std::vector<std::string> rows;
    for (const std::string& line : Lines(path)) {
      if (line.empty() || line[0] == '#') continue;
      std::size_t at = line.find('\t');
      at = line.find('\t', at + 1);
      rows.push_back(line.substr(at + 1));
    }
    return rows;
  }
};

// The raw data of the golden case model6_gps_global, with its plan and calibration in the
// recorder's registers: the temperatures and pressures, the GPS records and the compiled
// positions come out as the golden files hold them.
TEST_F(RetrieveGpsTest, AGpsRecorderRetrievalConvertsItsMeasurementsAndPositions) {
  const test::RecorderSetup r{.type = QBXGPSNr, .firmware = 14, .serial = 700};
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / "model6_gps_global";
  std::vector<uint8_t> memory;
  {
    std::ifstream dad(golden / "S700.DAD");
    for (int v; dad >> v;) memory.push_back(uint8_t(v));
  }
  RegisterImage rid = test::RidFor(r);
  const auto set = [&rid](std::initializer_list<std::pair<int, int>> regs) {
    for (auto [reg, v] : regs) rid[size_t(reg)] = uint8_t(v);
  };
  set({{60, 30}, {66, 0x18}, {67, 0}, {68, 2}, {69, 1}, {70, 0}, {71, 3}, {72, 0}});
  set({{73, 0x40}, {74, 0}, {75, 2}, {76, 2}, {77, 0}, {78, 3}, {79, 0}, {137, 0}, {138, 5}, {139, 1}, {140, 0}});
  set({{80, 0x28}, {81, 0}, {82, 1}, {83, 0}, {84, 30}, {85, 2}, {86, 0}});
  set({{166, 0}, {168, 0}, {169, 10}, {170, 2}, {171, 0}, {115, 1}, {116, 2}, {117, 3}});
  for (int step = 4; step <= 14; ++step) set({{114 + step, 1}});
  test::PutConstants(rid, 200, {0, 0.25L, 0, 0, 0, 0});
  test::PutConstants(rid, 260, {0, 0.001L, 0, 0, 0, 0});
  test::PutConstants(rid, 320, {40, 0.5L, 0, 0, 0, 0});
  const TRec& row = gTypeTable[r.type];
  SettingsCrcVariant v;
  v.recVersion = r.firmware;
  v.maxIndSize = row.MaxInd;
  StoreImageCrc(rid, SettingsImageCrc(rid, r.type, v), row.CRCA);
  std::vector<uint8_t> ram(row.MaxRam + 1, 0);
  const int64_t address = int64_t(memory.size()) + 1 + row.MaxInd;
  ram[49] = uint8_t(address >> 8);
  ram[50] = uint8_t(address & 0xFF);
  StartRecorder(r, rid, {ram.begin() + 1, ram.end()});
  FillRecorderMemory(r, std::move(memory));

  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->mainForm()->typeIni.gAfterDRView = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected) << (asked.empty() ? std::string() : asked.back());
  asked.clear();
  window->action(MenuId::RecorderRetrieve)->trigger();
  std::string said;
  for (const std::string& a : asked) said += a + "\n";
  for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
  ASSERT_TRUE(gDataRetrieved) << said;

  EXPECT_EQ(Values(SequenceFile(".DAT")), Values(golden / "S700.DAT")) << said;
  EXPECT_EQ(Values(SequenceFile(".DAB")), Values(golden / "S700.DAB"));
  // The position files: one line per fix and per attempt with a position; their clock follows
  // the recorder's start, so the counts and the agreement columns are compared.
  EXPECT_EQ(Lines(SequenceFile(".AGF")).size(), Lines(golden / "S700.AGF").size());
  const std::vector<std::string> pos = Lines(SequenceFile(".POS")), want = Lines(golden / "S700.POS");
  ASSERT_EQ(pos.size(), want.size());
  for (std::size_t i = 1; i < pos.size(); ++i)
    EXPECT_EQ(pos[i].substr(pos[i].find('\t', 12) + 1, 9), want[i].substr(want[i].find('\t', 12) + 1, 9)) << i;

  // File > Reconvert Data converts the kept raw data again through the GPS converter.
  for (const char* extension : {".DAT", ".GPS", ".POS", ".AGF"}) fs::remove(SequenceFile(extension));
  window->action(MenuId::FileReconvertCurrent)->trigger();
  said.clear();
  for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
  EXPECT_EQ(Values(SequenceFile(".DAT")), Values(golden / "S700.DAT")) << said;
  EXPECT_EQ(Lines(SequenceFile(".POS")).size(), want.size());
  EXPECT_EQ(Lines(SequenceFile(".AGF")).size(), Lines(golden / "S700.AGF").size());
}

}  // namespace
}  // namespace velmora
