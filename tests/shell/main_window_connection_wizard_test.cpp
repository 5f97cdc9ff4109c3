// Wizards > Connection Wizard from the main window: a tile for the simulated recorder's
// pseudo-terminal turns green when the recorder answers at its own rate, Next connects to
// it, and the "Recorder" page tells the recorder's state.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "shell/stored_multi_start.h"
#include "core/measurement_definition.h"
#include "core/ui/wizard_handler_form.h"
#include "core/recorder_rules.h"
#include "link/ui/connection_wizard_form.h"
#include "setup/ui/start_time_choosers.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "start_user.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/nms_base_form.h"
#include "core/date_time.h"
#include "shell/close_question.h"
#include "core/message_box.h"
#include "core/utc.h"
#include "sim/fake_usb_backend.h"
#include "sim/sim_usb_bridge.h"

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
    ProgramSession().gDeviceFromWizard = false;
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

// Wizards > Com Box Connection: its one step offers each port that opens until the user takes
// the one whose box light came on; the port is stored in the type INI.
TEST_F(ConnectionWizardTest, TheBoxWizardStoresThePortTheUserConfirms) {
  test::RecorderSetup r;
  StartRecorderOnPort(r);
  ASSERT_FALSE(gCableResetTypes[r.type]);
  window->mainForm()->typeIni.communication.gComPortNr = "1";
  window->RefreshMenus();
  QAction* item = window->action(MenuId::WizardComBox);
  ASSERT_TRUE(item->isVisible() && item->isEnabled());
  item->trigger();
  EXPECT_EQ(window->wizardHost()->titleLabel()->text(), "Com Box Connection");
  QStringList steps;
  for (QLabel* label : window->wizardHost()->stepLabels()) steps << label->text();
  EXPECT_EQ(steps, QStringList{"Check Yellow Light"});
  EXPECT_FALSE(window->wizardHost()->panel()->isVisible()) << "the wizard ran to its end";
  std::vector<std::string> shown;
  for (const auto& box : boxes->Presented()) shown.push_back(box.caption + ": " + box.text);
  EXPECT_EQ(shown, std::vector<std::string>{"Com Port Wizard: pts\rDid the yellow PC-com light turn on?"});
  EXPECT_EQ(window->mainForm()->typeIni.communication.gComPortNr, recorder->DevicePath());
  EXPECT_TRUE(asked.empty()) << asked.front();
}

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
  EXPECT_TRUE(ProgramSession().gConnected);
  EXPECT_TRUE(ProgramSession().gDeviceFromWizard) << "the link came from the tile";
  EXPECT_EQ(window->mainForm()->typeIni.communication.gComPortNr, recorder->DevicePath());
  EXPECT_TRUE(log.contains(QStringLiteral("Recorder was in measurement mode")));
  window->RefreshMenus();
  EXPECT_EQ(window->action(MenuId::WizardConnection)->text(), QStringLiteral("Recorder Wizard"));
}

// A tile taken before its recorder answered the scan has no rate of its own: the connection
// goes to the recorder at the rate in use, the model's own.
TEST_F(ConnectionWizardTest, ATileTakenBeforeItsRecorderAnsweredConnectsAtTheModelsRate) {
  test::RecorderSetup r;
  StartRecorderOnPort(r);
  recorder->faults.silent = true;  // not yet woken: the scan finds nothing
  bool maroon = false, recorderPage = false;
  WhileShown([&](TForm1& wizard) {
    if (wizard.ComTiles().size() != 1) return false;
    TWizSimpleDeviceCOM* tile = wizard.ComTiles().front();
    if (tile->Scanner()->Status() != TScanResult::rFailed) return false;
    maroon = !tile->Ready();
    tile->SetSelected(true);
    recorder->faults.silent = false;  // the recorder wakes as the user goes on
    wizard.NextBtn->click();
    recorderPage = wizard.OnRecorderPage();
    if (wizard.isVisible()) wizard.CloseBtn->click();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();

  EXPECT_TRUE(maroon);
  EXPECT_TRUE(recorderPage) << window->connectLines().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(ProgramSession().gConnected);
  EXPECT_EQ(link.settings.gBaudRate, uint32_t(gTypeTable[r.type].Baud));
}

TEST_F(ConnectionWizardTest, OnLineTheWizardOpensOnTheRecorderPage) {
  test::RecorderSetup r;
  r.status = 12;  // register 47: no status the recorder knows
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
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
  EXPECT_FALSE(ProgramSession().gConnected) << "the wizard's Disconnect ran the main window's";
}

TEST_F(ConnectionWizardTest, TheRecorderPageShowsTheMemoryInUseFromTheMemoryPointer) {
  // Worked by hand: this recorder's memory is 130751 bytes (model 2 from firmware 16); its
  // memory pointer says 32688 bytes are in use, 25.0 %.
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0};
  constexpr int64_t kUsed = 32688;
  std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam + 1, 0);
  const int64_t address = kUsed + 1 + gTypeTable[r.type].MaxInd;  // bank 0 counts from the end of the registers
  ram[49] = uint8_t(address >> 8);
  ram[50] = uint8_t(address & 0xFF);
  StartRecorder(r, test::RidFor(r), {ram.begin() + 1, ram.end()});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  ASSERT_EQ(ProgramSession().gLastUplNrByte, kUsed) << "the connection read the pointer";
  QString memory, hint;
  int bar = -1;
  WhileShown([&](TForm1& wizard) {
    memory = wizard.MemoryLbl->text();
    hint = wizard.MemoryBar->toolTip();
    bar = wizard.MemoryBar->value();
    wizard.CloseBtn->click();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  EXPECT_EQ(memory, QStringLiteral("Memory Used: 25%"));
  EXPECT_EQ(hint, memory);
  EXPECT_EQ(bar, 25);
}

// Two USB recorders on the bus: one tile each, named by the product string and serial; a
// recorder unplugged loses its tile at the next look at the bus, one plugged in gets one.
TEST_F(ConnectionWizardTest, AttachedUsbRecordersHaveTilesThatFollowTheBus) {
  sim::FakeUsbBackend bus;
  auto ctd = std::make_shared<sim::FakeUsbDevice>();
  ctd->product = "Tarvik CTD USB";
  ctd->desc.bcdDevice = 321;
  auto other = std::make_shared<sim::FakeUsbDevice>();
  other->product = "Brinmoor loader";  // no model in its name: shown as a TD
  other->desc.bcdDevice = 7;
  auto foreign = std::make_shared<sim::FakeUsbDevice>();
  foreign->desc.productId = 0x1234;  // not a recorder
  bus.all = {ctd, other, foreign};
  window->setUsbBackend(&bus);
  window->listSerialPorts = [] { return std::vector<platform::SerialPortEntry>{}; };

  std::vector<std::pair<QString, QString>> first, afterUnplug, afterReplug;
  const auto tiles = [](const TForm1& wizard) {
    std::vector<std::pair<QString, QString>> shown;
    for (const TWizSimpleDeviceUSB* tile : wizard.UsbTiles()) {
      EXPECT_EQ(tile->Label1->text(), QStringLiteral("USB"));
      EXPECT_TRUE(tile->Ready()) << "a USB recorder's tile is green at once";
      shown.emplace_back(tile->TypeLbl->text(), tile->SerialLbl->text());
    }
    return shown;
  };
  int stage = 0;
  WhileShown([&](TForm1& wizard) {
    switch (stage) {
      case 0:
        first = tiles(wizard);
        wizard.UsbTiles().front()->SetSelected(true);
        bus.all = {other};  // the selected CTD is pulled out
        ++stage;
        return false;
      case 1:
        if (wizard.UsbTiles().size() != 1) return false;  // the wizard has not looked again yet
        afterUnplug = tiles(wizard);
        EXPECT_FALSE(wizard.NextBtn->isEnabled()) << "the selection went with the tile";
        {
          auto twin = std::make_shared<sim::FakeUsbDevice>();  // the same serial again
          twin->desc.bcdDevice = 7;
          bus.all = {other, twin, ctd};
        }
        ++stage;
        return false;
      default:
        if (wizard.UsbTiles().size() != 2) return false;
        afterReplug = tiles(wizard);
        wizard.CloseBtn->click();
        return true;
    }
  });
  window->action(MenuId::WizardConnection)->trigger();
  window->setUsbBackend(nullptr);

  using Tiles = std::vector<std::pair<QString, QString>>;
  EXPECT_EQ(first, (Tiles{{"Tarvik CTD", "A321"}, {"Tarvik TD", "D7"}}));
  EXPECT_EQ(afterUnplug, (Tiles{{"Tarvik TD", "D7"}}));
  EXPECT_EQ(afterReplug, (Tiles{{"Tarvik TD", "D7"}, {"Tarvik CTD", "A321"}})) << "one tile per serial";
  EXPECT_FALSE(ctd->isOpen) << "the product string is read with the device opened and closed again";
}

// Next on a USB tile makes that recorder the link: the connection then talks USB.
TEST_F(ConnectionWizardTest, ChoosingAUsbTileConnectsThroughThatDevice) {
  test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->mainForm()->typeIni.communication.gConnectRetries = 1;
  window->mainForm()->typeIni.communication.gCommandTimeout = 100;
  window->mainForm()->SetLink(&port);  // the link takes the settings
  sim::FakeUsbBackend bus;
  auto device = std::make_shared<sim::FakeUsbDevice>();  // attached, but it never answers
  device->desc.bcdDevice = 321;
  bus.all = {device};
  window->setUsbBackend(&bus);
  window->listSerialPorts = [] { return std::vector<platform::SerialPortEntry>{}; };
  bool closedAfterFailure = false;
  WhileShown([&](TForm1& wizard) {
    if (wizard.UsbTiles().empty()) return false;
    wizard.UsbTiles().front()->SetSelected(true);
    wizard.NextBtn->click();  // the connection fails: the wizard closes
    closedAfterFailure = !wizard.isVisible();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  window->setUsbBackend(nullptr);
  EXPECT_TRUE(closedAfterFailure);
  EXPECT_TRUE(ProgramSession().gDeviceFromWizard) << "the link came from the tile";
  EXPECT_TRUE(link.Form2.UsbActive()) << "the USB recorder stays the link";
  EXPECT_FALSE(device->written.empty()) << "the connection wrote to the USB device";
  EXPECT_FALSE(ProgramSession().gConnected);
  link.Form2.USB_DisconnectTarvik();
}

// A USB recorder connected on its tile whose session then ended brings the wizard back to
// the "Connect" page with its device still attached; a port tile chosen next connects to
// the recorder on that port, not again to the USB recorder.
TEST_F(ConnectionWizardTest, APortTileChosenAfterAUsbRecorderConnectsThroughThePort) {
  test::RecorderSetup onPort;  // in measurement mode, data waiting
  StartRecorderOnPort(onPort);
  test::RecorderSetup onUsb{.serial = 2345};
  sim::SimRecorder usbRecorder(test::SimModelOf(onUsb, test::RidFor(onUsb), test::RamFor(onUsb)));
  sim::FakeUsbBackend bus;
  auto bridge = std::make_shared<sim::SimUsbBridge>(usbRecorder.DevicePath(), usbRecorder.Model().baud);
  bridge->desc.bcdDevice = onUsb.serial;
  bus.all = {bridge};
  window->setUsbBackend(&bus);
  window->mainForm()->typeIni.gAutoDataRetrieve = 0;  // the data waiting is retrieved at once
  int retrievals = 0;
  window->runRetrieval = [&] {
    // The first retrieval finds the USB recorder gone and ends its session.
    if (retrievals++ == 0) link.EndSession(int(onUsb.type));
    return int64_t(0);
  };
  bool backOnConnectPage = false, recorderPage = false;
  int stage = 0;
  WhileShown([&](TForm1& wizard) {
    if (stage == 0) {
      if (wizard.UsbTiles().empty()) return false;
      wizard.UsbTiles().front()->SetSelected(true);
      wizard.NextBtn->click();
      backOnConnectPage = wizard.isVisible() && !wizard.OnRecorderPage();
      if (!backOnConnectPage) {
        if (wizard.isVisible()) wizard.CloseBtn->click();
        return true;
      }
      ++stage;
      return false;
    }
    if (wizard.ComTiles().size() != 1 || !wizard.ComTiles().front()->Ready()) return false;
    wizard.ComTiles().front()->SetSelected(true);
    wizard.NextBtn->click();
    recorderPage = wizard.OnRecorderPage();
    if (wizard.isVisible()) wizard.CloseBtn->click();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  window->setUsbBackend(nullptr);

  EXPECT_EQ(retrievals, 2);
  ASSERT_TRUE(backOnConnectPage) << window->connectLines().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(recorderPage) << window->connectLines().join(QStringLiteral(" | ")).toStdString();
  EXPECT_FALSE(link.Form2.UsbActive()) << "the port tile's recorder talks through the port";
  EXPECT_TRUE(ProgramSession().gConnected);
  EXPECT_EQ(CurrentLogger().SerialNumber(), onPort.serial);
  link.Form2.USB_DisconnectTarvik();
}

// The restart panel asks the start time first; Cancel there starts nothing, marks the
// recorder off-line and closes the wizard.
TEST_F(ConnectionWizardTest, ACancelledStartTimeOfTheRestartMarksTheRecorderOffLine) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  const TDateTime start = gMeasurementDefinition.StartDateTime();
  const std::size_t boxesBefore = boxes->Presented().size();
  recorder->ClearLog();
  bool restartOffered = false, asked = false, closed = false;
  WhileShown([&](TForm1& wizard) {
    QPushButton* restart = nullptr;
    for (QPushButton* panel : wizard.actionPanels)
      if (panel->text() == QStringLiteral("Restart recorder with the same sampling interval")) restart = panel;
    restartOffered = restart && !restart->isHidden();
    if (!restartOffered) {
      wizard.CloseBtn->click();
      return true;
    }
    QTimer::singleShot(0, [&asked] {
      if (TNMSDateTime* form = TNMSDateTime::Shown()) {
        asked = true;
        form->CancelButton()->click();
      }
    });
    restart->click();
    closed = !wizard.isVisible();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  ASSERT_TRUE(restartOffered) << "sequence 5: the restart is offered";
  EXPECT_TRUE(asked) << "the start time is asked";
  EXPECT_TRUE(closed);
  EXPECT_FALSE(ProgramSession().gConnected) << "marked off-line";
  EXPECT_EQ(boxes->Presented().size(), boxesBefore) << "no start confirmation";
  EXPECT_TRUE(recorder->DataWrites().empty()) << "nothing was written to the recorder";
  EXPECT_EQ(gMeasurementDefinition.StartDateTime(), start);
}

// Boxes answered with their default button, but for the start's confirmation, which is declined.
class DeclinedConfirmation : public HeadlessMessageBox {
 protected:
  int Present(const MessageBoxRequest& request) override {
    const int answer = HeadlessMessageBox::Present(request);
    return request.caption == "Start New Measurement Sequence Activation" ? int(IDCANCEL) : answer;
  }
};

// "Program and start recorder" defines the sequence in the model's dialog, then shows the
// settings for confirmation as the menu's start does; Cancel there sends nothing.
TEST_F(ConnectionWizardTest, ProgramAndStartAsksForConfirmationBeforeTheRecorderIsProgrammed) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  ASSERT_TRUE(ProgramSession().gNoDataPending) << "no data question before the confirmation";
  recorder->ClearLog();
  window->askSingleOrMultiple = [] { return 1; };
  bool defined = false;
  test::WhenShown<TNmsBaseForm>([&](TNmsBaseForm& form) {
    defined = true;
    form.StartTimeConfigFrame()->SetDateTime(window->connectOptions.now() + 10.0 / 1440);
    form.OKBtn2()->click();
  });
  const auto declining = std::make_shared<DeclinedConfirmation>();
  SetMessageBoxService(declining);
  const test::StartUser user;  // a start that runs anyway ends instead of waiting at its prompts
  WhileShown([&](TForm1& wizard) {
    for (QPushButton* panel : wizard.actionPanels)
      if (panel->text() == QStringLiteral("Program and start recorder")) panel->click();
    if (wizard.isVisible()) wizard.CloseBtn->click();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  SetMessageBoxService(boxes);
  ASSERT_TRUE(defined) << "the setup dialog came up";
  const auto shown = declining->Presented();
  const auto confirmation = std::find_if(shown.begin(), shown.end(), [](const MessageBoxRequest& box) {
    return box.caption == "Start New Measurement Sequence Activation";
  });
  ASSERT_NE(confirmation, shown.end()) << "the start was confirmed";
  EXPECT_TRUE(confirmation->text.starts_with("The recorder\u00B4s new measurement sequence settings are:"))
      << confirmation->text;
  EXPECT_TRUE(recorder->ReceivedBytes().empty()) << "declined: nothing went to the recorder";
  EXPECT_TRUE(window->startLines().isEmpty()) << "the start did not run";
}

// A setup dialog cancelled under "Program and start recorder" ends the action: the recorder,
// sent nothing, stays on line and the wizard stays on its page for the next choice.
TEST_F(ConnectionWizardTest, ACancelledDefinitionLeavesTheRecorderOnLine) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  recorder->ClearLog();
  window->askSingleOrMultiple = [] { return 1; };
  bool cancelled = false;
  test::WhenShown<TNmsBaseForm>([&](TNmsBaseForm& form) {
    cancelled = true;
    form.CancelBtn2()->click();
  });
  bool stayed = false;
  WhileShown([&](TForm1& wizard) {
    for (QPushButton* panel : wizard.actionPanels)
      if (panel->text() == QStringLiteral("Program and start recorder")) panel->click();
    stayed = wizard.isVisible() && wizard.OnRecorderPage();
    if (wizard.isVisible()) wizard.CloseBtn->click();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  ASSERT_TRUE(cancelled) << "the setup dialog came up";
  EXPECT_TRUE(stayed) << "the wizard stays on the recorder page";
  EXPECT_TRUE(ProgramSession().gConnected) << "still on line";
  EXPECT_TRUE(recorder->ReceivedBytes().empty()) << "nothing went to the recorder";
}

// Connecting on a tile while a multi-start definition is stored offers that definition's start,
// as the menu's connect does; the wizard then closes.
TEST_F(ConnectionWizardTest, ConnectingOnATileOffersTheStoredMultiStart) {
  test::RecorderSetup r{.pssm = 2};
  StartRecorderOnPort(r);
  const test::StoredMultiStart multiStart;
  std::vector<std::string> captions;
  int starts = 0;
  window->setAsk([&](std::string_view caption, std::string_view, unsigned) {
    captions.emplace_back(caption);
    return kIdOk;
  });
  window->startRecorder = [&] { ++starts; };
  bool closed = false;
  WhileShown([&](TForm1& wizard) {
    if (wizard.ComTiles().size() != 1 || !wizard.ComTiles().front()->Ready()) return false;
    wizard.ComTiles().front()->SetSelected(true);
    wizard.NextBtn->click();
    closed = !wizard.isVisible();
    if (!closed) wizard.CloseBtn->click();
    return true;
  });
  window->action(MenuId::WizardConnection)->trigger();
  EXPECT_TRUE(ProgramSession().gDeviceFromWizard) << "connected on the tile";
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Multi Start Mode"), captions.end())
      << ::testing::PrintToString(captions);
  EXPECT_EQ(starts, 1) << "confirmed: the recorder is started again";
  EXPECT_TRUE(closed) << "multi-start mode on: the wizard closes";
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
