// What the main window's boxes say when something cannot be done, read as a user reads
// them: every box goes through the program's message box service, here a recorder.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/message_box.h"
#include "data/ui/tabular_forms.h"
#include "data/ui/wait_window.h"
#include "main_window_fixture.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class MainWindowTextsTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    test::StartProgram();
    SetMessageBoxService(boxes);
    CreateWindow(Asked::Nothing);  // the window's own boxes, as the program shows them
  }
  void TearDown() override {
    window.reset();
    SetMessageBoxService(nullptr);
  }
  std::vector<MessageBoxRequest> Shown(std::size_t from) const {
    const auto all = boxes->Presented();
    return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
  }
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

// Help > Check for Updates without an update server says so, as Download Help Files does, in
// a box that stays until the user has read it.
TEST_F(MainWindowTextsTest, CheckForUpdatesWithoutAServerSaysSo) {
  const std::size_t before = boxes->Presented().size();
  window->RefreshMenus();
  QAction* item = window->action(MenuId::HelpCheckForUpdates);
  ASSERT_TRUE(item->isVisible() && item->isEnabled());
  item->trigger();
  const auto shown = Shown(before);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Check for Updates");
  EXPECT_EQ(shown[0].text, "No update server is set.");
  EXPECT_EQ(shown[0].autoCloseMs, 0) << "it does not close by itself";
}

// A file that holds no text is named as no data file, and its bytes are not shown as text.
TEST_F(MainWindowTextsTest, ImportingAFileThatIsNoDataFileSaysSoAndShowsNoBytes) {
  const fs::path junk = dir / "elsewhere" / "junk.DAT";
  fs::create_directories(junk.parent_path());
  {
    std::ofstream out(junk, std::ios::binary);
    for (int i = 0; i < 512; ++i) out.put(char(i & 0xFF));
  }
  window->chooseOpenFiles = [&](const QString&, const QString&, const QString&) {
    return QStringList{QString::fromStdString(junk.string())};
  };
  const std::size_t before = boxes->Presented().size();
  const int windowsBefore = int(window->mdiArea()->subWindowList().size());
  window->action(MenuId::FileImport)->trigger();
  const auto shown = Shown(before);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Not a data file (it holds no text)\r" + junk.string());
  EXPECT_EQ(int(window->mdiArea()->subWindowList().size()), windowsBefore) << "no window of bytes";
}

// An emptied data file (one cut off before its first byte) is told as a file without data, not
// as a data file whose format disagrees with the user's settings.
TEST_F(MainWindowTextsTest, ImportingAnEmptyDataFileSaysItHoldsNoData) {
  const fs::path empty = dir / "elsewhere" / "V1234_3.DAT";
  fs::create_directories(empty.parent_path());
  std::ofstream(empty, std::ios::binary).close();
  window->chooseOpenFiles = [&](const QString&, const QString&, const QString&) {
    return QStringList{QString::fromStdString(empty.string())};
  };
  const std::size_t before = boxes->Presented().size();
  window->action(MenuId::FileImport)->trigger();
  const auto shown = Shown(before);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "No data in " + empty.string());
  EXPECT_EQ(gGraphFormList().Find("V1234_3"), nullptr) << "no chart";
}

// The wait bar of a data file being read runs up to the number of the first whole row among its
// last 200 bytes. Measurement numbers reach 4294967295; one beyond a 32-bit integer gives no
// count (an open bar), one within gives its own. Every row below is 36 bytes long, so the last
// 200 bytes begin 20 bytes into the sixth row from the end and the fifth from the end is the
// first whole one.
TEST_F(MainWindowTextsTest, TheWaitBarOfAnImportedFileTakesOnlyACountThatIsAnInteger) {
  struct Case {
    uint32_t fifthFromEnd;
    int bar;
  };
  for (const Case& c :
       {Case{2147483600u, 2147483600}, Case{2147483647u, 2147483647}, Case{2147483648u, 0}, Case{4294967290u, 0}}) {
    SCOPED_TRACE(c.fifthFromEnd);
    const fs::path file = dir / "elsewhere" / ("V1234_" + std::to_string(c.fifthFromEnd) + ".DAT");
    fs::create_directories(file.parent_path());
    {
      std::ofstream out(file, std::ios::binary);
      out << "#B\tCreated:\t01.01.24 00:00:00\r\n##\tSeries\t0\tTemp(C)\tclRed\t0\tTemp(C)\t1\r\n"
             "#2\tDate & Time:\t1\r\n#6\tDecimal point:\t.\r\n#7\tDate def.:\tyyyy-mm-dd\t-\r\n"
             "#8\tTime def.:\t:\r\n";
      for (uint32_t n = c.fifthFromEnd - 3; n <= c.fifthFromEnd + 4; ++n) out << n << "\t2024-01-01 00:00:00\t1.5\r\n";
    }
    window->chooseOpenFiles = [&](const QString&, const QString&, const QString&) {
      return QStringList{QString::fromStdString(file.string())};
    };
    const std::size_t before = boxes->Presented().size();
    window->action(MenuId::FileImport)->trigger();
    EXPECT_TRUE(Shown(before).empty());
    EXPECT_EQ(MF().ProgressBar1->maximum(), c.bar);
    EXPECT_NE(gGraphFormList().Find(file.stem().string()), nullptr) << "the chart opens";
  }
}

// A manual that no program can open names the file and the missing opener.
TEST_F(MainWindowTextsTest, AManualWithoutAnOpenerNamesTheFile) {
  const fs::path emptyBin = dir / "empty-bin";
  fs::create_directories(emptyBin);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", emptyBin.c_str(), 1);
  const std::size_t before = boxes->Presented().size();
  window->RefreshMenus();
  window->action(MenuId::HelpTroubleshooting)->trigger();
  setenv("PATH", path.c_str(), 1);
  const auto shown = Shown(before);
  ASSERT_EQ(shown.size(), 1u);
  const std::string& text = shown[0].text;
  EXPECT_EQ(text.rfind("There is no application associated with the given file name extension.\r", 0), 0u) << text;
  EXPECT_NE(text.find("_Tsh.pdf"), std::string::npos) << "the manual is named\n" << text;
  EXPECT_NE(text.find("xdg-open was not found (it comes with the package xdg-utils)"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
