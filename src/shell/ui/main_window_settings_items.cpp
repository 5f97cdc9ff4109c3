// The main window's settings items: communication parameters, connection options,
// the data-file format, the baud trim, the data folders, and the Help menu's manuals.
// Each dialog changes the program's settings only on OK and the item then writes
// the INI that keeps them.
#include <QCheckBox>
#include <QPointer>

#include "calibration/ui/conversion_view_forms.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/shell_open.h"
#include "data/data_environment.h"
#include "link/link_session.h"
#include "link/smart_erase.h"
#include "link/start_erase.h"
#include "link/ui/tune_baud_form.h"
#include "platform/ini_file.h"
#include "shell/baud_trim.h"
#include "shell/format_choices.h"
#include "shell/help_manuals.h"
#include "shell/ui/com_parameters_form.h"
#include "shell/ui/connection_options_form.h"
#include "shell/ui/dat_format_form.h"
#include "shell/ui/main_window.h"
#include "shell/ui/path_definition_form.h"

namespace velmora {

namespace {

// The connection dialog remembers whether it offered the cable option when it was last shown.
QPointer<TConDefForm> gConnectionOptionsForm;

}  // namespace

// Runs the settings dialogs and opens the manuals. A typical item copies the current settings,
// shows them, and on OK stores them, applies them to the open link or the data writers where
// needed and writes the type INI. BaudTrim differs: its choice goes to the program's settings, the
// connect options and the link, with no INI write here. The methods rely on form_, which the menu
// items guarantee by being bound to its existence, so a direct caller must see to that itself.
void MainWindow::RegisterSettingsItems(MenuCommands& commands) {
  const auto created = [this] { return form_ != nullptr; };
  commands.BindWhen(MenuId::SettingsParameters, created, [this] { SettingsComParameters(); });
  commands.BindWhen(MenuId::SettingsConnection, created, [this] { SettingsConnectDefinition(); });
  commands.BindWhen(MenuId::SettingsDataFileFormat, created, [this] { SettingsDataFileFormat(); });
  commands.BindWhen(MenuId::SettingsBaudTrim, created, [this] { BaudTrim(); });
  commands.BindWhen(MenuId::SettingsDirectories, created, [this] { SelectDirectories(); });
  for (MenuId id :
       {MenuId::HelpUserManual, MenuId::HelpTroubleshooting, MenuId::HelpReleaseNotes, MenuId::HelpBmTelemetry})
    commands.BindWhen(id, created, [this, id] { OpenHelpManual(id); });
}

// Whether the model resets by cable decides the dialog class as well as how the values are shown
// and stored, so the same flag must go to ComParametersShown and StoreComParameters.
bool MainWindow::SettingsComParameters() {
  const bool cableReset = gCableResetTypes[CurrentLogger().TypeNr()];
  CommunicationSettings& settings = form_->typeIni.communication;
  ComParametersView view = ComParametersShown(settings, cableReset);
  std::unique_ptr<TCPForm> dialog = cableReset ? std::make_unique<TTVKCPForm>(this) : std::make_unique<TCPForm>(this);
  if (!dialog->Execute(view)) return false;
  StoreComParameters(view, cableReset, settings);
  form_->WriteTypeIniFile();  // also hands the values to the link
  // The open port waits for replies as long as the new time-out says, at once.
  if (linkSession_ && linkSession_->Form2.ComPort.isOpen()) {
    // The port's present time-outs are read first, so that only the total reply time changes: a
    // command time-out of 500 sets that constant to 500 ms and keeps the other values.
    SerialTimeouts timeouts = linkSession_->Form2.ComPort.timeouts();
    timeouts.readTotalConstantMs = settings.gCommandTimeout;
    linkSession_->Form2.ComPort.setTimeouts(timeouts);
  }
  return true;
}

// Options come from three places: the session, the type INI and, if there is one, the link.
// Without a link the echo check and cable option show their defaults and are not stored.
bool MainWindow::SettingsConnectDefinition() {
  const TCurrentLogger& logger = CurrentLogger();
  const int type = int(logger.TypeNr());
  ConnectionOptionsContext context;
  context.smartErase = TFeatureSmartErase::Supported(logger);
  context.portPowered = gPowOnTypes[logger.TypeNr()];
  context.connected = session_.gConnected;
  context.productionMode = session_.gProductionMode;
  context.model = type;
  ConnectionOptions options;
  options.crcTestOnRid = session_.gCrcTestOnRid;
  options.compareRidInSnms = session_.gCompareRidInSnms;
  options.flashErasePostTest = session_.gFlashErasePostTest;
  options.autoDataRetrieve = form_->typeIni.gAutoDataRetrieve;
  if (linkSession_) {
    // Two echo checks are shown as one switch, which is on if either is on. On OK a port-powered
    // model gets the switch's value for both, so a pair of on and off becomes on and on. For other
    // models the pair is left alone.
    options.checkDataEcho = linkSession_->settings.gCheckDataEchoSnms || linkSession_->settings.gCheckDataEchoUpdate;
    options.useCable = linkSession_->settings.gUseCable;
  }
  // The form is kept between calls because it remembers the earlier cable offer. The guarded
  // pointer turns null when the window deletes the form, and the next call then builds a new one.
  if (!gConnectionOptionsForm) gConnectionOptionsForm = new TConDefForm(this);
  TConDefForm& dialog = *gConnectionOptionsForm;
  if (!dialog.Execute(options, context)) return false;
  session_.gCrcTestOnRid = options.crcTestOnRid;
  session_.gCompareRidInSnms = options.compareRidInSnms;
  session_.gFlashErasePostTest = options.flashErasePostTest;
  form_->typeIni.gAutoDataRetrieve = options.autoDataRetrieve;
  if (linkSession_) {
    LinkSession& link = *linkSession_;
    if (context.portPowered)
      link.settings.gCheckDataEchoSnms = link.settings.gCheckDataEchoUpdate = options.checkDataEcho;
    link.settings.gUseCable = options.useCable;
    // The cable changes how the port lines power the recorder: power it again the new way.
    const bool cableOfferedNow = dialog.TestBoard->isEnabled();
    // The port is powered anew only if it is powered now, the model draws power from it, no
    // recorder is connected and the cable offer has changed. A connected recorder would lose its
    // supply.
    if (context.portPowered && !context.connected && cableOfferedNow != dialog.cableOfferedBefore() &&
        link.gPortPowered) {
      // The one-second pause separates switching off from switching on. The new cable setting is
      // already stored above, so the power comes back under it.
      link.PowerOffComPort();
      link.gDelay.Delay(1000);
      link.PowerOnComPort(type);
    }
  }
  form_->WriteTypeIniFile();
  return true;
}

// The dialog starts from the format in use, not from the stored choices. On OK the choices are
// stored, applied to the writers and saved, in that order.
bool MainWindow::SettingsDataFileFormat() {
  FormatChoices& stored = form_->typeIni.formats;
  const DatFileFormat& dat = settings_.datFormat;
  // Filled by position, so the order must follow the members of DatFormatChoices.
  DatFormatChoices choices{dat.gDatDateFormat,     dat.gDatDateSepChoice,    dat.gDatTimeSepChoice,
                           dat.gDatFieldSepChoice, dat.gDatDateTimeTogether, dat.gDatDecimalPoint};
  TDatDefForm dialog(this);
  if (!dialog.Execute(choices)) return false;
  stored.DF = choices.dateFormat;
  stored.DS = choices.dateSeparator;
  stored.TS = choices.timeSeparator;
  stored.FS = choices.fieldSeparator;
  stored.DandTT = choices.dateTimeSeparate;
  stored.DP = choices.decimalPoint;
  // The separators and formats the data-file writers use, before the type INI keeps the choices.
  ApplyDatFormatChoices(stored, FormatSettings::FromUserLocale(), gDataEnvironment(), settings_.datFormat);
  form_->WriteTypeIniFile();
  return true;
}

// Takes a trim choice and applies it at once. The choice is turned into a rate from the model's
// nominal baud, then kept for connecting and passed to the links that exist.
bool MainWindow::BaudTrim() {
  TxObject object{settings_.baudTrim.gBaudTrimChoice};
  TFormTuneBaudrate dialog(this, object);
  if (dialog.exec() != QDialog::Accepted) return false;
  const uint32_t nominal = uint32_t(gTypeTable[CurrentLogger().TypeNr()].Baud);
  // The prefix is needed because the plain name BaudTrim means this method here.
  const velmora::BaudTrim trim = BaudTrimOf(object.BaudIndex, nominal);
  settings_.baudTrim.gBaudTrimChoice = trim.choice;
  connectOptions.baudTrimOn = trim.on;
  connectOptions.preferredBaud = trim.preferredBaud;
  if (MainFormLink* link = form_->Link()) link->SetBaudRate(trim.baudRate);
  // The open port changes its rate only while the link has a connection; otherwise just the stored
  // options carry the trim.
  if (linkSession_ && linkSession_->gConnected && linkSession_->Form2.ComPort.isOpen())
    linkSession_->Form2.ComPort.setBaud(trim.baudRate);
  return true;
}

// Puts model-dependent choices back to their defaults. The preferred baud comes from a fresh
// ConnectOptions, so its default is defined in one place. The trim choice that the dialog shows is
// not touched.
void MainWindow::ForgetModelChoices() {
  connectOptions.baudTrimOn = false;
  connectOptions.preferredBaud = ConnectOptions{}.preferredBaud;
  settings_.sensorOptions.gOnlBin = false;
}

// Does nothing while a recorder is connected, so the data path cannot change under it. The result
// is true on cancel too, so it does not tell whether anything was changed.
bool MainWindow::SelectDirectories() {
  if (session_.gConnected) return true;
  TMainForm& form = *form_;
  TCurrentLogger& logger = CurrentLogger();
  TypeIniSettings& ini = form.typeIni;
  platform::IniFile pathFile(form.Dir / std::string(kUserPathFileName));
  PathDefinition definition;
  definition.list = ReadUserPaths(pathFile, form.UserDataPath, ini.UserPathIdentity);
  pathFile.UpdateFile();  // an absent list is created empty
  definition.userDefined = logger.UserDefOn();
  definition.recorderSubDirs = ini.gUserSubDir;
  const std::string typeDir = gTypeDir;
  // Shows the user a sample folder: the type folder, then the recorder's letter followed by "nnnn"
  // in place of the serial number.
  const std::string example =
      (std::filesystem::path(typeDir) /
       (TCurrentLogger::GetRecorderLetter(logger.TypeNr(), uint16_t(logger.SerialNumber())) + "nnnn"))
          .string();
  TSetDirDlg dialog(this);
  if (!dialog.Execute(definition, QString::fromStdString(typeDir), QString::fromStdString(example))) return true;

  logger.SetUserDefOn(definition.userDefined);
  const UserPathList& list = definition.list;
  // A negative index, meaning no selection, is read as 0 for the lookups, while the INI keeps the
  // index as it is: -1 is stored as -1, but entry 0 is used.
  const std::size_t index = std::size_t(std::max(0, list.index));
  ini.UserPathIndex = list.index;
  // With an empty list the bounds check fails and the former user path stays.
  if (index < list.paths.size()) form.UserDataPath = list.paths[index];
  ini.gUserSubDir = definition.recorderSubDirs;
  gTypeDir = form.PriTypeDir.string();
  // A user-defined folder becomes the data path and its list is saved. Otherwise the type folder
  // takes over, but only if no recorder is selected; with one selected, the data path is not
  // changed here.
  if (definition.userDefined) {
    if (index < list.descriptions.size()) ini.UserPathIdentity = list.descriptions[index];
    form.SetDataPath(form.UserDataPath);
    // Comes after the path and its description have been updated, since both are written along
    // with the list.
    WriteUserPaths(pathFile, list, form.UserDataPath, ini.UserPathIdentity);
    pathFile.UpdateFile();
  } else if (logger.RecorderNotSelected) {
    form.SetDataPath(gTypeDir);
  }
  form.WriteTypeIniFile();
  if (logger.RecorderNotSelected) form.RefreshCaption();
  return true;
}

void MainWindow::OpenHelpManual(MenuId id) {
  const TCurrentLogger& logger = CurrentLogger();
  ManualContext context;
  context.edition = gApplicationType;
  context.model = int(logger.TypeNr());
  context.subTypeActive = logger.SubTypeActive();
  context.portPowered = gPowOnTypes[logger.TypeNr()];
  std::optional<std::filesystem::path> file;
  if (id == MenuId::HelpUserManual) file = UserManualFile(context, form_->Dir);
  if (id == MenuId::HelpTroubleshooting) file = TroubleshootingFile(context, form_->Dir);
  if (id == MenuId::HelpReleaseNotes) file = ReleaseNotesFile(gApplicationType, form_->Dir);
  if (id == MenuId::HelpBmTelemetry) file = BmTelemetryManualFile(form_->Dir);
  // No manual fits this edition or model, so the item does nothing.
  if (!file) return;
  // If set, the hook takes the file in place of the system viewer.
  if (openManual)
    openManual(*file);
  else
    ShellOpenFile(*file);  // the viewer is started without a shell and reports a missing file
}

}  // namespace velmora
