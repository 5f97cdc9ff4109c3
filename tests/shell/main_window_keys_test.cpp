// The main window's keys as a user presses them, offscreen.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <fstream>

#include "data/ui/tabular_forms.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

class MainWindowKeysTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    test::StartProgram();
    CreateWindow(Asked::Text);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  void TearDown() override {
    window->mdiArea()->closeAllSubWindows();
    window.reset();
  }
};

// Ctrl+W closes the active child window from inside it: bound once, not also by the
// child's own system menu (two bindings make the key do nothing).
TEST_F(MainWindowKeysTest, CtrlWClosesTheActiveChildWindow) {
  std::ofstream(dir / "12C0042.MIT", std::ios::binary) << "\tFirst line\r\n";
  TTabularTextForm* text = TTabularTextForm::OpenTextFile((dir / "12C0042.MIT").string());
  ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
  QMdiSubWindow* frame = window->mdiArea()->subWindowList().front();
  window->mdiArea()->setActiveSubWindow(frame);
  QPlainTextEdit* memo = text->Memo(0);
  memo->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([memo] { return memo->hasFocus(); }, 30000));
  QTest::keyClick(memo, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return window->mdiArea()->subWindowList().isEmpty(); }, 30000));
}

}  // namespace
}  // namespace velmora
