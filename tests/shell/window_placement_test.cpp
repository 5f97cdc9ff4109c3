// Where the program's own small windows appear over the main window, offscreen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>

#include <cstdlib>

#include "data/ui/wait_window.h"
#include "data/wait_progress.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

// Centred to a pixel or two (odd sizes round).
::testing::AssertionResult NearCentre(const QWidget& box, const QWidget& over) {
  const QPoint off = box.geometry().center() - over.geometry().center();
  if (std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "off the centre by " << off.x() << "," << off.y();
}

class WaitWindowPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    window.onStartupConnection = [] {};
    window.onUpdateCheck = [] {};
    window.setGeometry(120, 90, 1024, 700);
    window.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    MF().ExecuteClose();
    QCoreApplication::processEvents();
  }
  MainWindow window{ProgramSession()};
};

// Every caption the program gives it, and the line counter without one.
TEST_F(WaitWindowPlacement, ShowsItsWholeCaptionOverTheMainWindowsCentre) {
  TMF& wait = MF();
  for (const char* caption : {"Converting data(DAD->DAT)", "Moving data to graph", "Converting"}) {
    SCOPED_TRACE(caption);
    wait.SetNumberOfMeasurements(100);
    wait.ExecuteShowConMes(caption);
    ASSERT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.windowTitle(), QString::fromLatin1(kWaitCaption));
    EXPECT_EQ(wait.ConMes->text(), QString::fromUtf8(caption));
    EXPECT_GE(wait.ConMes->width(), wait.ConMes->sizeHint().width()) << "the label is not cut";
    EXPECT_LE(wait.ConMes->geometry().right(), wait.width() - 1) << "the label lies inside the window";
    EXPECT_TRUE(NearCentre(wait, window));
    const int menuBottom = window.menuBar()->mapToGlobal(QPoint(0, window.menuBar()->height())).y();
    EXPECT_GT(wait.geometry().top(), menuBottom) << "not over the menu bar";
  }
  wait.ExecuteShowLoadMes();
  EXPECT_TRUE(NearCentre(wait, window));
}

// The main window moved: the next wait follows it.
TEST_F(WaitWindowPlacement, FollowsTheMainWindow) {
  window.move(300, 200);
  QCoreApplication::processEvents();
  MF().ExecuteShowConMes("Converting data(DAD->DAT)");
  EXPECT_TRUE(NearCentre(MF(), window));
}

}  // namespace
}  // namespace velmora
