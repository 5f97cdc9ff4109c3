// Screenshots: the typed name gives the file in the Screenshots folder, Print (released,
// not auto-repeated) and the Help menu item save one, View > Screenshots shows one again.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "shell/screenshot_name.h"
#include "shell/ui/online_services.h"
#include "main_window_fixture.h"
#include "modal_answer.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Only what follows the last dot is replaced: "a.b.c" becomes "a.b.JPG", and the bare dot of
// "dive." counts as an empty extension, so no second dot appears.
TEST(ScreenshotName, ExtensionBecomesJpg) {
  struct Case {
    const char *answer, *file;
  } cases[] = {{"dive 3", "dive 3.JPG"}, {"dive.png", "dive.JPG"}, {"a.b.c", "a.b.JPG"}, {"dive.", "dive.JPG"}};
  for (const Case& c : cases) EXPECT_EQ(ScreenshotFileName(c.answer), std::optional<std::string>(c.file)) << c.answer;
  // An empty answer is not an error: it gives no name at all, which the window tests below use as
  // Cancel.
  EXPECT_EQ(ScreenshotFileName(""), std::nullopt);
  // A name with a folder part throws, with either kind of slash. ".." and "." contain no slash, so
  // they are cases of their own.
  for (const char* bad : {"../dive", "sub/dive", "..\\dive", "/tmp/dive", "..", "."})
    EXPECT_THROW(ScreenshotFileName(bad), std::invalid_argument) << bad;
}

// The main window with its name question replaced: the test sets `answer`, and `questions` counts
// how often the name was asked for. No dialog opens, so a save has finished when the key event or
// menu trigger returns.
struct ScreenshotWindow : ::testing::Test {
  void SetUp() override {
    App();
    StartProgram();
    home.CreateWindow(MainWindowHome::Asked::CaptionAndText);
    online = home.window->onlineServices();
    // `answer` is read when the question comes, so a test can change it between two saves.
    online->askScreenshotName = [this] {
      ++questions;
      return answer;
    };
  }
  // The window goes while the fixture's members are still alive, because the replaced question
  // captures `this`. `online` came from the window and is not used after this.
  void TearDown() override { home.window.reset(); }
  // The event is delivered within the call, so the checks after it already see what the key did.
  void Key(QEvent::Type type, int key, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(home.window.get(), &event);
  }

  MainWindowHome home;
  OnlineServices* online = nullptr;
  QString answer;
  int questions = 0;
};

TEST_F(ScreenshotWindow, PrintReleasedSavesOnceUnderTheTypedName) {
  answer = QStringLiteral("dive 3");
  Key(QEvent::KeyPress, Qt::Key_Print, false);
  Key(QEvent::KeyRelease, Qt::Key_Print, true);  // auto-repeat
  Key(QEvent::KeyPress, Qt::Key_Print, true);
  // The press, the auto-repeated release and the auto-repeated press asked nothing. Without the
  // check at this point, a question from any of them could be mistaken for one from the real
  // release.
  EXPECT_EQ(questions, 0);
  Key(QEvent::KeyRelease, Qt::Key_Print, false);
  EXPECT_EQ(questions, 1);
  const fs::path file = home.dir / "Screenshots/dive 3.JPG";
  ASSERT_TRUE(fs::exists(file));
  const QImage picture(QString::fromStdString(file.string()), "JPG");
  EXPECT_FALSE(picture.isNull());
  // The picture may be wider than the window but not narrower, so a cropped or scaled-down one
  // fails.
  EXPECT_GE(picture.width(), home.window->width());
}

TEST_F(ScreenshotWindow, MenuItemAndNamesThatCannotLeaveTheFolder) {
  QAction* save = home.window->menu(MenuId::Help)->findChild<QAction*>(QStringLiteral("SaveScreenshot1"));
  ASSERT_NE(save, nullptr);
  answer = QStringLiteral("dive.png");
  save->trigger();
  EXPECT_TRUE(fs::exists(home.dir / "Screenshots/dive.JPG"));
  answer = QStringLiteral("../escape");
  save->trigger();
  // Inside the Screenshots folder, "../escape" would resolve to this path, one level up.
  EXPECT_FALSE(fs::exists(home.dir / "escape.JPG"));
  // One message after two saves: "dive.png" went through without any, and the refused name brought
  // up its own.
  ASSERT_EQ(home.asked.size(), 1u);
  EXPECT_NE(home.asked[0].find("is not a file name"), std::string::npos);
  answer.clear();  // Cancel
  save->trigger();
  // One file after three saves: neither the refused name nor the cancelled question left anything
  // in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.dir / "Screenshots"), fs::directory_iterator()), 1);

  // View > Screenshots asks in the folder for the pictures to view and shows each one chosen.
  answer = QStringLiteral("dive 4");
  // A second picture, so that the choice below can return two files that both exist.
  save->trigger();
  QStringList dialog;
  // The replaced chooser keeps its four arguments for the checks below and returns both pictures
  // with their full paths.
  online->chooseScreenshots = [&](const QString& title, const QString& folder, const QString& filter,
                                  const QString& fileName) {
    dialog = {title, folder, filter, fileName};
    return QStringList{QString::fromStdString((home.dir / "Screenshots/dive.JPG").string()),
                       QString::fromStdString((home.dir / "Screenshots/dive 4.JPG").string())};
  };
  home.window->action(MenuId::ViewScreenshots)->trigger();
  // An ASSERT, because the lines below index the list: if the chooser was never called, it is
  // empty.
  ASSERT_EQ(dialog.size(), 4);
  EXPECT_EQ(dialog[0], QStringLiteral("Select screenshots to view"));
  EXPECT_EQ(dialog[1].toStdString(), (home.dir / "Screenshots").string());
  EXPECT_TRUE(dialog[2].startsWith(QStringLiteral("Screenshots (*.JPG"))) << dialog[2].toStdString();
  EXPECT_EQ(dialog[3], QStringLiteral("*.JPG"));
  QStringList shown;
  for (auto* view : home.window->findChildren<QLabel*>(QStringLiteral("ScreenshotView")))
    if (view->isVisible()) shown << view->windowTitle();
  // The order in which the views are found is not part of the test. Sorted, "dive 4.JPG" comes
  // first because a space sorts before a dot.
  shown.sort();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("dive 4.JPG"), QStringLiteral("dive.JPG")}));
}

// The program's own dialog: its title, its folder, and two pictures typed in it at once.
TEST_F(ScreenshotWindow, ScreenshotsAreChosenSeveralAtOnceInTheirDialog) {
  QAction* save = home.window->menu(MenuId::Help)->findChild<QAction*>(QStringLiteral("SaveScreenshot1"));
  ASSERT_NE(save, nullptr);
  // The pictures have to exist first: a dialog in ExistingFiles mode does not accept names of
  // missing files.
  for (const char* name : {"dive 1", "dive 2"}) {
    answer = QString::fromLatin1(name);
    save->trigger();
  }
  QString title, folder;
  bool several = false;
  // The handler is set up ahead of the trigger, so that it is in place when the dialog opens. What
  // it reads goes into locals, as the dialog may be gone by the time of the checks.
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    folder = dialog.directory().absolutePath();
    several = dialog.fileMode() == QFileDialog::ExistingFiles;
    // "fileNameEdit" is the name field of Qt's own file dialog, which takes several files as
    // quoted names separated by spaces. Should the field not be found, nothing is typed and the
    // check of the shown views fails.
    if (auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      typed->setText(QStringLiteral("\"dive 1.JPG\" \"dive 2.JPG\""));
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
    // through the base still runs the file dialog's version, which reads the typed names.
    static_cast<QDialog&>(dialog).accept();  // "Open"
  });
  home.window->action(MenuId::ViewScreenshots)->trigger();
  EXPECT_EQ(title, QStringLiteral("Select screenshots to view"));
  // canonical() throws for a folder that does not exist, so this check relies on the saves above.
  EXPECT_EQ(folder.toStdString(), fs::canonical(home.dir / "Screenshots").string());
  EXPECT_TRUE(several);
  QStringList shown;
  for (auto* view : home.window->findChildren<QLabel*>(QStringLiteral("ScreenshotView")))
    if (view->isVisible()) shown << view->windowTitle();
  shown.sort();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("dive 1.JPG"), QStringLiteral("dive 2.JPG")}));
}

}  // namespace
}  // namespace velmora::test
