/*
 * Leads the user from choosing a connection to acting on the recorder found there. The first page
 * offers tiles for USB recorders and serial ports, kept up to date by a timer that compares device
 * signatures. UseSelected takes the chosen tile's device, frees the tiles and connects; the second
 * page then shows the recorder's state and its action buttons. The work on the link is done by the
 * callbacks in host_, many of which are tested before use and may be left unset.
 */
#include "link/ui/connection_wizard_form.h"
#include "core/ui/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "link/rid_status_text.h"

namespace velmora {

namespace {

// These captions are also the object names of the buttons and the keys ActionClick compares, so
// each must stay distinct.
const QString kDisconnect = QStringLiteral("Disconnect recorder");
const QString kRetrieve = QStringLiteral("Retrieve recorder data");
const QString kProgram = QStringLiteral("Program and start recorder");
const QString kRestart = QStringLiteral("Restart recorder with the same sampling interval");
const QString kNoGreenTile = QStringLiteral(
    "If using a communication box:\nConnect the box to the computer and insert the QBX\n"
    "If using a USB or BrinCom cable:\nConnect cable between the recorder and computer");

// Ports of USB serial adapters say so on their tile.
bool UsbSerialPort(const platform::SerialPortEntry& port) {
  // rfind with position 0 is a prefix test: "ttyUSB0" matches, "ttyS0" does not.
  return port.name.rfind("ttyUSB", 0) == 0 || port.name.rfind("ttyACM", 0) == 0;
}

}  // namespace

// Optional hook that Execute calls with the wizard once its event loop is running.
std::function<void(TForm1&)> TForm1::shown;

// Builds both pages but chooses neither and leaves the timer stopped; ShowPage must follow, and
// showing the connect page starts the timer.
TForm1::TForm1(ConnectionWizardHost host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("ConnectionWizard"));
  setWindowTitle(QStringLiteral("Connection Wizard"));
  resize(640, 460);

  PageControl1 = new QStackedWidget(this);
  ConnectSht = new QWidget(PageControl1);
  ConnectSht->setObjectName(QStringLiteral("ConnectSht"));
  ConnectStatusLbl = new QLabel(ConnectSht);
  ConnectStatusLbl->setObjectName(QStringLiteral("ConnectStatusLbl"));
  auto* devicesArea = new QScrollArea(ConnectSht);
  auto* devicesWidget = new QWidget(devicesArea);
  devicesWidget->setObjectName(QStringLiteral("Devices"));
  Devices = new QHBoxLayout(devicesWidget);
  Devices->addStretch();
  devicesArea->setWidget(devicesWidget);
  devicesArea->setWidgetResizable(true);
  auto* connectLayout = new QVBoxLayout(ConnectSht);
  connectLayout->addWidget(ConnectStatusLbl);
  connectLayout->addWidget(devicesArea, 1);

  ActionsSht = new QWidget(PageControl1);
  ActionsSht->setObjectName(QStringLiteral("ActionsSht"));
  RecorderTypeLbl = new QLabel(ActionsSht);
  RecorderSerialLbl = new QLabel(ActionsSht);
  BatteryLbl = new QLabel(ActionsSht);
  BatteryBar = new QProgressBar(ActionsSht);
  MemoryLbl = new QLabel(ActionsSht);
  MemoryBar = new QProgressBar(ActionsSht);
  RecorderMode = new QLabel(ActionsSht);
  RecorderMode->setObjectName(QStringLiteral("RecorderMode"));
  RecorderStatus = new QLabel(ActionsSht);
  RecorderStatus->setObjectName(QStringLiteral("RecorderStatus"));
  LogMemo = new QPlainTextEdit(ActionsSht);
  LogMemo->setObjectName(QStringLiteral("LogMemo"));
  LogMemo->setReadOnly(true);
  WarningLbl = new QLabel(QStringLiteral("Warning"), ActionsSht);
  RecInPCmodeLbl = new QLabel(QStringLiteral("The recorder has been REMOVED  from  measurement mode."), ActionsSht);
  DisconLbl = new QLabel(ActionsSht);
  SleepLbl = new QLabel(QStringLiteral("the recorder will go to sleep mode"), ActionsSht);
  auto* info = new QGridLayout;
  info->addWidget(RecorderTypeLbl, 0, 0);
  info->addWidget(RecorderSerialLbl, 1, 0);
  info->addWidget(BatteryLbl, 2, 0);
  info->addWidget(BatteryBar, 2, 1);
  info->addWidget(MemoryLbl, 3, 0);
  info->addWidget(MemoryBar, 3, 1);
  info->addWidget(RecorderMode, 4, 0);
  info->addWidget(RecorderStatus, 4, 1);
  info->addWidget(LogMemo, 5, 0, 1, 2);
  auto* actions = new QVBoxLayout;
  for (QLabel* l : {WarningLbl, RecInPCmodeLbl, DisconLbl, SleepLbl}) actions->addWidget(l);
  for (const QString& text : {kDisconnect, kRetrieve, kProgram, kRestart}) {
    auto* panel = new QPushButton(text, ActionsSht);
    panel->setObjectName(text);
    connect(panel, &QPushButton::clicked, this, [this, text] { ActionClick(text); });
    actions->addWidget(panel);
    actionPanels.push_back(panel);
  }
  // Relies on the order of the captions in the loop above: the last is kRestart and index 2 is
  // kProgram.
  restartPanel_ = actionPanels.back();
  actionPanels[2]->setVisible(!host_.hideProgramAndStart);
  actions->addStretch();
  auto* actionsLayout = new QHBoxLayout(ActionsSht);
  actionsLayout->addLayout(info, 1);
  actionsLayout->addLayout(actions);

  PageControl1->addWidget(ConnectSht);
  PageControl1->addWidget(ActionsSht);

  NextBtn = new QPushButton(QStringLiteral("Next"), this);
  NextBtn->setObjectName(QStringLiteral("NextBtn"));
  NextBtn->setEnabled(false);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(NextBtn);
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);

  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// Deletes the tiles here, while the timer and button that FreeTiles touches still exist; Qt
// removes the child widgets only later.
TForm1::~TForm1() { FreeTiles(); }

void TForm1::Execute(ConnectionWizardHost host, QWidget* parent) {
  // Asked before `host` is moved into the wizard. The link is released only when no recorder is
  // online, and the same answer picks the first page.
  const bool online = host.online && host.online();
  if (!online && host.releaseLink) host.releaseLink();
  TForm1 wizard(std::move(host), parent);
  wizard.ShowPage(online ? wizard.ActionsSht : wizard.ConnectSht);
  // exec() blocks until the wizard closes, so the hook is queued to run from inside its event
  // loop.
  if (shown) QTimer::singleShot(0, &wizard, [&wizard] { shown(wizard); });
  wizard.exec();
}

bool TForm1::OnRecorderPage() const { return PageControl1->currentWidget() == ActionsSht; }

void TForm1::ShowPage(QWidget* page) {
  PageControl1->setCurrentWidget(page);
  if (page == ConnectSht)
    ConnectShtShow();
  else
    ActionsShtShow();
}

// Builds the tiles only while no recorder is online and the host is not busy. The direct call of
// Timer1Timer fills the status label at once instead of after the first 100 ms.
void TForm1::ConnectShtShow() {
  setWindowTitle(QStringLiteral("Connection Wizard"));
  NextBtn->setVisible(true);
  if (!(host_.online && host_.online()) && !(host_.busy && host_.busy())) RefreshTiles();
  Timer1->start();
  Timer1Timer();
}

void TForm1::RefreshTiles() {
  RefreshUsbTiles();
  RefreshComTiles();
  // Stored after the rebuild, so that the next tick compares against the devices seen now.
  signature_ = DeviceSignature();
}

// A recorder found again keeps its tile; a tile whose recorder is gone is removed.
void TForm1::RefreshUsbTiles() {
  if (!host_.listUsbDevices) return;
  // Mark and sweep: all present tiles are marked here, and the last loop deletes those still
  // marked.
  for (TWizSimpleDeviceUSB* tile : FUsbDevices) tile->stale = true;
  // This replaces the list the tiles were built from, so a tile that is kept gets its entry in the
  // new list through Renew.
  FUsbDeviceList = host_.listUsbDevices();
  for (const UsbWizardDevice& device : UsbWizardDevices(FUsbDeviceList)) {
    const auto found = std::find_if(FUsbDevices.begin(), FUsbDevices.end(),
                                    [&](const TWizSimpleDeviceUSB* t) { return t->Serial() == device.serial; });
    if (found != FUsbDevices.end()) {
      (*found)->Renew(device.device);
      continue;
    }
    auto* tile = new TWizSimpleDeviceUSB(device, host_.useUsbLink, Devices->parentWidget());
    PlaceTile(tile);
    FUsbDevices.push_back(tile);
  }
  for (auto it = FUsbDevices.begin(); it != FUsbDevices.end();) {
    TWizSimpleDeviceUSB* tile = *it;
    if (!tile->stale) {
      ++it;
      continue;
    }
    // Must come before the delete: Select still calls the old tile to unmark it, and FSelected
    // would otherwise point to a deleted tile.
    if (tile == FSelected) Select(nullptr);
    it = FUsbDevices.erase(it);
    delete tile;
  }
}

// Ports are only added: a tile and its scanner stay until the wizard frees them.
void TForm1::RefreshComTiles() {
  if (!host_.listPorts) return;
  for (const platform::SerialPortEntry& port : host_.listPorts()) {
    // A port is recognised by its device path, so a repeated path gets no second tile.
    const bool known = std::any_of(FComDevices.begin(), FComDevices.end(),
                                   [&](const TWizSimpleDeviceCOM* t) { return t->Device() == port.devicePath; });
    if (known) continue;
    auto* tile = new TWizSimpleDeviceCOM(port.devicePath, port.name, UsbSerialPort(port), host_.scan,
                                         host_.useSerialLink, Devices->parentWidget());
    PlaceTile(tile);
    FComDevices.push_back(tile);
  }
}

void TForm1::PlaceTile(TWizSimpleDevice* tile) {
  tile->FOnSelect = [this](TWizSimpleDevice* t) { Select(t); };
  tile->onDoubleClick = [this](TWizSimpleDevice* t) {
    // A double click on a tile that is not the selected one does nothing.
    if (t == FSelected) UseSelected();
  };
  // The last layout item is the stretch added in the constructor. With two tiles the count is 3,
  // so the new tile goes in at index 2, before the stretch.
  Devices->insertWidget(Devices->count() - 1, tile);
}

// The first part holds the port paths. The second holds either the host's change count as its
// single entry or, when there is no count, the serials of the listed USB devices. Only equality
// matters, so the two forms need not be told apart.
std::pair<std::vector<std::string>, std::vector<std::uint64_t>> TForm1::DeviceSignature() const {
  std::pair<std::vector<std::string>, std::vector<std::uint64_t>> now;
  if (host_.listPorts)
    for (const platform::SerialPortEntry& port : host_.listPorts()) now.first.push_back(port.devicePath);
  // A count spares listing the USB devices on this tick; an unset callback and an empty answer
  // both lead to the listing.
  if (const std::optional<std::uint64_t> changes = host_.usbChanges ? host_.usbChanges() : std::nullopt) {
    now.second = {*changes};
  } else if (host_.listUsbDevices) {
    for (const std::uint16_t serial : UsbDeviceSerials(host_.listUsbDevices())) now.second.push_back(serial);
  }
  return now;
}

void TForm1::DeviceChange() {
  // Returning here leaves signature_ as it was, so a change seen while busy is noticed again on
  // later ticks and acted on once the conditions clear.
  if (OnRecorderPage() || (host_.online && host_.online()) || (host_.busy && host_.busy())) return;
  RefreshTiles();
}

void TForm1::Timer1Timer() {
  // The system's ports, and its USB devices or their change count, are looked at on every
  // tick: a change refreshes the tiles.
  if (DeviceSignature() != signature_) DeviceChange();
  bool any = false;
  // The |= operator does not short-circuit, so the remaining tiles are refreshed even after one
  // has returned true.
  for (TWizSimpleDeviceCOM* tile : FComDevices) any |= tile->Refresh();
  ConnectStatusLbl->setText(any ? QStringLiteral("Select a green com port") : kNoGreenTile);
}

// Passing nullptr clears the selection and disables Next. Only the previous tile is unmarked here;
// the new one is not marked by this method.
void TForm1::Select(TWizSimpleDevice* tile) {
  if (FSelected && FSelected != tile) FSelected->SetSelected(false);
  FSelected = tile;
  NextBtn->setEnabled(FSelected != nullptr);
}

// Also runs when there is nothing to free: after UseSelected or a close the destructor calls it
// again and finds empty lists. The timer is stopped first and stays so until the connect page is
// shown again.
void TForm1::FreeTiles() {
  Timer1->stop();
  FSelected = nullptr;
  for (TWizSimpleDeviceCOM* tile : FComDevices) delete tile;  // each waits for its scanner
  FComDevices.clear();
  for (TWizSimpleDeviceUSB* tile : FUsbDevices) delete tile;
  FUsbDevices.clear();
  FUsbDeviceList.clear();
  if (NextBtn) NextBtn->setEnabled(false);
}

void TForm1::NextBtnClick() { UseSelected(); }

// Takes the chosen device, then removes the tiles with their scanners before the host connects.
// Without a selection it does nothing.
void TForm1::UseSelected() {
  if (!FSelected) return;
  TWizSimpleDevice* chosen = FSelected;
  // A USB recorder taken on an earlier tile must not stay the link of a port tile chosen now.
  if (host_.detachUsb) host_.detachUsb();
  chosen->UseDevice();
  // The tile is in one of the two lists, and the other call changes nothing. It has to leave its
  // list before the delete, or FreeTiles would delete it a second time.
  FComDevices.erase(std::remove(FComDevices.begin(), FComDevices.end(), chosen), FComDevices.end());
  FUsbDevices.erase(std::remove(FUsbDevices.begin(), FUsbDevices.end(), chosen), FUsbDevices.end());
  FSelected = nullptr;
  delete chosen;
  FreeTiles();
  if (host_.pause) host_.pause(1000);
  const bool connected = host_.connect && host_.connect();
  // With multiStart the wizard closes even after a successful connect.
  if (!connected || (host_.multiStart && host_.multiStart())) {
    reject();
    return;
  }
  // If the host connected but does not report online, the user returns to the connect page, which
  // builds new tiles and restarts the timer.
  ShowPage(host_.online && host_.online() ? ActionsSht : ConnectSht);
}

// Fills the page from a single snapshot of the recorder; without a callback the values of an empty
// WizardRecorderInfo are shown.
void TForm1::ActionsShtShow() {
  Timer1->stop();
  const WizardRecorderInfo r = host_.recorder ? host_.recorder() : WizardRecorderInfo{};
  // Restart is offered only when the recorder reports a sequence number above zero.
  restartPanel_->setVisible(r.sequence > 0);
  setWindowTitle(QStringLiteral("Recorder Wizard"));
  NextBtn->setVisible(false);
  CloseBtn->setVisible(true);
  LogMemo->clear();
  RecorderTypeLbl->setText(QStringLiteral("Type: ") + Q(r.typeName));
  RecorderSerialLbl->setText(QStringLiteral("Serial: ") + Q(r.recorderName));
  // Per mille to whole percent, rounded down: 876 gives 87. The label reads the value back from
  // the bar, so both show the same number.
  BatteryBar->setValue(r.batteryPerMille / 10);
  BatteryLbl->setText(QStringLiteral("Battery Remaining: %1%").arg(BatteryBar->value()));
  BatteryBar->setToolTip(BatteryLbl->text());
  MemoryBar->setValue(r.memoryPercent);
  MemoryLbl->setText(QStringLiteral("Memory Used: %1%").arg(r.memoryPercent));
  MemoryBar->setToolTip(MemoryLbl->text());
  const bool sleeping = r.pssm != 0;
  const QString mode =
      sleeping ? QStringLiteral("Recorder was in sleep mode") : QStringLiteral("Recorder was in measurement mode");
  RecorderMode->setText(mode);
  RecorderMode->setToolTip(mode);
  LogMemo->appendPlainText(mode);
  // The four warnings concern a recorder taken out of measurement mode, so they are hidden when it
  // was asleep.
  for (QLabel* l : {WarningLbl, RecInPCmodeLbl, SleepLbl, DisconLbl}) l->setVisible(!sleeping);
  DisconLbl->setText(r.portPowered ? QStringLiteral("If disconnected or removed from the ComBox")
                                   : QStringLiteral("If disconnect function used or cable unplugged"));
  const QString status = Q(RidStatusText(r.status));
  RecorderStatus->setText(RidStatusOk(r.status) ? QStringLiteral("OK") : QStringLiteral("Error"));
  RecorderStatus->setToolTip(status);
  if (!status.isEmpty()) LogMemo->appendPlainText(status);
  // Comes last so that it overrides an OK set above; the log keeps the status text as well as this
  // line.
  if (r.porFault) {
    RecorderStatus->setText(QStringLiteral("Error"));
    RecorderStatus->setToolTip(QStringLiteral("POR Fault"));
    LogMemo->appendPlainText(QStringLiteral("POR Fault"));
  }
}

void TForm1::ActionClick(const QString& action) {
  // Tells the host that the recorder is offline when an action failed; a success changes nothing.
  const auto offlineUnless = [this](bool ok) {
    if (!ok && host_.markOffline) host_.markOffline();
  };
  if (action == kDisconnect) {
    if (host_.disconnect) host_.disconnect();
    reject();
    return;
  }
  if (action == kRetrieve) {
    const bool ok = host_.retrieve && host_.retrieve();
    offlineUnless(ok);
    // After a successful retrieve the wizard stays open for another action; a failure closes it.
    if (!ok) reject();
    return;
  }
  if (action == kProgram) {
    // Three outcomes: an empty optional leaves the wizard open as if nothing was chosen, false
    // marks the recorder offline, and true does not. The last two close the wizard. An unset
    // callback counts as false.
    const std::optional<bool> started = host_.defineAndStart ? host_.defineAndStart() : std::optional<bool>(false);
    if (!started) return;
    offlineUnless(*started);
  } else if (action == kRestart) {
    offlineUnless(host_.restart && host_.restart());
  }
  // Reached after program and restart whether they worked or not, so accept() does not mean
  // success.
  accept();
}

void TForm1::CloseBtnClick() {
  if (!OnRecorderPage()) {
    // Frees the tiles before the pause, since deleting a port tile waits for its scanner. On the
    // recorder page they are already gone, and the wizard closes at once.
    FreeTiles();
    if (host_.pause) host_.pause(1000);
  }
  reject();
}

}  // namespace velmora
