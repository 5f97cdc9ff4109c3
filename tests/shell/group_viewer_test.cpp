// The group viewer on the main window, offscreen: the Group menu, the new-group form, the
// tree after events raised on worker threads, in-place edits, closing, opening and sending.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <future>
#include <thread>
#include <utility>

#include "posted_events.h"
#include "main_window_fixture.h"
#include "link/info_report.h"
#include "platform/ini_file.h"
#include "platform/sibling_handover.h"
#include "platform/temp_folder.h"
#include "shell/group_handover.h"
#include "shell/group_listeners.h"
#include "shell/group_members.h"
#include "shell/group_steps.h"
#include "shell/ui/group_viewer_form.h"
#include "shell/ui/new_group_input_form.h"
#include "shell/ui/open_tessaro_form.h"

namespace velmora {
namespace {

using test::MainWindowHome;

// Runs `act` on the modal form as soon as it shows (its event loop is running then).
template <class Form>
void WhenShown(std::function<void(Form&)> act) {
  // The zero timer fires once an event loop runs, which is the modal form's own loop. So this must
  // be called before the form is opened: opening blocks the caller until the form closes. `act` is
  // copied into the timer's lambda and outlives this call. If another window or none is modal, the
  // assertion fails the test and `act` is not run.
  QTimer::singleShot(0, [act] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    act(*form);
  });
}

// Schedules the answers and returns at once; the code that opens the form has to follow. The click
// on OK is what lets that modal call return.
void FillNewGroup(const QString& name, const QString& description) {
  WhenShown<TNewGroupInputForm>([name, description](TNewGroupInputForm& form) {
    form.GroupNameTxt()->setText(name);
    form.GroupDescriptionTxt()->setPlainText(description);
    form.OkBtn()->click();
  });
}

// Handles the events queued so far (those of finished workers too), and deletes closed editors.
void Settle() { ASSERT_TRUE(test::DeliverPostedEvents()); }

// The captions of the top-level nodes in display order, without their children.
QStringList Roots(QTreeWidget* tree) {
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
  return texts;
}

// With a group shown, the roots are 0 name, 1 description, 2 creation time and 3 members. An empty
// tree has no root 3 to dereference, so a group must be shown and its events handled before this
// is called.
QTreeWidgetItem* MemberNode(QTreeWidget* tree, int index) { return tree->topLevelItem(3)->child(index); }

// A left click in the middle of a widget, as the mouse gives it.
void Click(QWidget& widget) {
  // Qt reports the buttons held after the event: the press therefore carries LeftButton as its
  // state and the release carries NoButton. sendEvent delivers directly, so the widget's handlers
  // have run when this returns.
  const QPointF at(widget.rect().center());
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

class GroupViewerTest : public ::testing::Test {
 protected:
  // The message box service is replaced before the window and viewer are made, so boxes raised
  // while they are built are caught too. The old gTypeDir is kept before it is overwritten, as it
  // is a global that later tests in the same process share.
  void SetUp() override {
    test::App();
    test::StartProgram();
    SetMessageBoxService(boxes);
    home.CreateWindow(MainWindowHome::Asked::Nothing);
    savedTypeDir = gTypeDir;
    gTypeDir = (home.dir / "type").string();
    std::filesystem::create_directories(gTypeDir);
    viewer = CreateGroupViewer(*home.window, home.dir.path(), atVelmora, home.window->session());
    ASSERT_NE(viewer, nullptr);
  }
  void TearDown() override {
    // The viewer is destroyed before the window it was created on. GoogleTest runs TearDown even
    // if an assertion in SetUp failed; resetting an empty pointer is then harmless. After that the
    // globals go back, so nothing of this test's folder leaks into the next one.
    viewer.reset();
    home.window.reset();
    gTypeDir = savedTypeDir;
    SetGroupsProgramDir({});
    SetMessageBoxService(nullptr);
  }
  // Looks items up by object name, so the tests do not depend on the visible captions. An unknown
  // name gives nullptr, and callers here dereference the result directly.
  QAction* GroupMenuItem(const char* name) {
    for (QAction* a : viewer->Group1()->actions())
      if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
  }
  // "Group" > "New Group" with a name and a description.
  void NewGroupFromMenu(const QString& name, const QString& description = {}) {
    // The answers are scheduled first because trigger() does not return until the form is closed.
    // aboutToShow is emitted by hand since the menu is never really popped up, and the final
    // Settle() lets the tree take in the new group's events.
    FillNewGroup(name, description);
    emit viewer->Group1()->aboutToShow();
    GroupMenuItem("NewGrp")->trigger();
    Settle();
  }
  // The texts are in the order the boxes were presented, so back() is the latest one. Calling
  // back() requires that at least one box was shown.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& r : boxes->Presented()) texts.push_back(r.text);
    return texts;
  }

  MainWindowHome home;
  // Shared with the message box service, which SetUp sets and TearDown clears, so a test can
  // script answers here and read back what was presented.
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>(true);
  std::unique_ptr<TGroupViewerForm> viewer;
  std::string savedTypeDir;
};

TEST_F(GroupViewerTest, GroupMenuFollowsTheFirstMenuAndNewGroupShowsThePanel) {
  const QList<QAction*> menus = home.window->menuBar()->actions();
  ASSERT_GE(menus.size(), 2);
  EXPECT_EQ(menus[1]->menu(), viewer->Group1());
  EXPECT_EQ(PlainCaption(menus[1]->text()), "Group");
  EXPECT_FALSE(viewer->GroupPnl()->isVisibleTo(home.window.get()));
  EXPECT_FALSE(GroupMenuItem("ShowGrp")->isVisible());
  // The enabled state is checked after this signal, the moment at which a real menu would be
  // brought up to date. Without a group, sending is disabled.
  emit viewer->Group1()->aboutToShow();
  EXPECT_FALSE(viewer->SendGrp()->isEnabled());

  // Two kinds of break are tried: a single one after "north buoys" and a run of three after "south
  // buoys". Each becomes one ¬ in the tree, so no empty parts appear between the marks.
  NewGroupFromMenu("Fjord", "north buoys\nsouth buoys\n\n\nthe pier");
  EXPECT_TRUE(viewer->GroupPnl()->isVisibleTo(home.window.get()));
  EXPECT_EQ(home.window->dockWidgetArea(viewer->GroupPnl()), Qt::LeftDockWidgetArea);
  const QStringList roots = Roots(viewer->TreeView1());
  ASSERT_EQ(roots.size(), 4);
  EXPECT_EQ(roots[0], "Name: Fjord");
  EXPECT_EQ(roots[1], QString::fromUtf8("Description: north buoys¬south buoys¬the pier"));
  EXPECT_TRUE(roots[2].startsWith("Created: 20"));
  EXPECT_EQ(roots[3], "Members");
  EXPECT_TRUE(std::filesystem::exists(home.dir / "Groups" / "Fjord.GRP"));
  emit viewer->Group1()->aboutToShow();
  EXPECT_TRUE(viewer->SendGrp()->isEnabled());
  EXPECT_TRUE(viewer->CloseGrp()->isEnabled());
}

TEST_F(GroupViewerTest, ForbiddenCharactersAndAnExistingGroupKeepTheFormOpen) {
  NewGroupFromMenu("Fjord");
  // One answer for each box, in the order they appear: OK closes the message about the colon, No
  // declines the first overwrite question and Yes accepts the second. A different number of boxes
  // would shift the answers, which the count of three texts below also checks.
  boxes->Script({IDOK, IDNO, IDYES});
  bool stillOpenAfterColon = false, stillOpenAfterNo = false;
  WhenShown<TNewGroupInputForm>([&](TNewGroupInputForm& form) {
    // The name is still empty at this point, and an empty name cannot be confirmed.
    EXPECT_FALSE(form.OkBtn()->isEnabled());
    form.GroupNameTxt()->setText("a:b");
    form.OkBtn()->click();
    stillOpenAfterColon = form.isVisible();
    form.GroupNameTxt()->setText("Fjord");
    form.OkBtn()->click();  // No
    stillOpenAfterNo = form.isVisible();
    form.OkBtn()->click();  // Yes
  });
  // Blocks until the third click closes the form, so both flags captured by reference have their
  // final values when it returns true.
  EXPECT_TRUE(viewer->CreateNewGroup());
  EXPECT_TRUE(stillOpenAfterColon);
  EXPECT_TRUE(stillOpenAfterNo);
  const auto texts = BoxTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "The Name field cannot contain the following characters: \" * / : < > ? \\ | ");
  EXPECT_EQ(boxes->Presented()[1].caption, "Group exists");
  EXPECT_EQ(texts[1], "Overwrite existing group?");
}

TEST_F(GroupViewerTest, TreeFollowsStartAndRetrievalOnWorkerThreads) {
  NewGroupFromMenu("Survey");
  // The start action adds the sequence (asking its alias) on the GUI thread.
  WhenShown<TNewGroupInputForm>([](TNewGroupInputForm& form) {
    EXPECT_EQ(form.windowTitle(), "Add Sequence To Group");
    EXPECT_EQ(form.NameLbl()->text(), "Alias");
    form.GroupNameTxt()->setText("Buoy 3");
    form.OkBtn()->click();
  });
  // Sequence 7 of the recorder with serial 521. The call opens the alias form itself, which is why
  // the answer had to be scheduled above.
  ASSERT_NE(AddSequenceToGroup(0, 7, 521, TLoggerType(3)), nullptr);
  Settle();
  QTreeWidget* tree = viewer->TreeView1();
  ASSERT_EQ(tree->topLevelItem(3)->childCount(), 1);
  QTreeWidgetItem* member = MemberNode(tree, 0);
  EXPECT_EQ(member->text(0), "Buoy 3");
  // A member's children have fixed places: 0 recorder, 1 sequence, 2 description, 3 started, 4
  // retrieved, 5 DAB, 6 DAT and 7 MDD. The index checks here and after the workers rely on that
  // order.
  EXPECT_EQ(member->child(0)->text(0),
            QString::fromStdString("Recorder: " + TCurrentLogger::GetRecorderLetterAndSerial(TLoggerType(3), 521)));
  EXPECT_EQ(member->child(1)->text(0), "Sequence: 7");
  EXPECT_EQ(member->child(3)->text(0), "Started: N/A");
  EXPECT_EQ(member->child(4)->text(0), "Retrieved: N/A");
  EXPECT_EQ(member->child(7)->text(0), "MDD: N/A");

  const std::string mdd = (home.dir / "7X").string();
  // The MDD and DAB files are created but no DAT. That is why, after retrieval, the tree is
  // expected to say OK for the first two and N/A for DAT, although the DAT path is the one passed
  // in.
  std::ofstream(mdd + ".MDD") << "settings";
  std::ofstream(home.dir / "7X.DAB") << "data";
  // Each worker is joined before the next starts, so start is reported before retrieval. The join
  // ends only the worker's part; the tree, a GUI object, changes when Settle() handles the queued
  // events on this thread.
  std::thread start([&] { GroupAfterStart(TLoggerType(3), 521, 7, mdd); });
  start.join();
  std::thread retrieval([&] { GroupAfterRetrieval(TLoggerType(3), 521, 7, home.dir / "7X.DAT"); });
  retrieval.join();
  Settle();
  // `member` was fetched before the workers ran and is still used here: the updates have to change
  // the existing node's children in place, not rebuild the node.
  EXPECT_TRUE(member->child(3)->text(0).startsWith("Started: 20"));
  EXPECT_TRUE(member->child(4)->text(0).startsWith("Retrieved: 20"));
  EXPECT_EQ(member->child(5)->text(0), "DAB: OK");
  EXPECT_EQ(member->child(6)->text(0), "DAT: N/A");
  EXPECT_EQ(member->child(7)->text(0), "MDD: OK");
}

// Members are found by position in the group the tree shows: events of a group that was
// closed or replaced before they were handled change nothing.
TEST_F(GroupViewerTest, EventsOfAGroupThatHasGoneAreDropped) {
  // The viewer is the old group's only listener: nothing but the tree follows it.
  TLoggerGroup* old = &TLoggerGroup::CreateActive("Old", "", {viewer->Listener()}, atVelmora);
  Settle();
  ASSERT_EQ(Roots(viewer->TreeView1())[0], "Name: Old");
  std::thread worker([old] {
    // The cast to uint8_t wraps, so members 256 to 259 reuse sequence numbers 0 to 3. The aliases
    // "m0" to "m259" stay distinct.
    for (int i = 0; i < 260; ++i) old->AddLogger("m" + std::to_string(i), "", 0, uint8_t(i), 1, TLoggerType(3));
  });
  worker.join();  // 260 members: the block grew while the events waited
  FillNewGroup("New", "");
  // Replaces the active group with no Settle() after the join, so the old group's events have not
  // been flushed by then. `old` is not used from here on.
  viewer->CreateNewGroup();
  Settle();
  EXPECT_EQ(Roots(viewer->TreeView1())[0], "Name: New");
  EXPECT_EQ(viewer->TreeView1()->topLevelItem(3)->childCount(), 0);
}

TEST_F(GroupViewerTest, MembersAddedBeforeTheTreeIsFilledAreShownOnce) {
  TLoggerGroup& group =
      TLoggerGroup::CreateActive("Quick", "", {viewer->Listener(), IniGroupListener(), FileGroupListener()}, atVelmora);
  // Both members are added before any event is handled. The first fill of the tree already finds
  // them in the group, and their own add events are still to come; counting both sources would
  // show four nodes where two are expected.
  group.AddLogger("a", "", 0, 1, 1, TLoggerType(3));
  group.AddLogger("b", "", 0, 2, 1, TLoggerType(3));
  Settle();
  ASSERT_EQ(viewer->TreeView1()->topLevelItem(3)->childCount(), 2);
  EXPECT_EQ(MemberNode(viewer->TreeView1(), 1)->text(0), "b");
}

TEST_F(GroupViewerTest, InPlaceEditsGoToTheGroup) {
  NewGroupFromMenu("Edit", "first");
  ActiveGroup()->AddLogger("alias", "desc", 0, 1, 2, TLoggerType(3));
  Settle();
  QTreeWidget* tree = viewer->TreeView1();
  // Plays an in-place edit through the delegate's signals and returns the text the editor first
  // offered. With `commit` false, commitData is left out and only the editor is closed, which is
  // how a cancelled edit ends.
  auto edit = [tree](QTreeWidgetItem* item, const QString& text, bool commit) {
    tree->setCurrentItem(item);
    tree->editItem(item);
    // Finds the editor by type alone, which works while the tree holds a single QLineEdit. The
    // Settle() after closeEditor keeps that true: it deletes the closed editor, so the next edit
    // cannot pick up the old one.
    auto* editor = tree->findChild<QLineEdit*>();
    EXPECT_NE(editor, nullptr);
    if (!editor) return QString();
    const QString shown = editor->text();
    editor->setText(text);
    if (commit) emit tree->itemDelegate()->commitData(editor);
    emit tree->itemDelegate()->closeEditor(editor);
    Settle();
    return shown;
  };
  // The name node is fixed, while the description node may be edited.
  EXPECT_FALSE(TGroupViewerForm::IsEditable(tree->topLevelItem(0)));
  EXPECT_TRUE(TGroupViewerForm::IsEditable(tree->topLevelItem(1)));

  // The description is edited without its prefix.
  EXPECT_EQ(edit(tree->topLevelItem(1), "Spring survey", true), "first");
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "Description: Spring survey");
  EXPECT_EQ(ActiveGroup()->Description(), "Spring survey");
  // A cancelled edit leaves the node as it was.
  edit(tree->topLevelItem(1), "dropped", false);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "Description: Spring survey");
  // An alias of 30 characters keeps its first 20.
  edit(MemberNode(tree, 0), QString(30, QLatin1Char('x')), true);
  EXPECT_EQ(MemberNode(tree, 0)->text(0), QString(20, QLatin1Char('x')));
  EXPECT_EQ(edit(MemberNode(tree, 0)->child(2), "at the pier", true), "desc");
  EXPECT_EQ(MemberNode(tree, 0)->child(2)->text(0), "Description: at the pier");
  // The member was added with sequence 1 and serial 2, hence the file for serial 2 and the section
  // "Sequence1". Finding the edits there shows they went past the tree and the group to the
  // recorder's ini file, with the alias already cut to 20 characters.
  const platform::IniFile ini(TCurrentLogger::RecIniFileName(TLoggerType(3), 2));
  EXPECT_EQ(ini.ReadString("Sequence1", "Alias", ""), std::string(20, 'x'));
  EXPECT_EQ(ini.ReadString("Sequence1", "Description", ""), "at the pier");
}

TEST_F(GroupViewerTest, CloseHidesThePanelAndNewShowsItAgain) {
  NewGroupFromMenu("One");
  // Closing has to clear three things together: the panel is hidden, the tree loses its roots and
  // ActiveGroup() becomes null. Code that runs after a close must expect that null.
  GroupMenuItem("CloseGrp")->trigger();
  Settle();
  EXPECT_FALSE(viewer->GroupPnl()->isVisibleTo(home.window.get()));
  EXPECT_EQ(viewer->TreeView1()->topLevelItemCount(), 0);
  EXPECT_EQ(ActiveGroup(), nullptr);
  EXPECT_FALSE(viewer->CloseGrp()->isEnabled());
  NewGroupFromMenu("Two");
  EXPECT_TRUE(viewer->GroupPnl()->isVisibleTo(home.window.get()));
  EXPECT_EQ(Roots(viewer->TreeView1())[0], "Name: Two");
}

TEST_F(GroupViewerTest, OpenGroupReadsTheChosenFileOrSaysItIsCorrupt) {
  NewGroupFromMenu("Stored", "kept");
  // Goes straight to the group, with no Save step in between. The reopening at the end finds "m"
  // in the file, so an added member is stored as part of adding or closing.
  ActiveGroup()->AddLogger("m", "", 0, 4, 9, TLoggerType(5));
  GroupMenuItem("CloseGrp")->trigger();
  Settle();
  const auto bad = home.dir / "Groups" / "Bad.GRP";
  std::filesystem::path chosen = bad;
  // Stands in for the file dialog, which would block an unattended run. It holds `chosen` by
  // reference, so assigning a new path later changes what the next "Open Group" reads.
  viewer->chooseGroupFile = [&](const std::filesystem::path& folder) {
    EXPECT_EQ(folder, home.dir / "Groups");
    return chosen;
  };
  // Too short, and 27 bytes that only an old group file's length has: a negative text length.
  std::string notAGroup(27, '\0');
  notAGroup.replace(0, 4, "\xFF\xFF\xFF\xFF");
  for (const std::string& bytes : {std::string("xx"), notAGroup}) {
    std::ofstream(bad, std::ios::binary | std::ios::trunc) << bytes;
    GroupMenuItem("OpenGrp")->trigger();
    Settle();
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), "Invalid or corrupt data file!");
    // A failed open must leave no half-read group active.
    EXPECT_EQ(ActiveGroup(), nullptr);
    std::ifstream in(bad, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "the file is left as it was";
  }

  chosen = home.dir / "Groups" / "Stored.GRP";
  GroupMenuItem("OpenGrp")->trigger();
  Settle();
  EXPECT_EQ(Roots(viewer->TreeView1())[1], "Description: kept");
  EXPECT_EQ(MemberNode(viewer->TreeView1(), 0)->text(0), "m");
  EXPECT_TRUE(viewer->GroupPnl()->isVisibleTo(home.window.get()));
}

// An old group file (no trailer) of a member not started yet, stored in the file's numbering
// as 48: no model has that ordinal, so the number can only mean model 44.
TEST_F(GroupViewerTest, OpenGroupReadsAnOldFileWhoseMemberNumberIsNoModel) {
  // The numbers are little-endian. The rows add up to 27 bytes, and the single member's record
  // follows directly after them.
  std::vector<uint8_t> bytes = {
      0x00, 0x00, 0x00, 0x00,                          // no description
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // created 0.5
      0x01, 0x00,                                      // creator Velmora, radio group off
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // radio start time 0
      0x00, 0x01, 0x00, 0x00, 0x00,                    // minutes off, interval 1, E loggers 0
  };
  // A member record is 128 bytes, zero where nothing is set. The alias is stored as a length byte,
  // 3, followed by its characters; the serial is low byte first, 0x02 * 256 + 0x09 = 521. The
  // start fields stay zero, so the member counts as not started.
  std::vector<uint8_t> member(128, 0);
  member[4] = 3, member[5] = 'O', member[6] = 'l', member[7] = 'd';  // alias
  member[77] = 2;                                                    // sequence
  member[78] = 0x09, member[79] = 0x02;                              // serial 521
  member[80] = 48;
  bytes.insert(bytes.end(), member.begin(), member.end());
  const auto file = home.dir / "Groups" / "Old.GRP";
  // No group has been created in this test, so the Groups folder has to be made by hand before the
  // file can be written.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  viewer->chooseGroupFile = [&](const std::filesystem::path&) { return file; };

  GroupMenuItem("OpenGrp")->trigger();
  Settle();
  // Opening reports success by staying silent: a box here would mean the file was refused.
  EXPECT_TRUE(BoxTexts().empty());
  ASSERT_NE(ActiveGroup(), nullptr);
  QTreeWidgetItem* node = MemberNode(viewer->TreeView1(), 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), "Old");
  EXPECT_EQ(node->child(0)->text(0).toStdString(),
            "Recorder: " + TCurrentLogger::GetRecorderLetterAndSerial(TLoggerType(44), 521));
  // Rewritten in the current format: the trailer, and model 44 stored as 48 again.
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> saved{std::istreambuf_iterator<char>(in), {}};
  // 27 bytes of header, 128 of member and 3 of trailer make 158. Opening the file is enough to
  // have it rewritten, so it is read back only after the open.
  ASSERT_EQ(saved.size(), bytes.size() + 3);
  // Byte 80 of the first member's record, which starts after the 27-byte header: offset 107 in the
  // file.
  EXPECT_EQ(saved[27 + 80], 48);
  EXPECT_EQ(std::vector<uint8_t>(saved.end() - 3, saved.end()), (std::vector<uint8_t>{0x55, 0x01, 0x00}));
}

TEST_F(GroupViewerTest, SendToDulseFromTheMenuShowsTheResult) {
  // `run` is declared before the two overrides and so destroyed after them: the folder outlives
  // the environment variables that point into it.
  testkit::TempFolder run;
  testkit::ScopedEnv runtime("XDG_RUNTIME_DIR", run.path().c_str());
  testkit::ScopedEnv config("XDG_CONFIG_HOME", (run / "config").c_str());
  viewer->Send2Dulse()->trigger();
  EXPECT_EQ(BoxTexts().back(), "No active group");

  NewGroupFromMenu("Radio");
  // Created before the send so that there is something to connect to when the menu item is
  // triggered.
  platform::HandoverReceiver dulse(ApplicationName(atDulse));
  // Receiving waits, and the menu item sends on the GUI thread, so the two need separate threads.
  // The 30 seconds are an upper limit that keeps a failed handover from hanging the test.
  auto got = std::async(std::launch::async, [&] {
    return dulse.ReceiveOne(std::chrono::seconds(30), [](const platform::HandoverMessage&) { return true; });
  });
  QMenu* sendTo = viewer->Group1()->findChild<QMenu*>("SendTo1");
  ASSERT_NE(sendTo, nullptr);
  // The submenu lists Tessaro at 0 and Dulse at 1.
  sendTo->actions()[1]->trigger();
  EXPECT_EQ(BoxTexts().back(), "Group transfer OK");
  // What is handed over is the path of the group file, not its contents.
  EXPECT_EQ(got.get()->text, (home.dir / "Groups" / "Radio.GRP").string());
}

// With no Tessaro recorded, "Send To Tessaro" shows "Buy Tessaro"; a click on its panel or on
// any of its lines opens Tessaro's product page, and closing the form sends nothing.
TEST_F(GroupViewerTest, SendToTessaroWithoutTessaroOffersItsProductPage) {
  testkit::TempFolder run;
  testkit::ScopedEnv config("XDG_CONFIG_HOME", (run / "config").c_str());
  NewGroupFromMenu("Survey");
  std::vector<std::string> opened;
  std::vector<QString> clicked;
  WhenShown<TOpenTZForm>([&](TOpenTZForm& form) {
    EXPECT_EQ(form.windowTitle(), "Buy Tessaro");
    // Replaced before the first click, so the addresses are collected and no browser is started.
    form.openPage = [&](const std::string& url) { opened.push_back(url); };
    QWidget* panel = form.findChild<QWidget*>("Panel1");
    ASSERT_NE(panel, nullptr);
    // The panel and its labels are clicked separately because a label lies over the panel and gets
    // the mouse first. Two labels and the panel make three clicks, and exactly three opened pages
    // are expected, so a click on a label must not count twice.
    for (QLabel* label : panel->findChildren<QLabel*>())
      if (label->text() == "Tessaro" || label->text() == "* Click for more information") {
        Click(*label);
        clicked.push_back(label->text());
      }
    Click(*panel);
    // Ends the modal form, which lets the trigger() further down return. The checks on `clicked`
    // and `opened` are valid only after that.
    form.reject();
  });
  QMenu* sendTo = viewer->Group1()->findChild<QMenu*>("SendTo1");
  ASSERT_NE(sendTo, nullptr);
  sendTo->actions()[0]->trigger();
  EXPECT_EQ(clicked.size(), 2u);
  const std::string page = "https://www.brinmoor.com/tessaro";
  EXPECT_EQ(opened, std::vector<std::string>(3, page));
  EXPECT_EQ(BoxTexts().back(), "Group transfer OK");
  EXPECT_TRUE(SiblingExecutable(atTessaro).empty()) << "nothing was chosen, nothing is recorded";
}

// A radio recorder started in a group created in the viewer sends the group to Dulse;
// in a group opened from its file it does not.
TEST_F(GroupViewerTest, RadioStartInACreatedGroupSendsItToDulse) {
  testkit::TempFolder run;
  testkit::ScopedEnv runtime("XDG_RUNTIME_DIR", run.path().c_str());
  testkit::ScopedEnv config("XDG_CONFIG_HOME", (run / "config").c_str());
  platform::HandoverReceiver dulse(ApplicationName(atDulse));
  auto take = [](const platform::HandoverMessage&) { return true; };
  NewGroupFromMenu("Radio");
  // "rf" is the radio model and is added first, so it is logger 0 when the group is later read
  // back from its file. "plain" is there to show that another model's start sends nothing.
  rLogger* radio = ActiveGroup()->AddLogger("rf", "", 0, 1, 3, QBXWiskRFNr);
  rLogger* plain = ActiveGroup()->AddLogger("plain", "", 0, 2, 3, TLoggerType(3));
  auto got = std::async(std::launch::async, [&] { return dulse.ReceiveOne(std::chrono::seconds(30), take); });
  ActiveGroup()->DoLoggerUpdate(*radio, LF_Started);
  // Waits for the background receive to finish, so that `dulse` can be used again from this thread
  // below.
  const auto message = got.get();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->text, (home.dir / "Groups" / "Radio.GRP").string());
  // Other models, and other events, send nothing: no connection is waiting.
  ActiveGroup()->DoLoggerUpdate(*plain, LF_Started);
  ActiveGroup()->DoLoggerUpdate(*radio, LF_Retrieved);
  // A zero timeout does not wait; it asks whether a connection is there already. An empty result
  // is the expected answer, so a longer wait would merely slow the test.
  EXPECT_FALSE(dulse.ReceiveOne(std::chrono::milliseconds(0), take).has_value());

  GroupMenuItem("CloseGrp")->trigger();
  // The same file as before, so the group and its members are equal and the one difference left is
  // that it was opened, not created.
  viewer->chooseGroupFile = [&](const std::filesystem::path&) { return home.dir / "Groups" / "Radio.GRP"; };
  GroupMenuItem("OpenGrp")->trigger();
  Settle();
  ASSERT_NE(ActiveGroup(), nullptr);
  // The same event on the same radio member that caused a send above.
  ActiveGroup()->DoLoggerUpdate(ActiveGroup()->GetLogger(0), LF_Started);
  EXPECT_FALSE(dulse.ReceiveOne(std::chrono::milliseconds(0), take).has_value());
}

TEST_F(GroupViewerTest, EditionsWithoutGroupsHaveNoViewer) {
  EXPECT_TRUE(gRitGroupLines) << "the recorder information report asks for its group lines";
  // Null is a regular answer for an edition without groups, so callers have to check the result
  // before using the viewer.
  EXPECT_EQ(CreateGroupViewer(*home.window, home.dir.path(), atVelmoraCP, home.window->session()), nullptr);
  EXPECT_EQ(CreateGroupViewer(*home.window, home.dir.path(), atPellam, home.window->session()), nullptr);
}

TEST(NewGroupInputTest, DescriptionLineBreaksBecomeOneMark) {
  // "\r\n" counts as one break, not two, and a run of breaks gives a single ¬. Text without breaks
  // passes through unchanged.
  EXPECT_EQ(DescriptionWithoutLineBreaks("a\r\nb\nc"), "a¬b¬c");
  EXPECT_EQ(DescriptionWithoutLineBreaks("a\n\n\nb"), "a¬b");
  EXPECT_EQ(DescriptionWithoutLineBreaks("plain"), "plain");
  // Each part of the date and time is padded with zeros, 9:05:07 becoming "09:05:07", so the text
  // has a constant width. Milliseconds are not shown.
  EXPECT_EQ(GroupTimeText(EncodeDateTime({2026, 12, 14}, {9, 5, 7, 0})), "2026.12.14 09:05:07");
}

}  // namespace
}  // namespace velmora
