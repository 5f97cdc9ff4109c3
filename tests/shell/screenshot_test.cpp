// Screenshots: the typed name gives the file in the Screenshots folder, Print (released,
// not auto-repeated) and the Help menu item save one, View > Screenshots shows one again.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include "shell/screenshot_name.h"
#include "shell/ui/online_services.h"
#include "main_window_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotName, ExtensionBecomesJpg) {
  struct Case {
    const char *answer, *file;
  } cases[] = {{"dive 3", "dive 3.JPG"}, {"dive.png", "dive.JPG"}, {"a.b.c", "a.b.JPG"}, {"dive.", "dive.JPG"}};
  for (const Case& c : cases) EXPECT_EQ(ScreenshotFileName(c.answer), std::optional<std::string>(c.file)) << c.answer;
  EXPECT_EQ(ScreenshotFileName(""), std::nullopt);
  for (const char* bad : {"../dive", "sub/dive", "..\\dive", "/tmp/dive", "..", "."})
    EXPECT_THROW(ScreenshotFileName(bad), std::invalid_argument) << bad;
}

struct ScreenshotWindow : ::testing::Test {
  void SetUp() override {
    App();
    StartProgram();
    home.CreateWindow(MainWindowHome::Asked::CaptionAndText);
    online = home.window->onlineServices();
    online->askScreenshotName = [this] {
      ++questions;
      return answer;
    };
  }
  void TearDown() override { home.window.reset(); }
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
  EXPECT_EQ(questions, 0);
  Key(QEvent::KeyRelease, Qt::Key_Print, false);
  EXPECT_EQ(questions, 1);
  const fs::path file = home.dir / "Screenshots/dive 3.JPG";
  ASSERT_TRUE(fs::exists(file));
  const QImage picture(QString::fromStdString(file.string()), "JPG");
  EXPECT_FALSE(picture.isNull());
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
  EXPECT_FALSE(fs::exists(home.dir / "escape.JPG"));
  ASSERT_EQ(home.asked.size(), 1u);
  EXPECT_NE(home.asked[0].find("is not a file name"), std::string::npos);
  answer.clear();  // Cancel
  save->trigger();
  EXPECT_EQ(std::distance(fs::directory_iterator(home.dir / "Screenshots"), fs::directory_iterator()), 1);

  // View > Screenshots starts in the folder and shows the chosen picture.
  QString startedIn;
  online->chooseScreenshot = [&](const QString& folder) {
    startedIn = folder;
    return QString::fromStdString((home.dir / "Screenshots/dive.JPG").string());
  };
  home.window->action(MenuId::ViewScreenshots)->trigger();
  EXPECT_EQ(startedIn.toStdString(), (home.dir / "Screenshots").string());
  auto* view = home.window->findChild<QLabel*>(QStringLiteral("ScreenshotView"));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
}

}  // namespace
}  // namespace velmora::test
