// The main window's View items and the opening of a measurement, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <qcustomplot.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/printable.h"
#include "data/ui/tabular_forms.h"
#include "main_window_fixture.h"
#include "popup_menu_answer.h"
#include "platform/settings_store.h"
#include "qt_app.h"
#include "shell/recent_list.h"
#include "shell/ui/main_window.h"
#include "shell/view_menu_items.h"
#include "temp_dir.h"

namespace velmora {
namespace {

// The fixture lays out a data folder for the recorder C0042 with one stored measurement, whose
// base name 12C0042 joins the sequence number 12 and the recorder's name. A test replaces the file
// dialog by a lambda, triggers menu actions and then reads the global lists of text and graph
// windows, where C0042 is the key.
class MainWindowViewsTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  // The message box recorder is set before the window exists, so a box shown while the window is
  // being built is caught too. The files come before the window as well, since its recorder is
  // pointed at them.
  void SetUp() override {
    test::App();
    test::StartProgram();
    SetMessageBoxService(boxes);
    data = dir / "C0042 data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(std::string(VELMORA_TEST_DATA) + "/chart/12C0042.DAT", data / "12C0042.DAT");
    // The count constructor is needed for a run of zero bytes, as a literal would end at its first
    // zero. Binary mode keeps the bytes as given.
    std::ofstream(data / "12C0042.MID", std::ios::binary) << std::string(319, '\0');
    std::ofstream(data / "12C0042.MIT") << "Measurement information of sequence 12\n";
    std::ofstream(data / "C0042.RIT") << "Recorder information\n";
    CreateRecorderWindow();
  }
  // The window goes first, while the recorder is still the service, so a box shown during its
  // closing has somewhere to go. Then the service is taken back, so that the next test does not
  // meet this one's recorder.
  void TearDown() override {
    window.reset();
    SetMessageBoxService(nullptr);
  }
  // The window with the recorder C0042 chosen, which has one stored measurement, sequence 12.
  void CreateRecorderWindow() {
    // Asked::Text makes the window's own messages readable in `asked`. Boxes that go through the
    // message box service land in `boxes` instead, so a test has to look in the right one.
    CreateWindow(Asked::Text);
    // The type is chosen first and the logger's fields are filled in by hand after it, so the name
    // and the flag set here are the last values written.
    window->mainForm()->SelectRecorderType(QBXUlvoNr, false);
    TCurrentLogger& logger = CurrentLogger();
    logger.RecorderName = "C0042";
    logger.RecorderNotSelected = false;
    // No C0042.RID is written to the folder; the window gets just its path, and the .RIT report
    // beside it is what the tests open.
    window->mainForm()->RecorderFileName = (data / "C0042.RID").string();
  }
  // Joins any file name to the data folder, not just a .MID: the tests also use it for the .MIT,
  // .DAT, .CIT and .RIT paths they expect.
  std::string Mid(const std::string& name) const { return (data / name).string(); }
  // Gives 0 both for a missing window and for one without pages, so a test that needs the window
  // itself must expect at least 1 or call Find.
  int PagesOf(TList& list) const {
    TTabularForm* form = list.Find("C0042");
    return form ? form->PageCount() : 0;
  }

  std::filesystem::path data;
  // Shared with the message box service, and new for each test, so the count of presented boxes
  // starts at 0.
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

// One choice of a .MID file has to bring the whole measurement: the form's paths, the sequence
// number, the panel, the title, the recent list, the report and the chart.
TEST_F(MainWindowViewsTest, BrowsingForAMeasurementOpensItsReportAndItsData) {
  QString title, fileName;
  window->chooseOpenFile = [&](const QString& t, const QString&, const QString&, const QString& name) {
    title = t;
    fileName = name;
    return Mid("12C0042.MID");
  };
  window->action(MenuId::FileBrowseMid)->trigger();
  EXPECT_EQ(title, "Select a measurement file (*.MID)");
  // The dialog's name pattern is built from the chosen recorder, so it offers the measurements of
  // C0042 under any sequence number.
  EXPECT_EQ(fileName, "*C0042.mid");
  TMainForm& form = *window->mainForm();
  EXPECT_EQ(form.DataFileName, Mid("12C0042.MID"));
  EXPECT_EQ(CurrentLogger().SequenceNumber(), 12);
  EXPECT_EQ(form.GetDataPath(), data.string() + "/");
  EXPECT_EQ(window->PanelText(kPanelSequence), "Meas.seq.no: 12");
  EXPECT_TRUE(window->windowTitle().contains(" - C0042 - ")) << window->windowTitle().toStdString();
  // This must stop the test on failure, because front() on an empty list is undefined.
  ASSERT_FALSE(form.recorderIni.RecentMeasurements.empty());
  EXPECT_EQ(form.recorderIni.RecentMeasurements.front(), Mid("12C0042.MID"));

  EXPECT_EQ(PagesOf(gTextFormList()), 1) << "the .MIT report";
  auto* text = static_cast<TTabularTextForm*>(gTextFormList().Find("C0042"));
  EXPECT_TRUE(text->Memo(0)->toPlainText().startsWith("Measurement information of sequence 12"));
  // An assertion, since the next line takes the window and its frame 0 without a further check.
  ASSERT_EQ(PagesOf(gGraphFormList()), 1) << "the data file, as the type INI asks after a selection";
  EXPECT_EQ(static_cast<TTabularGraphForm*>(gGraphFormList().Find("C0042"))->Frame(0)->SeriesCount(), 2);
  // A lower bound: the text window and the chart window must be there, and other windows may be
  // open beside them.
  EXPECT_GE(window->mdiArea()->subWindowList().size(), 2);
  EXPECT_TRUE(asked.empty());
}

// Text windows gather the files of one recorder, one page each; the production edition Pellam
// gathers the files of one kind instead, by their extension less its dot.
TEST_F(MainWindowViewsTest, TextWindowsGatherTheFilesOfTheirKeyAsTheEditionKeysThem) {
  // The first edition comes again after Pellam, which shows that the keys follow the edition in
  // force and do not stay with an earlier one. Keys with 0 pages prove that no window was opened
  // under the other scheme.
  const struct {
    TApplicationType edition;
    std::vector<std::pair<std::string, int>> windows;  // key and pages
  } kCases[] = {{atVelmora, {{"C0042", 2}, {"MIT", 0}, {"RIT", 0}}},
                {atPellam, {{"C0042", 0}, {"MIT", 1}, {"RIT", 1}}},
                {atVelmora, {{"C0042", 2}, {"MIT", 0}, {"RIT", 0}}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(ApplicationName(c.edition)));
    // The old window is destroyed before the program is started again with another edition, and a
    // new one is made afterwards.
    window.reset();
    StartApplication(VelmoraValidLoggerTypes(), c.edition, ProgramSession(), ProgramSettings());
    CreateRecorderWindow();
    window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
      return Mid("12C0042.MID");
    };
    window->action(MenuId::FileBrowseMid)->trigger();  // the .MIT report
    window->action(MenuId::ViewRecorderInformation)->trigger();  // the .RIT report
    for (const auto& [key, pages] : c.windows) {
      TTabularForm* form = gTextFormList().Find(key);
      EXPECT_EQ(form ? form->PageCount() : 0, pages) << key;
    }
  }
}

// A right click on a chart page opens no menu (the right button drags the chart); the graph
// window's menu opens on its tabs.
TEST_F(MainWindowViewsTest, TheChartWindowsMenuIsOnItsTabsAndTheChartKeepsTheRightButton) {
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return Mid("12C0042.MID");
  };
  window->action(MenuId::FileBrowseMid)->trigger();
  auto* graph = static_cast<TTabularGraphForm*>(gGraphFormList().Find("C0042"));
  ASSERT_NE(graph, nullptr);
  // A QPointer turns null when its object is deleted, which lets the test see below that moving
  // the chart kept the same frame alive.
  QPointer<TDataChartFrame> frame = graph->Frame(0);
  ASSERT_FALSE(frame.isNull());

  // The user reads each menu that pops up and picks `choose` from it, or nothing.
  test::PopupMenuUser user;
  std::vector<QStringList>& menus = user.menus;
  QString& choose = user.choose;
  // sendEvent delivers the click before it returns, so the menus can be checked on the next line.
  // The event carries the point both in the widget's and in the screen's coordinates.
  const auto rightClick = [](QWidget* w, QPoint at) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &click);
  };

  rightClick(frame->DataChart(), frame->DataChart()->rect().center());
  rightClick(frame, QPoint(1, 1));  // the frame's own ground, beside its tool bar
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(menus.empty()) << menus.front().join(", ").toStdString();
  menus.clear();

  // The choice must be set before the click, because the menu is answered while it is open.
  choose = "Move to a new window";
  QTabBar* tabs = graph->PageControl()->tabBar();
  rightClick(tabs, tabs->tabRect(0).center());
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], QStringList({"Move to a new window", "Close tab"}));
  ASSERT_FALSE(frame.isNull());
  // The cast gives null unless the frame's new parent implements IPrintable, so it tells a
  // printable window from a plain container.
  EXPECT_NE(dynamic_cast<IPrintable*>(frame->parentWidget()), nullptr) << "the chart has a window of its own";
}

// The text window's menu opens on its tabs as on its pages: "Copy", "Print" and "Close tab" act on
// the active page.
TEST_F(MainWindowViewsTest, TheTextWindowsMenuOpensOnItsTabs) {
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return Mid("12C0042.MID");
  };
  window->action(MenuId::FileBrowseMid)->trigger();  // the .MIT report
  window->action(MenuId::ViewRecorderInformation)->trigger();  // the .RIT report, now active
  auto* text = static_cast<TTabularTextForm*>(gTextFormList().Find("C0042"));
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->PageCount(), 2);
  // Emptied first, so that the text found later can come only from "Copy".
  QApplication::clipboard()->clear();

  // The user reads each menu that pops up and picks `choose` from it.
  test::PopupMenuUser user;
  std::vector<QStringList>& menus = user.menus;
  QString& choose = user.choose;
  QTabBar* tabs = text->PageControl()->tabBar();
  const auto rightClickTab = [&](int tab) {
    const QPoint at = tabs->tabRect(tab).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tabs->mapToGlobal(at));
    QApplication::sendEvent(tabs, &click);
  };

  choose = "Copy";
  rightClickTab(1);
  ASSERT_EQ(menus.size(), 1u) << "a right click on a tab opens the text window's menu";
  EXPECT_EQ(menus[0], QStringList({"Copy", "Print", "Close tab"}));
  EXPECT_EQ(QApplication::clipboard()->text(), "Recorder information\n");

  choose = "Close tab";
  // Tab 1, the .RIT report, is closed, which leaves the .MIT report as the one remaining path.
  rightClickTab(1);
  ASSERT_EQ(menus.size(), 2u);
  ASSERT_EQ(PagesOf(gTextFormList()), 1);
  EXPECT_EQ(gTextFormList().Find("C0042")->FilePaths(), std::vector<std::string>{Mid("12C0042.MIT")});
}

// The copy has the same bytes as the recorder's own file, so the name 12C0043 alone gives it away.
// The refusal must leave no data file set and no window open.
TEST_F(MainWindowViewsTest, AMeasurementOfAnotherRecorderIsRefused) {
  std::filesystem::copy_file(data / "12C0042.MID", data / "12C0043.MID");
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return Mid("12C0043.MID");
  };
  window->action(MenuId::FileBrowseMid)->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "MID-file does not belong to recorder: C0042");
  EXPECT_TRUE(window->mainForm()->DataFileName.empty());
  EXPECT_EQ(gTextFormList().Count(), 0);
  EXPECT_EQ(gGraphFormList().Count(), 0);
}

TEST_F(MainWindowViewsTest, CurrentItemsShowTheMeasurementsFilesOfTheirKind) {
  // Switched off before the measurement is opened, so that the chart counted below comes from the
  // menu item and not from the opening.
  window->mainForm()->typeIni.gAfterSSView = false;
  ASSERT_TRUE(window->OpenMeasurementFile(Mid("12C0042.MID"), false));
  EXPECT_EQ(gGraphFormList().Count(), 0);

  window->RefreshMenus();
  ASSERT_NE(window->dataTrendCurrent(1), nullptr);
  window->dataTrendCurrent(1)->trigger();  // Data Trend and Table > Data file (DAT) > Current
  EXPECT_EQ(PagesOf(gGraphFormList()), 1);

  window->measurementTextCurrent(3)->trigger();  // Measurement Data > Data file (DAT) > Current
  // The .MIT report that came with the measurement is the first page, and the .DAT shown as text
  // is the second.
  ASSERT_EQ(PagesOf(gTextFormList()), 2);
  EXPECT_EQ(gTextFormList().Find("C0042")->FilePaths().back(), Mid("12C0042.DAT"));

  window->measurementTextCurrent(1)->trigger();  // the conversion report is missing
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].text, Mid("12C0042.CIT") + " does not exist.");

  window->action(MenuId::ViewRecorderInformation)->trigger();
  EXPECT_EQ(gTextFormList().Find("C0042")->FilePaths().back(), Mid("C0042.RIT"));

  // After a reconversion copied to the conversion folder, "Current" shows the copy.
  std::filesystem::create_directories(data / "12");
  std::filesystem::copy_file(data / "12C0042.DAT", data / "12" / "12C0042.DAT");
  TMainForm& form = *window->mainForm();
  // Both flags are set, and datFilePath names a .MID in folder 12 that was never created: the .DAT
  // beside it is found by the base name. Its path differs from the page already open, so a second
  // page is added.
  form.reconvFlag = form.reconvCopy = true;
  form.datFilePath = (data / "12" / "12C0042.MID").string();
  window->dataTrendCurrent(1)->trigger();
  EXPECT_EQ(PagesOf(gGraphFormList()), 2);
  EXPECT_EQ(gGraphFormList().Find("C0042")->FilePaths().back(), (data / "12" / "12C0042.DAT").string());
}

TEST_F(MainWindowViewsTest, KindItemsFollowTheModel) {
  window->RefreshMenus();
  // A kind's "Current" action has the kind's submenu as its parent, and a submenu is shown or
  // hidden through its menuAction.
  const auto kindMenuVisible = [&](QAction* current) {
    return static_cast<QMenu*>(current->parent())->menuAction()->isVisible();
  };
  EXPECT_FALSE(kindMenuVisible(window->dataTrendCurrent(62)));
  EXPECT_TRUE(kindMenuVisible(window->dataTrendCurrent(1)));
  window->mainForm()->SelectRecorderType(TarvikCompassNr, false);
  window->RefreshMenus();
  EXPECT_TRUE(kindMenuVisible(window->dataTrendCurrent(62)));
  EXPECT_TRUE(kindMenuVisible(window->measurementTextCurrent(21)));
  EXPECT_FALSE(kindMenuVisible(window->measurementTextCurrent(16)));
}


// View > Data Trend and Table right after each model is chosen in File > New Recorder Type: the
// kinds of the model's table (tests/data/view_menu/view_kinds_by_model.py), in the menu's order.
TEST(ViewMenuByModel, EachModelChosenShowsTheDataTrendKindsOfItsTable) {
  test::App();
  // Models 0 to 44 are 45 numbers; without 24 they make the 44 that the count at the end expects.
  std::vector<TLoggerType> every;
  for (int m = 0; m <= 44; ++m)
    if (m != 24) every.push_back(TLoggerType(m));  // model 24 is in no edition
  StartApplication(every, atVelmora, ProgramSession(), ProgramSettings());
  test::MainWindowHome home;
  home.CreateWindow(test::MainWindowHome::Asked::Text);
  MainWindow& window = *home.window;
  std::ifstream golden(std::string(VELMORA_TEST_DATA) + "/view_menu/view_kinds_by_model.txt");
  ASSERT_TRUE(golden);
  int models = 0;
  for (std::string line; std::getline(golden, line);) {
    const std::size_t colon = line.find(':');
    const auto model = TLoggerType(std::stoi(line.substr(0, colon)));
    // The blank after the colon is kept, because `shown` puts a blank before each kind. A line
    // such as "7: 1 62" gives " 1 62" on both sides.
    const std::string expected = line.substr(colon + 1);
    window.TakeChosenRecorderType(model);
    // Stops here if the model was not taken, as the comparison would otherwise read the previous
    // model's menu.
    ASSERT_EQ(CurrentLogger().TypeNr(), model);
    // Emitting the signal runs what is connected to the menu's opening, without a menu popping up.
    emit window.menu(MenuId::View)->aboutToShow();  // the user opens the View menu
    std::string shown;
    for (const DataTrendItem& item : DataTrendItems()) {
      const auto* kindMenu = qobject_cast<QMenu*>(window.dataTrendCurrent(item.kind)->parent());
      if (kindMenu && kindMenu->menuAction()->isVisible()) shown += " " + std::to_string(item.kind);
    }
    EXPECT_EQ(shown, expected) << "model " << model << " (" << gTypeTable[model].Name << ")";
    ++models;
  }
  // Without this count an empty or shortened golden file would pass, since the loop would compare
  // too little.
  EXPECT_EQ(models, 44);
  home.window.reset();
}

}  // namespace
}  // namespace velmora
