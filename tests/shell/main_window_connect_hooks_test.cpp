// What the main window does for the connect worker and the recorder link, offscreen over
// the simulated recorder: the pressure corrections a new connection starts without, and
// the off-line mark the link's routines hand to the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "calibration/ui/pressure_definition_form.h"
#include "core/global_variables.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"
#include "modal_answer.h"

namespace velmora {
namespace {

// Serves the window's events until `done` holds, within a generous bound.
bool ServeUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

constexpr test::RecorderSetup kVessa{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .calibrated = true};

class ConnectHooksTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    StartRecorder(kVessa, test::RidFor(kVessa), test::RamFor(kVessa));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  }
  void TearDown() override { TearDownWindow(); }

  void Connect() {
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
  }
};

TEST_F(ConnectHooksTest, AConnectionStartsWithoutTheFixedTemperaturePressureCorrection) {
  Connect();
  // Edit > Pressure Definition: the user asks for the fixed-temperature correction.
  test::WhenShown<TDRPForm>([](TDRPForm& form) {
    for (QCheckBox* box : form.findChildren<QCheckBox*>())
      if (box->text() == "Perform fixed temperature correction" && !box->isChecked()) box->click();
    for (QPushButton* button : form.findChildren<QPushButton*>())
      if (button->text() == "OK") button->click();
  });
  ASSERT_TRUE(window->ExecutePressureDefinition());
  ASSERT_TRUE(window->mainForm()->gConversionChoices.gPressTcorOn);

  // The next connection reads the recorder afresh: the correction is off again.
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected);
  Connect();
  EXPECT_FALSE(window->mainForm()->gConversionChoices.gPressTcorOn);
  EXPECT_FALSE(window->mainForm()->recorderIni.gTempCorPonly);
}

TEST_F(ConnectHooksTest, ALinkThatEndsTheSessionOnAWorkerGivesTheMenusBack) {
  Connect();
  ASSERT_FALSE(window->action(MenuId::FileNewRecorderType)->isEnabled()) << "locked while on-line";
  // The recorder stops answering: the retrieval ends the session on its worker.
  recorder->faults.silent = true;
  window->mainForm()->typeIni.communication.gConnectRetries = 1;
  window->mainForm()->SetLink(&port);
  window->action(MenuId::RecorderRetrieve)->trigger();
  EXPECT_FALSE(link.gConnected);
  EXPECT_TRUE(ServeUntil([] { return !ProgramSession().gConnected; })) << "the window knows the recorder is off-line";
  EXPECT_TRUE(ServeUntil([this] { return window->action(MenuId::FileNewRecorderType)->isEnabled(); }));
  EXPECT_EQ(window->PanelText(kPanelPort), gPowOnTypes[QBXVessaNr] ? "PowOn" : "");
}

}  // namespace
}  // namespace velmora
