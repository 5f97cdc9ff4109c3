// The listings a connection writes beside the recorder's files: connecting
// from the main window's Recorder menu to the simulated recorder, offscreen.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "data/ui/tabular_forms.h"
#include "link/info_report.h"
#include "shell/main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ConnectListingsTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Starts the simulated recorder `r` and makes its folder in the type folder, where its
  // sequences' files go; returns the folder.
  fs::path StartWithFolder(const test::RecorderSetup& r, const RegisterImage& rid) {
    StartRecorder(r, rid, test::RamFor(r));
    const fs::path folder = fs::path(gTypeDir) / TCurrentLogger::GetRecorderLetterAndSerial(r.type, r.serial);
    fs::create_directories(folder);
    return folder;
  }
  static void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
};

TEST_F(ConnectListingsTest, ConnectListsTheRegistersAndComparesThemWithTheSequencesSettings) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .sequence = 5};
  const RegisterImage rid = test::RidFor(r);
  const fs::path folder = StartWithFolder(r, rid);
  const std::string name = TCurrentLogger::GetRecorderLetterAndSerial(r.type, r.serial);
  // The settings written at the start of sequence 5 differ from the recorder in register 3.
  std::vector<uint8_t> mdd = test::Bytes(rid);
  mdd[2] ^= 0x10;
  WriteBytes(folder / ("5" + name + ".MDD"), mdd);
  ProgramSession().gCrcTestOnRid = false;

  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());

  const fs::path base = folder / ("5" + name);
  for (const char* ext : {".MET", ".MRT", ".MDR", ".DMD"})
    EXPECT_TRUE(fs::exists(fs::path(base).replace_extension(ext))) << ext;
  EXPECT_TRUE(fs::exists(folder / ("x5" + name + ".MET")));
  EXPECT_EQ(window->session().gCompareErrors, 1);
  TTabularForm* reports = gTextFormList().Find(name);
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(reports->FilePaths().back(), fs::path(base).replace_extension(".DMD").string());
}

// The comparison shown beside the listings of a chosen .MED is that of the chosen
// files, whatever the count the connection before left behind.
TEST_F(ConnectListingsTest, SelectShowsTheComparisonOfTheChosenFilesAfterAConnectionWithoutDifferences) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .sequence = 6};
  const RegisterImage rid = test::RidFor(r);
  const fs::path folder = StartWithFolder(r, rid);
  const std::string name = TCurrentLogger::GetRecorderLetterAndSerial(r.type, r.serial);
  const auto write = [&](const std::string& file, const std::vector<uint8_t>& bytes) { WriteBytes(folder / file, bytes); };
  // Sequence 6, the recorder's own, was started with the settings it still holds.
  write("6" + name + ".MDD", test::Bytes(rid));
  // Sequence 5 ended with register 3 (compared) and register 20 (not compared) unlike its start.
  std::vector<uint8_t> med(319), mdd;
  for (std::size_t reg = 1; reg <= med.size(); ++reg) med[reg - 1] = uint8_t(reg * 7 % 256);
  mdd = med;
  mdd[3 - 1] = 22;
  mdd[20 - 1] = 1;
  write("5" + name + ".MED", med);
  write("5" + name + ".MDD", mdd);
  ProgramSession().gProductionMode = true;
  window->RefreshMenus();
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return (folder / ("5" + name + ".MED")).string();
  };
  const fs::path dmd = folder / ("5" + name + ".DMD");

  window->registerListingsItem(true)->trigger();  // sequence 5 listed before the connection
  ASSERT_TRUE(fs::exists(dmd));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(window->session().gCompareErrors, 0);
  ASSERT_FALSE(fs::exists(folder / ("6" + name + ".DMD")));
  window->registerListingsItem(true)->trigger();

  // The comparison is the last page shown, on top.
  TTabularForm* texts = gTextFormList().Find(name);
  ASSERT_NE(texts, nullptr);
  ASSERT_GE(texts->ActivePage(), 0);
  EXPECT_EQ(texts->FilePaths()[std::size_t(texts->ActivePage())], dmd.string());
  EXPECT_EQ(window->session().gCompareErrors, 1);
  std::ifstream in(dmd, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Register 3 (PSN) holds 21 in the .MED and 22 in the .MDD.
  const std::string tail =
      "   ----------------------------------\r\n"
      "     3     21     22    PSN      \r\n"
      "   ---------------------------\r\n"
      "   Number of Errors: 1\r\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
}  // namespace velmora
