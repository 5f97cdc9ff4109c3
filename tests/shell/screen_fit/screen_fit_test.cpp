// Every window the menus open, as a user with a 1366x768 screen sees it: each fits the
// screen, its OK, Cancel or Close buttons can be seen without scrolling and no label or
// choice is cut. Each window is looked at when it shows and then closed, so the menu
// item's own code runs as it does for a user.
#include <gtest/gtest.h>

#include <QMdiArea>

#include <string>

#include "shell/main_window_fixture.h"
#include "shell/screen_fit/window_fit.h"

namespace velmora {
namespace {

class ScreenFitTest : public ::testing::TestWithParam<TApplicationType>, protected test::LinkedMainWindow {
 protected:
  void SetUp() override {
    test::App();
    ResetProgramSession();
    StartApplication(VelmoraValidLoggerTypes(), GetParam(), ProgramSession(), ProgramSettings());
    ProgramSession().gProductionMode = true;
    ProgramSession().gConnected = false;
    SetMessageBoxService(boxes);
    CreateLinkedWindow(Asked::Nothing);
    window->show();
    window->mainForm()->SelectRecorderType(TLoggerType(2), false);
    // A port that does not exist: the items that talk to a recorder fail at once.
    window->mainForm()->typeIni.communication.gComPortNr = (dir / "no-port").string();
    window->mainForm()->WriteTypeIniFile();
  }
  void TearDown() override {
    window->mdiArea()->closeAllSubWindows();
    window.reset();
    link.CloseComPort();
    SetMessageBoxService(nullptr);
    ResetProgramSession();
  }
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>(true);
};

TEST_P(ScreenFitTest, EveryWindowOfTheMenusFitsTheScreen) {
  test::FaultList faults;
  test::WindowInspector inspector(*window, std::ref(faults));
  // The items that end the program are left out.
  test::TryEveryItem(*window, inspector, {MenuId::FileExit}, [] { return true; },
                     [&] { faults.MainWindow(*window, inspector.item); });
  EXPECT_TRUE(faults.lines.empty()) << faults.All();
}

INSTANTIATE_TEST_SUITE_P(Editions, ScreenFitTest, ::testing::Values(atVelmora, atQuorra, atVelmoraCP));

}  // namespace
}  // namespace velmora
