// The Recorder menu's connection: the connect worker behind its progress window,
// what the window takes over from the recorder found, and the port.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

#include "calibration/single_spike_correction.h"
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/recorder_rules.h"
#include "core/message_box.h"
#include "core/sequence_timing.h"
#include "link/recorder_files.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/shell_model_rows.h"
#include "core/startup.h"
#include "core/utc.h"
#include "data/ui/data_views.h"
#include "link/apply_image.h"
#include "link/com_host.h"
#include "link/image_routines.h"
#include "link/info_report.h"
#include "link/link_session.h"
#include "core/recorder_session.h"
#include "link/ui/connect_progress_form.h"
#include "link/ui/retrieval_form.h"
#include "link/ui/sleep_mode_form.h"
#include "link/sleep_mode.h"
#include "link/ui/usb_device_dialog.h"
#include "link/usb_link_choice.h"
#include "shell/program_retrieval_shell.h"
#include "shell/burst_repair.h"
#include "shell/multi_start.h"
#include "shell/port_device.h"
#include "shell/put_to_sleep.h"
#include "shell/recent_list.h"
#include "shell/retrieve_action.h"
#include "shell/ui/com_form.h"
#include "shell/retrieve_question.h"
#include "shell/ui/busy_scope.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_connect_shell.h"
#include "shell/view_menu_items.h"

namespace velmora {

namespace {

uint8_t SleepModeRegister(const RecorderSession& session) {
  return session.gRidImage.contains(45) ? session.gRidImage[45] : 0;
}

}  // namespace

void MainWindow::RegisterRecorderItems(MenuCommands& commands) {
  const auto linked = [this] { return form_ && linkSession_; };
  commands.BindWhen(MenuId::RecorderConnect, linked, [this] {
    session_.gDeviceFromWizard = false;
    DoConnectAndGetId(false);
  });
  commands.BindWhen(MenuId::RecorderSleep, linked, [this] { DoDisconnectRecorder(); });
  commands.BindWhen(MenuId::RecorderDisconnect, linked, [this] { DoDisconnectRecorder(); });
  commands.BindWhen(MenuId::SettingsSerialPorts, linked, [this] { SettingsCommPortDefinition(); });
  commands.BindWhen(MenuId::RecorderRetrieve, linked, [this] { DoRetrieveAndConvert(true); });
}

std::optional<std::string> MainWindow::OpenPortName() const {
  if (!linkSession_)
    return openPort_ ? std::optional<std::string>(PortPanelName(std::to_string(*openPort_))) : std::nullopt;
  if (!linkSession_->Form2.ComPort.isOpen()) return std::nullopt;
  return linkSession_->settings.gComPort;  // the device the link opened
}

// The USB recorders are attached through the device choice unless the connection
// wizard chose the link; every other model talks through the serial port.
bool MainWindow::ChooseLink() {
  LinkSession& link = *linkSession_;
  const int type = int(CurrentLogger().TypeNr());
  if (!usbBackend_) {
    if (!session_.gDeviceFromWizard && !IsUsbLineModel(type)) link.Form2.USB_DisconnectTarvik();
    return true;
  }
  QtUsbDeviceChooser dialog(this);
  const bool onUsb = link.Form2.UsbActive();
  const bool chosen = [&] {
    try {
      return ChooseRecorderLink(type, session_.gDeviceFromWizard, link.Form2, *usbBackend_,
                                usbChooser_ ? *usbChooser_ : dialog, session_);
    } catch (const UsbDeviceError& e) {
      ShowError(e.what());
      return false;
    }
  }();
  // The choice let go of the device a recorder was on line through: that recorder is off line now.
  if (!chosen && onUsb && link.gConnected && !link.Form2.UsbActive()) {
    link.Disconnect();
    session_.gConnected = false;
    UpdateStatusBarConnectionInfo(false);
  }
  return chosen;
}

ConnectOptions MainWindow::ConnectOptionsOfSettings() const {
  ConnectOptions options = connectOptions;
  options.formats = FormatSettings::FromUserLocale();
  options.datDecimalPoint = settings_.datFormat.gDatDecimalPoint;
  return options;
}

bool MainWindow::DoConnectAndGetId(std::optional<bool> skipPortCheck) {
  LinkSession& link = *linkSession_;
  const TLoggerType type = CurrentLogger().TypeNr();
  if (!ChooseLink()) {
    RefreshMenus();
    return false;
  }
  if (skipPortCheck && !*skipPortCheck && (!form_->TestPath(gTypeDir) || !EnsureComPort())) return false;

  if (link.gConnected) {
    if (!skipPortCheck) return true;
    const int answer = ask_("Connect to Recorder", "The recorder is already on-line!\rWant to retrieve RID again?",
                            kMbOkCancel | kMbIconInformation | kMbSetForeground);
    if (answer != kIdOk) return true;
    if (link.gPortPowered) {
      link.CloseComPort();
      SetPanelText(kPanelPort, {});
      link.Disconnect();
      session_.gConnected = false;
      link.gDelay.Delay(link.settings.gConnectRetryDelay);
    }
  }
  if (gCableResetTypes[type] && link.gPortPowered && !KeepsPoweredPort(type)) {
    link.CloseComPort();
    SetPanelText(kPanelPort, {});
    link.gDelay.Delay(link.settings.gConnectRetryDelay);
  }

  const bool connected = [&] {
    const ReportingBusyScope busy(busy_, link.Form2.gShowComErrors);
    link.recorder.TypeNr = int(type);
    link.recorder.RecVersion = CurrentLogger().RecVersion();
    RecorderSession& session = session_;
    MainWindowConnectShell shell(*this, session);
    const bool ok = RunConnectAndRetrieveId(link, session, shell, ConnectOptionsOfSettings(), this, &connectLines_);
    session_.gConnected = link.gConnected;
    if (!ok) return false;
    form_->RefreshCaption();
    RegisterEvent("Connected to recorder (" + CurrentLogger().RecorderName + ") Mode: " +
                  RecorderStateText(SleepModeRegister(session_)) + (session_.gCrcTestOnRid ? "" : " CRC was disabled"));
    if (!session_.gConnected) return false;
    SingleSpikeSettings().DefaultValues();  // the spike settings last until the next connection
    AfterConnect(skipPortCheck.has_value());
    return true;
  }();
  RefreshMenus();
  return connected;
}

// Step by step what a connection brings: recent list, recorder INI, the
// sequence's image, the reports and, when the recorder holds data, its retrieval.
void MainWindow::AfterConnect(bool fromMenuOrWizard) {
  TMainForm& form = *form_;
  AddRecentEntry(form.typeIni.RecentRecorders, form.RecorderFileName);
  form.WriteTypeIniFile();
  CurrentLogger().RecorderNotSelected = false;
  // A reconversion of the connected recorder's data starts from all its measurements and the
  // intervals its own files hold, whatever was chosen for the recorder before.
  form.reconDefinition.gReconAllMeas = true;
  session_.gConvNewData = true;
  form.recorderIni.RecentMeasurements.clear();
  form.ReadRecIniFile();

  if (session_.gNoDataPending || session_.gDataRetrieved) {
    // The sequence's own image gives the reconversion its start; without it, the recorder's.
    if (form.ReadMIDFile(FileWithExtension(form.DataFileName, ".MID"))) {
      ComputeMemoryUsed(session_.gMidImage, false, false, session_);
      DecodeMidTiming(false);
      Mid2ReConTime();
      form.Mid2NtNms(nmsMid, false);
    } else if (!gMeasurementDefinition.NmsMultiMode) {
      // The later families' RID keeps their start's pointer: their count stays the one the
      // connection read from their memory.
      if (!IsLaterGenerationModel(CurrentLogger().TypeNr()))
        ComputeMemoryUsed(session_.gRidImage, false, true, session_);
      CopyRidToMid();
      KeepMemoryCountInMid(session_.gLastUplNrByte);
      DecodeMidTiming(false);
      Mid2ReConTime();
    }
  } else {
    // The bytes used stay the ones the connection read from the recorder's memory.
    CopyRidToMid();
    KeepMemoryCountInMid(session_.gLastUplNrByte);
    DecodeMidTiming(false);
  }
  UpdateStatusBarConnectionInfo(true);
  LoadTableText(FileWithExtension(form.RecorderFileName, ".RIT"), false);
  LoadTableText(FileWithExtension(form.RecorderFileName, ".RCI"), false);
  if (!session_.gCrcTestOnRid && session_.gRitFlag && session_.gCompareErrors > 0)
    LoadTableText(FileWithExtension(form.DataFileName, ".DMD"), false);

  if (session_.gLastUplNrData > 0 && session_.gConnFlag36 && session_.gConnFlag37 && !session_.gNoDataPending)
    RetrieveAfterConnect();
  if (gMeasurementDefinition.NmsMultiMode) {
    if (fromMenuOrWizard) StartAgainAfterConnect();
    return;
  }
  RepairBurstInterval();
}

// The stored definition asks for another start: confirmed, the recorder is started again.
void MainWindow::StartAgainAfterConnect() {
  TMeasurementDefinition& d = gMeasurementDefinition;
  const TLoggerType type = CurrentLogger().TypeNr();
  const std::string start = TUtc::DateTimeToString(d.StartDateTime(), int(type), FormatSettings::FromUserLocale());
  const std::string text = MultiStartConfirmationText(d, gAltEncoderTypes[type], start);
  if (ask_(kMultiStartCaption, text, kMbOkCancel | kMbIconQuestion | kMbSetForeground) != kIdOk) {
    d.NmsMultiMode = false;
    return;
  }
  if (startRecorder)
    startRecorder();
  else
    StartRecorderRun();
}

// A 1-second burst slot left in the recorder: repaired or warned about, by firmware.
void MainWindow::RepairBurstInterval() {
  const int type = int(CurrentLogger().TypeNr());
  if (gMeasurementDefinition.NmsMultiMode || !BurstIntervalActive(type, session_.gRidImage)) return;
  LinkSession& link = *linkSession_;
  switch (BurstRepairKind(type, session_.gRidImage.at(9))) {
    case 1: ResendBurstRegisters(link, session_.gRidImage); break;  // its result is not acted on
    case 2: link.SendCommandAckStatus(21); break;
    case 3: ask_(kBurstWarningCaption, kBurstWarning, kMbOk | kMbIconWarning | kMbSetForeground); break;
    default: break;
  }
}

void MainWindow::SettingsCommPortDefinition() {
  LinkSession& link = *linkSession_;
  if (session_.gConnected) {
    ask_("", "The recorder is on-line!\rBefore changing com ports the recorder must be off-line",
         kMbOk | kMbIconWarning | kMbSetForeground);
    return;
  }
  std::string& setting = form_->typeIni.communication.gComPortNr;
  const std::string before = setting;
  const bool poweredBefore = link.gPortPowered;
  bool powerOn = poweredBefore;
  std::string port = setting;
  if (!TComForm::Execute(powerOn, port, this)) {
    if (poweredBefore)
      ActivateComPort();
    else
      link.gPortPowered = false;
    return;
  }
  setting = port;
  form_->WriteTypeIniFile();
  if (port != before && powerOn) {
    for (const char* frame : {"**   ", "   **", "*****", "     "}) {
      SetPanelText(kPanelPort, QString::fromLatin1(frame));
      link.gDelay.Delay(100);
    }
  }
  if (powerOn) {
    ActivateComPort();
  } else {
    link.CloseComPort();
    SetPanelText(kPanelPort, QStringLiteral("     "));
    UpdateStatusBarConnectionInfo(false);
  }
}

// The port must open before a connect; when the stored one does not (an adapter plugged into
// another socket), the machine's ports are offered one by one as the port search does.
bool MainWindow::EnsureComPort() {
  LinkSession& link = *linkSession_;
  link.gDelay.Reset();
  link.gDelay.ClearCanceled();
  if (link.OpenComPort(int(CurrentLogger().TypeNr()))) {
    SetPanelText(kPanelPort, session_.gConnected ? QStringLiteral("On-line") : QStringLiteral("PowOn"));
    UpdateStatusBarConnectionInfo(false);
    return true;
  }
  return ComPortWizardStep() == wrOK;
}

void MainWindow::ActivateComPort() {
  if (!linkSession_) return;
  LinkSession& link = *linkSession_;
  if (link.OpenComPort(int(CurrentLogger().TypeNr()))) {
    SetPanelText(kPanelPort, QStringLiteral("PowOn"));
  } else {
    std::string& port = form_->typeIni.communication.gComPortNr;
    // A port number the machine lacks falls back to the first port, as the
    // program always did; a typed device path is the user's and stays.
    if (link.gComError == ceDeviceError && IsPortNumber(port)) {
      port = "1";
      // The next opening of the port goes to the first port, not to the one that is gone.
      if (MainFormLink* linkPort = form_->Link()) linkPort->ApplyCommunication(form_->typeIni.communication);
    } else {
      TComHost::ComErrorInfo(link.gComError, link.gPortErrorText);
    }
    SetPanelText(kPanelPort, QStringLiteral("-Off-"));
  }
  UpdateStatusBarConnectionInfo(false);
}

}  // namespace velmora
