// Wizards > Connection Wizard from the main window: a tile for the simulated recorder's
// pseudo-terminal turns green when the recorder answers at its own rate, Next connects to
// it, and the "Recorder" page tells the recorder's state.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "link/connect_state.h"
#include "link/ui/connection_wizard_form.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

class ConnectionWizardTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  }
  void TearDown() override {
    TForm1::shown = nullptr;
    gDeviceFromWizard = false;
    TearDownWindow();
  }

  // The recorder `r`, on a pseudo-terminal that the platform lists as the machine's one port.
  void StartRecorderOnPort(const test::RecorderSetup& r) {
    sim::SimModel model = test::SimModelOf(r, test::RidFor(r), test::RamFor(r));
    // The scanner's version read and power check.
    model.commands[4] = {sim::SimForm::Ack};
    model.commands[11] = {sim::SimForm::Ack};
    StartSimRecorder(r.type, std::move(model));
    recorder->SetAnswer(4, {recorder->Model().typeCode, recorder->Model().firmware});
    recorder->SetAnswer(11, {1});
    const std::string path = recorder->DevicePath();
    window->listSerialPorts = [path] { return std::vector<platform::SerialPortEntry>{{"pts", path, ""}}; };
  }

  // Acts on the running wizard: `step` is asked every 20 ms until it returns true. The bound
  // only keeps a broken build from hanging: the wizard is closed then.
  void WhileShown(std::function<bool(TForm1&)> step) {
    TForm1::shown = [step](TForm1& wizard) {
      auto* timer = new QTimer(&wizard);
      auto* tries = new int(0);
      QObject::connect(timer, &QTimer::destroyed, [tries] { delete tries; });
      QObject::connect(timer, &QTimer::timeout, &wizard, [timer, step, tries, &wizard] {
        timer->stop();  // a step may run nested event loops
        if (step(wizard)) return;
        if (++*tries > 4500) {
          ADD_FAILURE() << "the wizard never got there";
          wizard.reject();
          return;
        }
        timer->start(20);
      });
      timer->start(20);
    };
  }
};

TEST_F(ConnectionWizardTest, ThePortTileTurnsGreenAndNextConnectsToTheRecorder) {
  test::RecorderSetup r;
  StartRecorderOnPort(r);
  QString statusBefore, statusAfter, tileType, tileSerial, caption;
  bool recorderPage = false;
  QStringList log;
  int seen = 0;
  WhileShown([&](TForm1& wizard) {
    if (wizard.ComTiles().size() != 1) return false;
    TWizSimpleDeviceCOM* tile = wizard.ComTiles().front();
    if (seen++ == 0) statusBefore = wizard.ConnectStatusLbl->text();
    if (!tile->Ready()) return false;
    statusAfter = wizard.ConnectStatusLbl->text();
    tileType = tile->TypeLbl->text();
    tileSerial = tile->SerialLbl->text();
    EXPECT_FALSE(wizard.NextBtn->isEnabled()) << "nothing selected yet";
    tile->SetSelected(true);
    EXPECT_TRUE(wizard.NextBtn->isEnabled());
    wizard.NextBtn->click();
    recorderPage = wizard.OnRecorderPage();
    caption = wizard.windowTitle();
    log = wizard.LogMemo->toPlainText().split(QLatin1Char('\n'));
    wizard.CloseBtn->click();
    return true;
  });
  window->RefreshMenus();
  QAction* item = window->action(MenuId::WizardConnection);
  ASSERT_TRUE(item->isVisible());
  EXPECT_EQ(item->text(), QStringLiteral("Connection Wizard"));
  item->trigger();

  EXPECT_TRUE(statusBefore.startsWith(QStringLiteral("If using a communication box:")));
  EXPECT_EQ(statusAfter, QStringLiteral("Select a green com port"));
  const std::string_view name = gTypeTable[r.type].Name;
  EXPECT_EQ(tileType.toStdString(), name);
  EXPECT_EQ(tileSerial.toStdString(), TCurrentLogger::GetRecorderLetterAndSerial(r.type, r.serial));
  EXPECT_TRUE(recorderPage) << window->connectLines().join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(caption, QStringLiteral("Recorder Wizard"));
  EXPECT_TRUE(gConnected);
  EXPECT_TRUE(gDeviceFromWizard) << "the link came from the tile";
  EXPECT_EQ(window->mainForm()->typeIni.communication.gComPortNr, recorder->DevicePath());
  EXPECT_TRUE(log.contains(QStringLiteral("Recorder was in measurement mode")));
  window->RefreshMenus();
  EXPECT_EQ(window->action(MenuId::WizardConnection)->text(), QStringLiteral("Recorder Wizard"));
}

TEST_F(ConnectionWizardTest, OnLineTheWizardOpensOnTheRecorderPage) {
  test::RecorderSetup r;
  r.status = 12;  // register 47: no status the recorder knows
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected);
  QString status, statusHint;
  QStringList log;
  WhileShown([&](TForm1& wizard) {
    EXPECT_TRUE(wizard.OnRecorderPage());
    EXPECT_TRUE(wizard.ComTiles().empty()) << "no port is scanned while on line";
    status = wizard.RecorderStatus->text();
    statusHint = wizard.RecorderStatus->toolTip();
    log = wizard.LogMemo->toPlainText().split(QLatin1Char('\n'));
    for (QPushButton* panel : wizard.actionPanels)
      if (panel->text() == QStringLiteral("Disconnect recorder")) panel->click();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  EXPECT_EQ(status, QStringLiteral("Error"));
  EXPECT_EQ(statusHint, QStringLiteral("Unknown RID error: 12"));
  EXPECT_TRUE(log.contains(QStringLiteral("Unknown RID error: 12")));
  EXPECT_FALSE(gConnected) << "the wizard's Disconnect ran the main window's";
}

TEST_F(ConnectionWizardTest, ClosingWithThePortClosedOpensItAtTheModelsRate) {
  test::RecorderSetup r;
  StartRecorderOnPort(r);
  PlugRecorder();
  WhileShown([&](TForm1& wizard) {
    wizard.CloseBtn->click();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  EXPECT_TRUE(link.Form2.ComPort.isOpen()) << "the port opens again after the wizard";
  EXPECT_EQ(link.Form2.ComPort.baud(), uint32_t(gTypeTable[r.type].Baud));
}

}  // namespace
}  // namespace velmora
