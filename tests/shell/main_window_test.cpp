/*
 * Drives MainWindow and its about box, wizard panel and scrolling form in the test process: state
 * goes in through setters, callbacks and triggered menu items, and comes out as panel texts,
 * visibility and recorded variables. Work posted to the GUI thread takes effect only while a test
 * pumps events with DeliverPostedEvents or ProcessUntil, so checks on it follow a pump. A modal
 * box holds up the call that shows it, so whatever answers it is installed first, through setAsk,
 * WhenShown or a timer.
 */
#include "shell/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "core/ui/about_form.h"
#include "core/ui/wizard_handler_form.h"
#include "modal_answer.h"
#include "posted_events.h"
#include "qt_app.h"

namespace velmora {
namespace {

using test::DeliverPostedEvents;
using test::ProcessUntil;

class MainWindowTest : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget is constructed, so this runs ahead of
  // each test body.
  void SetUp() override { test::App(); }
};

TEST_F(MainWindowTest, CaptionNamesModelRecorderAndDataPath) {
  MainWindow w(ProgramSession());
  // With an empty recorder name its " - " separator goes too; the caption must not show two in a
  // row.
  w.SetCaption("QBX Tisk", "", "/home/u/Velmora/QBXTisk/");
  EXPECT_EQ(w.windowTitle(), "Velmora 9.32 - QBX Tisk - /home/u/Velmora/QBXTisk/");
  w.SetCaption("QBX Tisk", "T1234", "/data/");
  EXPECT_EQ(w.windowTitle(), "Velmora 9.32 - QBX Tisk - T1234 - /data/");
}

TEST_F(MainWindowTest, StatusBarPanelsAndConnectionInfo) {
  MainWindow w(ProgramSession());
  MenuContext c;
  c.model = 13;
  w.setMenuContext(c);
  w.SetPanelText(kPanelSequence, "Meas.seq.no: 7");
  w.SetPanelText(kPanelPort, "PowOn");
  // Port numbers count from 1 while the device names count from 0, so port 4 reads /dev/ttyS3. The
  // charge is in tenths of a percent: 910 reads 91%.
  w.setConnectionInfo(4, 910);
  w.UpdateStatusBarConnectionInfo(false);
  EXPECT_EQ(w.PanelText(kPanelSequence), "Meas.seq.no: 7");
  EXPECT_EQ(w.PanelText(kPanelPort), "PowOn");
  EXPECT_EQ(w.PanelText(kPanelConnection), "/dev/ttyS3");
  // The charge is already set here, but the panel stays empty until the context says connected and
  // the update is called with true.
  EXPECT_EQ(w.PanelText(kPanelBattery), "");
  c.connected = true;
  w.setMenuContext(c);
  w.UpdateStatusBarConnectionInfo(true);
  EXPECT_EQ(w.PanelText(kPanelBattery), "Battery Remaining: 91%");
  // The port is still 4; the model alone switches the panel from the device name to "USB".
  c.model = 42;
  w.setMenuContext(c);
  w.UpdateStatusBarConnectionInfo(true);
  EXPECT_EQ(w.PanelText(kPanelConnection), "USB");
}

TEST_F(MainWindowTest, WorkerStatusRecordsArriveQueuedOnTheGuiThread) {
  MainWindow w(ProgramSession());
  w.setConnectionInfo(std::nullopt, 0);
  std::thread worker([&] {
    w.PostStatusBar({"On-line", kPanelPort});
    // The text of a record for the connection panel is not shown: the panel gets its text from the
    // connection info, which is "---" when there is no port.
    w.PostStatusBar({"ignored", kPanelConnection});
  });
  // Joining before any event is pumped works only because PostStatusBar returns without waiting
  // for the GUI thread; a blocking post would hang here.
  worker.join();
  EXPECT_EQ(w.PanelText(kPanelPort), "");  // nothing before the GUI thread runs its queue
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(w.PanelText(kPanelPort), "On-line");
  EXPECT_EQ(w.PanelText(kPanelConnection), "---");
}

TEST_F(MainWindowTest, TypeFoundBlocksTheWorkerUntilTheSwitchAndClosesDataWindows) {
  MainWindow w(ProgramSession());
  w.mdiArea()->addSubWindow(new QLabel("chart"))->show();
  w.mdiArea()->addSubWindow(new QLabel("table"))->show();
  ASSERT_EQ(w.mdiArea()->subWindowList().size(), 2);
  int switchedTo = -1;
  w.onRecorderTypeFound = [&](int model) { switchedTo = model; };
  std::atomic<bool> returned = false;
  // Starts at a value different from switchedTo's -1, so a call that returned before the switch
  // would show up as -1. The plain int is read only after the join.
  int seenByWorker = -2;
  std::thread worker([&] {
    w.SendRecorderTypeFound(39);
    seenByWorker = switchedTo;  // the switch is done when the call returns
    returned = true;
  });
  // The worker is blocked until the GUI thread handles its message, so events must be pumped
  // before the join; the other order would deadlock.
  ASSERT_TRUE(ProcessUntil([&] { return returned.load(); }));
  worker.join();
  EXPECT_EQ(seenByWorker, 39);
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, MenusFollowTheModelAndUnbuiltItemsSaySo) {
  MainWindow w(ProgramSession());
  MenuContext c;
  c.model = 39;
  c.tiltCompType = false;
  w.setMenuContext(c);
  EXPECT_TRUE(w.action(MenuId::Edit3D)->isVisible());
  EXPECT_EQ(w.action(MenuId::Edit3D)->text(), "3D-Tilt Definition");
  EXPECT_EQ(w.action(MenuId::Edit2D)->text(), "Compass definition");
  c.model = 13;
  w.setMenuContext(c);
  EXPECT_FALSE(w.action(MenuId::Edit3D)->isVisible());
  EXPECT_FALSE(w.menu(MenuId::Production)->menuAction()->isVisible());

  std::string asked;
  // Takes the place of the message box, so the trigger below returns at once and the text can be
  // compared.
  w.setAsk([&](std::string_view, std::string_view text, unsigned) {
    asked = std::string(text);
    return kIdOk;
  });
  w.action(MenuId::RecorderConnect)->trigger();
  EXPECT_EQ(asked, "Connect and get Recorder ID\rThis function is not available yet.");
}

TEST_F(MainWindowTest, CloseQuestionKeepsOrClosesTheWindow) {
  MainWindow w(ProgramSession());
  w.show();
  int answer = 2;
  std::string caption;
  w.setAsk([&](std::string_view c, std::string_view, unsigned) {
    caption = std::string(c);
    return answer;
  });
  EXPECT_FALSE(w.close());
  EXPECT_EQ(caption, "Exit Velmora");
  EXPECT_TRUE(w.isVisible());
  answer = kIdOk;
  EXPECT_TRUE(w.close());

  MainWindow old(ProgramSession());
  old.show();
  // In this state the box is a notice, not a question: even kIdOk leaves the window open. The
  // changed caption shows that a different box was asked.
  old.setCloseState({.connected = true, .type0OldSerial = true});
  old.setAsk([&](std::string_view c, std::string_view, unsigned) {
    caption = std::string(c);
    return kIdOk;
  });
  EXPECT_FALSE(old.close());
  EXPECT_EQ(caption, "Sorry!");
}

TEST_F(MainWindowTest, StartupQuestionOnFirstShowAndUpdateCheckOnceAfterPainting) {
  MainWindow w(ProgramSession());
  int startups = 0, checks = 0;
  w.onStartupConnection = [&] { ++startups; };
  w.onUpdateCheck = [&] { ++checks; };
  w.show();
  ASSERT_TRUE(ProcessUntil([&] { return checks > 0; }));
  // Later paints, and what they post, start no second check.
  for (int i = 0; i < 3; ++i) {
    w.repaint();
    ASSERT_TRUE(DeliverPostedEvents());
  }
  // A second show brings another show event, which must repeat neither the start-up question nor
  // the update check.
  w.hide();
  w.show();
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(startups, 1);
  EXPECT_EQ(checks, 1);
}

TEST_F(MainWindowTest, AboutBoxClosesItselfAndReturnsFromTheHelpMenu) {
  MainWindow w(ProgramSession());
  TAboutForm about("Velmora", "Version 9.32", w.menu(MenuId::Help));
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(about.timer()->interval(), 3000);
  EXPECT_TRUE(about.timer()->isActive());
  // Shortens the wait from 3000 ms to 20 ms; the timer is restarted so that the box closes by its
  // own timeout.
  about.timer()->setInterval(20);
  about.timer()->start();
  EXPECT_TRUE(ProcessUntil([&] { return !about.isVisible(); }));
  EXPECT_FALSE(about.timer()->isActive());
  QAction* item = w.menu(MenuId::Help)->actions().last();
  EXPECT_EQ(item->text(), "About...");
  EXPECT_EQ(about.productName()->text(), "Velmora");
  EXPECT_EQ(about.version()->text(), "Version 9.32");
}

// A click on the version line closes the box, both the one shown at start and the one the Help
// menu shows modally.
TEST_F(MainWindowTest, AClickOnTheVersionLineClosesTheAboutBox) {
  MainWindow w(ProgramSession());
  TAboutForm about("Velmora", "Version 9.32", w.menu(MenuId::Help));
  ASSERT_TRUE(about.isVisible());
  QTest::mouseClick(about.version(), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  EXPECT_FALSE(about.timer()->isActive());
  about.Timer1Timer();  // the start-up showing is over either way

  bool closedByClick = false;
  test::WhenShown<TAboutForm>([&](TAboutForm& box) {
    QTest::mouseClick(box.version(), Qt::LeftButton);
    closedByClick = !box.isVisible();
    // Without this a failed click would leave the modal box open and the trigger below would never
    // return.
    if (!closedByClick) box.reject();
  });
  w.menu(MenuId::Help)->actions().last()->trigger();  // returns once the box has closed
  EXPECT_TRUE(closedByClick);
}

// "About..." while the start-up box is still up: the box becomes modal, so nothing else of the
// program can be worked until it is closed.
TEST_F(MainWindowTest, AboutFromTheHelpMenuWhileTheStartupBoxShowsIsModal) {
  MainWindow w(ProgramSession());
  TAboutForm about("Velmora", "Version 9.32", w.menu(MenuId::Help));
  ASSERT_TRUE(about.isVisible());
  QWidget* modal = nullptr;
  auto* answer = new QTimer(&about);
  QObject::connect(answer, &QTimer::timeout, [&] {
    answer->stop();  // runs inside the Help menu's showing
    // Read while the menu's call is still running, as the box is modal only for that time; closing
    // it next lets the trigger return.
    modal = QApplication::activeModalWidget();
    about.OKButtonClick();
  });
  answer->start(1);
  w.menu(MenuId::Help)->actions().last()->trigger();
  EXPECT_EQ(modal, &about);
  EXPECT_FALSE(about.isVisible());
  EXPECT_FALSE(about.timer()->isActive());
}

TEST_F(MainWindowTest, AboutBoxWithoutMainMenuAddsNoItem) {
  QMenu help;
  { TAboutForm about("Pellam", "Version 9.32", nullptr); }
  EXPECT_TRUE(help.actions().isEmpty());
}

TEST_F(MainWindowTest, WizardRunsStepsInItsPanelAndRepeatsAStep) {
  MainWindow w(ProgramSession());
  w.show();
  TWizardHandlerForm* host = w.wizardHost();
  std::vector<int> highlighted;
  std::vector<bool> panelShown;
  int repeats = 0;
  int finished = 0;
  host->SetFinished([&] { ++finished; });
  // Called from inside each step, so it captures the highlight and the panel as they are while
  // that step runs.
  auto record = [&] {
    highlighted.push_back(host->highlightedStep());
    panelShown.push_back(host->panel()->isVisible());
  };
  TWizardHandler wizard("Start Recorder", {"Insert recorder", "Define", "Start"},
                        {[&] {
                           record();
                           return wrOK;
                         },
                         [&] {
                           record();
                           // Calls 1 to 3 ask for a repeat and call 4 passes, so step 1 runs four
                           // times: six step runs in all, with highlights 0, 1, 1, 1, 1, 2.
                           return ++repeats < 4 ? wrRepeatStep : wrOK;
                         },
                         [&] {
                           record();
                           return wrOK;
                         }});
  QAction item("Start Recorder");
  // Binding works both ways: triggering the item runs the wizard to its end, and a later
  // SetCaption renames the item.
  host->Bind(wizard, &item);
  item.trigger();
  EXPECT_EQ(highlighted, (std::vector<int>{0, 1, 1, 1, 1, 2}));
  EXPECT_EQ(panelShown, std::vector<bool>(6, true));
  EXPECT_FALSE(host->panel()->isVisible());
  EXPECT_EQ(host->titleLabel()->text(), "Start Recorder");
  ASSERT_EQ(host->stepLabels().size(), 3u);
  // The last step's label stays bold after the panel is hidden; the highlight is not reset at the
  // end.
  EXPECT_TRUE(host->stepLabels()[2]->font().bold());
  EXPECT_FALSE(host->stepLabels()[1]->font().bold());
  EXPECT_EQ(finished, 1);

  wizard.SetCaption("Cable Connection");
  EXPECT_EQ(item.text(), "Cable Connection");
}

TEST_F(MainWindowTest, WizardThatAbortsOrThrowsHidesItsPanel) {
  MainWindow w(ProgramSession());
  w.show();
  TWizardHandlerForm* host = w.wizardHost();
  int second = 0;
  TWizardHandler aborting("W", {"one", "two"},
                          {[] { return wrAbort; },
                           [&] {
                             ++second;
                             return wrOK;
                           }});
  host->RunWizard(aborting);
  // An abort ends the run at once, so the second step is never called and the first label keeps
  // its highlight.
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(host->panel()->isVisible());
  EXPECT_TRUE(host->stepLabels()[0]->font().bold());

  // The return type is spelled out because a lambda that only throws would be deduced as void. The
  // exception must reach RunWizard's caller, with the panel hidden on the way.
  TWizardHandler throwing("W", {"one"}, {[]() -> TWizardActionResult { throw std::runtime_error("step failed"); }});
  EXPECT_THROW(host->RunWizard(throwing), std::runtime_error);
  EXPECT_FALSE(host->panel()->isVisible());
}

TEST_F(MainWindowTest, MasterFormShowsScrollBarsForLargeContentWhenModal) {
  TMasterForm form;
  form.content()->setMinimumSize(2000, 2000);
  form.resize(200, 200);
  bool vertical = false, horizontal = false;
  // Fires once ShowModal's own event loop runs. The bars are read there, while the form is on
  // screen, and reject then ends the loop and gives the Rejected result.
  QTimer::singleShot(0, &form, [&] {
    QCoreApplication::sendPostedEvents();  // the layout of the shown form
    vertical = form.scrollArea()->verticalScrollBar()->isVisible();
    horizontal = form.scrollArea()->horizontalScrollBar()->isVisible();
    form.reject();
  });
  EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
  EXPECT_TRUE(vertical);
  EXPECT_TRUE(horizontal);
}

}  // namespace
}  // namespace velmora
