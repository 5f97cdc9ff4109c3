// The View menu's single-file items, offscreen from the main window: the text-file
// browser, the start log and which measurement items a model shows.
#include <gtest/gtest.h>

#include <QAction>

#include <fstream>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "data/ui/tabular_forms.h"
#include "shell/main_window_fixture.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Drives the View menu's single-file items through the main window and checks the result in two
// places: the global list of tabular forms for opened files, and the actions' visibility for what
// a model may reach. Each test first puts its input in place (a file on disk, a selected model or
// a menu context), then triggers the item or refreshes the menus. Shown finds the form by the
// file's key, then looks for the path itself, spelled exactly as it was chosen.
class FileViewsTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::CaptionAndText); }
  void TearDown() override { TearDownWindow(); }
  bool Shown(const fs::path& file) const {
    const TTabularForm* pages = gTextFormList().Find(TabularKeyOf(file.string()));
    if (!pages) return false;
    const auto& files = pages->FilePaths();
    return std::find(files.begin(), files.end(), file.string()) != files.end();
  }
};

TEST_F(FileViewsTest, TheTextBrowserShowsTheTwelveTextKindsOnly) {
  struct Case {
    const char* name;
    bool shown;
  };
  // B.INI and d.Cqi require the extension to match in any letter case; noextension covers a name
  // that has none.
  const Case cases[] = {{"a.txt", true},  {"B.INI", true},  {"c.nct", true},       {"d.Cqi", true},
                        {"e.dat", false}, {"f.RID", false}, {"noextension", false}};
  const QAction* item = window->fileViewItems().textFiles;
  ASSERT_NE(item, nullptr);
  for (const Case& c : cases) {
    const fs::path file = dir / c.name;
    // Written for the refused kinds too, so that a refusal cannot come from the file being absent.
    std::ofstream(file) << "line\n";
    QString title;
    window->chooseOpenFile = [&](const QString& t, const QString&, const QString&, const QString&) {
      title = t;
      return file.string();
    };
    window->fileViewItems().textFiles->trigger();
    EXPECT_EQ(title, "View a TXT, INI, NMS, CCT, LMT, DAD, CAT, NCT, FPS, RQI, CQI or CCD file");
    EXPECT_EQ(Shown(file), c.shown) << c.name;
  }
}

TEST_F(FileViewsTest, TheStartLogOfTheCurrentModelIsShown) {
  // The log's name comes from the current model, so the selection has to precede the trigger.
  window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  const fs::path log = window->mainForm()->Dir / "log" / (std::string(gTypeFileNames[QBXVessaNr]) + ".LOG");
  fs::create_directories(log.parent_path());
  std::ofstream(log) << "14.12.26 10:30:15   V1234   OK\n";
  window->fileViewItems().startLog->trigger();
  EXPECT_TRUE(Shown(log));
}

TEST_F(FileViewsTest, RawDataIsAProductionItemAndTheGpsFilesBelongToTheGpsModel) {
  struct Case {
    int model;
    bool production;
    bool dac, gps;
  };
  // The GPS model is no model of this edition: the menus are asked as another edition would.
  const Case cases[] = {
      {QBXVessaNr, false, false, false}, {QBXVessaNr, true, true, false}, {QBXGPSNr, false, false, true}};
  for (const Case& c : cases) {
    window->setContextSource([&c](MenuContext& context) {
      context.model = c.model;
      context.productionMode = c.production;
    });
    // The replaced context reaches the actions through this refresh; without it the checks could
    // read the visibility left by the previous case.
    window->RefreshMenus();
    const auto& items = window->fileViewItems();
    EXPECT_TRUE(items.oor->isVisible());
    EXPECT_EQ(items.dac->isVisible(), c.dac) << "model " << c.model << " production " << c.production;
    for (const QAction* gps : {items.gps, items.pos, items.agf}) EXPECT_EQ(gps->isVisible(), c.gps) << c.model;
  }
}

}  // namespace
}  // namespace velmora
