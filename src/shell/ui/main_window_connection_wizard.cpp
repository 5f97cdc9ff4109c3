// Wizards > Connection Wizard (F11): the tiles of the serial ports, the connection on the
// chosen one and the recorder's actions; afterwards the port opens again as the model wants.
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_rules.h"
#include "link/link_session.h"
#include "link/memory_use.h"
#include "link/usb_device.h"
#include "link/usb_device_list.h"
#include "link/ui/connection_wizard_form.h"
#include "shell/main_window_texts.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

int RidRegister(int reg, const RecorderSession& session) {
  return session.gRidImage.contains(reg) ? session.gRidImage[reg] : 0;
}

}  // namespace

ConnectionWizardHost MainWindow::ConnectionWizardHostFor() {
  LinkSession& link = *linkSession_;
  ConnectionWizardHost host;
  host.listPorts = listSerialPorts ? listSerialPorts : [] { return platform::ListSerialPorts(); };
  host.scan.baudTrimOn = connectOptions.baudTrimOn;
  host.scan.preferredBaud = connectOptions.preferredBaud;
  host.scan.currentType = int(CurrentLogger().TypeNr());
  host.scan.useCable = link.settings.gUseCable;
  host.useSerialLink = [this](const std::string& device, uint32_t baud) {
    form_->typeIni.communication.gComPortNr = device;
    form_->WriteTypeIniFile();  // the link takes the port with the settings
    // A tile whose recorder has not answered yet has no rate of its own: the rate in use stays.
    if (baud != 0) linkSession_->settings.gBaudRate = baud;
    session_.gDeviceFromWizard = true;  // the link was chosen on a tile
  };
  host.listUsbDevices = [this] {
    return usbBackend_ ? GetUsbDeviceList(*usbBackend_, gUsbVendorId, gUsbProductId)
                       : std::vector<std::shared_ptr<UsbBusDevice>>{};
  };
  host.usbChanges = [this] { return usbBackend_ ? usbBackend_->deviceChanges() : std::nullopt; };
  host.useUsbLink = [this](std::shared_ptr<UsbBusDevice> device) {
    linkSession_->Form2.USB_DisconnectTarvik();
    try {
      linkSession_->Form2.AttachDevice(std::make_unique<TUsbDevice>(std::move(device)));
    } catch (const UsbDeviceError& e) {
      ShowError(e.what());  // the connect that follows then finds no recorder and says so
    }
    session_.gDeviceFromWizard = true;
  };
  host.releaseLink = [this] {
    linkSession_->CloseComPort();
    linkSession_->Form2.USB_DisconnectTarvik();
    SetPanelText(kPanelPort, QStringLiteral("-Off-"));
  };
  host.detachUsb = [this] { linkSession_->Form2.USB_DisconnectTarvik(); };
  host.pause = [this](int ms) { linkSession_->gDelay.Delay(uint16_t(ms)); };
  host.online = [this] { return session_.gConnected; };
  host.busy = [this] { return busy_; };
  // The wizard's buttons are the user's own actions: its connect runs a stored multi-start as
  // the menu's does, its retrieval shows the results, and its start is confirmed first.
  host.connect = [this] { return DoConnectAndGetId(true); };
  host.multiStart = [] { return gMeasurementDefinition.NmsMultiMode; };
  host.retrieve = [this] { return DoRetrieveAndConvert(true); };
  host.defineAndStart = [this]() -> std::optional<bool> {
    const int multiple = AskSingleOrMultiple();
    if (multiple != 1 && multiple != 2) return std::nullopt;
    // A definition left unfinished ends the action: nothing was sent, the recorder stays on line.
    if (!DoDefineSequence(multiple == 2 ? 1 : 0)) return std::nullopt;
    return DoStartNewSequence(false);
  };
  host.restart = [this] { return RestartWithSameDefinition(); };
  host.disconnect = [this] { DoDisconnectRecorder(); };
  host.markOffline = [this] {
    session_.gConnected = false;
    RefreshMenus();
  };
  host.recorder = [this] {
    const TCurrentLogger& logger = CurrentLogger();
    WizardRecorderInfo r;
    r.typeName = logger.LoggerTypeName();
    r.recorderName = logger.RecorderName;
    r.batteryPerMille = BatteryNowOf(session_.MBCalcResult.get()).value_or(0);
    r.memoryPercent = MemoryUsedPercent(session_.gLastUplNrByte, GetMaxDataBytes());
    r.pssm = RidRegister(45, session_);
    r.status = RidRegister(47, session_);
    r.porFault = session_.gPowerDownRegistered;
    r.portPowered = gPowOnTypes[logger.TypeNr()];
    r.sequence = session_.gSequenceNr;
    return r;
  };
  host.hideProgramAndStart = gApplicationType == atVelmoraCP;
  return host;
}

void MainWindow::RunConnectionWizard() {
  LinkSession& link = *linkSession_;
  const bool useCable = link.settings.gUseCable;
  TForm1::Execute(ConnectionWizardHostFor(), this);
  link.settings.gUseCable = useCable;
  RefreshMenus();
  if (link.Form2.UsbActive() || link.Form2.ComPort.isOpen()) return;
  const uint32_t rate = link.settings.gBaudRate;
  link.settings.gBaudRate = connectOptions.baudTrimOn && rate > 2400 && rate < 9600
                                ? connectOptions.preferredBaud
                                : uint32_t(gTypeTable[CurrentLogger().TypeNr()].Baud);
  ActivateComPort();
}

void MainWindow::RegisterConnectionWizardItems(MenuCommands& commands) {
  const auto linked = [this] { return form_ && linkSession_; };
  commands.BindWhen(MenuId::WizardConnection, linked, [this] { RunConnectionWizard(); });
}

}  // namespace velmora
