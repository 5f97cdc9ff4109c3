// The Recorder menu's definition and start of a measurement sequence, and the
// File menu's backup restore: the hosts of the start actions on the main window,
// the start worker behind its window and the restore behind its log.
#include <QAction>
#include <QFileDialog>

#include <algorithm>
#include <cctype>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/register_decoding.h"
#include "core/register_operations.h"
#include "core/shell_model_rows.h"
#include "core/utc.h"
#include "data/ui/data_views.h"
#include "link/link_session.h"
#include "setup/backup_restore.h"
#include "setup/nms_report.h"
#include "setup/start_erase_steps.h"
#include "setup/ui/calc_parameters_form.h"
#include "setup/ui/interval_choice_dialog.h"
#include "setup/ui/logic_interval_forms.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/restore_backup_window.h"
#include "setup/ui/sequence_number_dialog.h"
#include "setup/ui/setup_dialog_table.h"
#include "setup/ui/start_progress_window.h"
#include "setup/ui/start_time_choosers.h"
#include "shell/connect_estimate.h"
#include "shell/group_steps.h"
#include "shell/register_file_readers.h"
#include "shell/restart_action.h"
#include "shell/start_actions.h"
#include "shell/ui/busy_scope.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_start_shell.h"
#include "shell/ui/recharge_form.h"

namespace velmora {

namespace {

constexpr const char* kDefineCaption = "New Measurement Seq. Def.";
// For the models whose setup dialog is still to come, the definition of the type INI is the one defined.
constexpr const char* kNoSetupDialog =
    "The setup dialog is not available yet.\rThe measurement definition of the type INI file is used.";

std::string UpperStartName(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// While a setup dialog runs, a logic recorder's depth limit goes to its recorder INI as the
// dialog stores it.
class LogicIniWriter {
 public:
  explicit LogicIniWriter(TMainForm& form) {
    LogicDefinitionStored() = [&form](const TMeasurementDefinition& def) {
      if (CurrentLogger().RecorderNotSelected) return;
      form.recorderIni.gLogicMValue = def.gLogicMValue;
      form.WriteRecIniFile();
    };
  }
  ~LogicIniWriter() { LogicDefinitionStored() = nullptr; }
  LogicIniWriter(const LogicIniWriter&) = delete;
  LogicIniWriter& operator=(const LogicIniWriter&) = delete;
};

// The define action on the main window.
class WindowDefineHost : public DefineActionHost {
 public:
  WindowDefineHost(MainWindow& window, TMainForm& form) : window_(window), form_(form) {}

  int AskSingleOrMultiple() override { return window_.AskSingleOrMultiple(); }
  bool RunNmsDialog(std::string_view dialogClass, bool show) override {
    if (const auto dialog = SetupDialogFor(dialogClass)) {
      // The dialog measures the start against the same clock as the start itself.
      const auto& clock = window_.startOptions.now;
      TNmsBaseForm::Clock() = clock ? clock : std::function<TDateTime()>([] { return Now(); });
      const LogicIniWriter writer(form_);
      return (*dialog)(show, false, TNmsBaseForm::Clock()(), window_.session(), window_.settings(), &window_);
    }
    RegisterEvent("Measurement definition from the type INI in place of " + std::string(dialogClass));
    if (show) window_.ask()(kDefineCaption, kNoSetupDialog, kMbOk | kMbIconInformation | kMbSetForeground);
    return true;
  }
  void WriteTypeIniFile() override { form_.WriteTypeIniFile(); }
  // A definition the recorder cannot take (a heart filter its firmware does not know) is
  // told to the user; the report is then not shown.
  std::string WriteNmsCalcReport() override {
    try {
      const TMeasurementDefinition& def = gMeasurementDefinition;
      InitCalculatorInputs(def.StartDateTime(), def.gRechargeChk, window_.settings(), window_.session());
      // The wait before the start is reckoned by the clock the dialog measured the start against.
      const auto& clock = window_.startOptions.now;
      return WriteProgramNmsCalcReport(clock ? clock() : Now(), form_.Dir, window_.settings(), window_.session())
          .fileName;
    } catch (const std::exception& e) {
      ShowMessageBox("", e.what(), MB_OK | MB_ICONERROR);
      return {};
    }
  }
  void ShowTextFile(const std::string& fileName) override {
    if (!fileName.empty()) LoadTableText(fileName, false);
  }
  bool RecorderNotSelected() override { return CurrentLogger().RecorderNotSelected; }

 private:
  MainWindow& window_;
  TMainForm& form_;
};

// The start action on the main window.
class WindowStartHost : public StartActionHost {
 public:
  WindowStartHost(MainWindow& window, TMainForm& form, LinkSession& link)
      : window_(window), session_(window.session()), form_(form), link_(link) {}

  bool TestDataPath() override {
    const std::string& data = form_.GetDataPath();
    return form_.TestPath(data.empty() ? std::filesystem::path(gTypeDir) : std::filesystem::path(data));
  }
  bool Online() override { return session_.gConnected; }
  bool NoDataPending() override { return session_.gNoDataPending; }
  bool DataRetrieved() override { return session_.gDataRetrieved; }
  bool RetrieveAndConvert(std::optional<bool> flag) override { return window_.DoRetrieveAndConvert(flag); }
  // The recharge question of a recorder whose RID says rechargeable: its answer is what
  // the start writes as the battery level.
  bool RechargeQuestion(bool fullyCharged) override {
    if (!session_.gRechargeable) return true;
    const auto& clock = window_.startOptions.now;
    const TMBC_RES estimate = EstimateBeforeStart(session_, clock ? clock() : Now());
    bool charged = fullyCharged;
    session_.MBCalcResult.setBatteryFullyCharged(charged);
    TRechargeForm dialog(&window_);
    if (!dialog.Execute(int(estimate.BNP / 10.0), charged)) return false;
    session_.MBCalcResult.setBatteryFullyCharged(charged);
    return true;
  }
  bool GroupStep(std::string& refusal) override {
    return GroupStartStep(CurrentLogger(), form_.LastUplMeasNr, refusal);
  }
  std::string StartTimeText(TDateTime start) override {
    return TUtc::DateTimeToString(start, int(CurrentLogger().TypeNr()), FormatSettings::FromUserLocale());
  }
  bool RunStartWorker() override { return window_.RunStartWorker(cancelled_); }
  void SetShowComErrors(bool on) override {
    link_.Form2.gShowComErrors = on;
    window_.SetBusy(on);
  }
  bool UserCancelled() override { return cancelled_; }
  bool StartFailedQuietly() override {
    return link_.gComError == ceWrongData || session_.gRecorderOpFailed || session_.gNmsAborted ||
           link_.gDelay.Canceled();
  }
  void SetStatusBar(std::string_view text, int index) override {
    window_.SetPanelText(index, QString::fromUtf8(text.data(), qsizetype(text.size())));
  }
  void MarkDisconnected() override {
    link_.Disconnect();
    session_.gConnected = false;
  }
  void ShowTextFile(const std::string& fileName) override { LoadTableText(fileName, false); }
  // The recorder is measuring now: the type INI and the recorder INI keep the measured
  // programming delay, the recorder INI also what the recorder was started with (the
  // transmitter's transmission time), and the next connect checks the RID's checksum again.
  void AfterSuccessfulStart() override {
    if (session_.NmsMeasDD > 0) {
      form_.typeIni.NmsMeasDD = session_.NmsMeasDD;
      form_.recorderIni.NmsMeasDD = session_.NmsMeasDD;
      form_.WriteTypeIniFile();
    }
    form_.WriteRecIniFile();
    session_.gCrcTestOnRid = true;
    GroupAfterStart(CurrentLogger().TypeNr(), uint16_t(CurrentLogger().SerialNumber()), session_.gNewSequenceNumber,
                    session_.gMddFileBase);
    RegisterEvent("Started recorder (" + CurrentLogger().RecorderName + ") sequence " +
                  std::to_string(session_.gNewSequenceNumber));
  }
  std::string RecorderFileBase() override { return session_.gRecorderFileBase; }
  std::string SequenceFileBase() override { return session_.gMddFileBase; }
  bool ProductionEditionPellam() override { return gApplicationType == atPellam; }

 private:
  MainWindow& window_;
  RecorderSession& session_;
  TMainForm& form_;
  LinkSession& link_;
  bool cancelled_ = false;
};

// The restart on the main window: the start asked, the definition taken unseen, then
// the start action with its questions and confirmation.
class WindowRestartHost : public RestartActionHost {
 public:
  explicit WindowRestartHost(MainWindow& window) : window_(window) {}

  TDateTime Now() override { return Clock()(); }
  bool AskStartTime(TDateTime& start) override { return TNMSDateTime::Execute(start, &window_); }
  bool RunNmsDialogUnseen(std::string_view dialogClass, TDateTime start) override {
    if (const auto dialog = SetupDialogFor(dialogClass)) {
      TNmsBaseForm::Clock() = Clock();
      const LogicIniWriter writer(*window_.mainForm());
      return (*dialog)(false, true, start, window_.session(), window_.settings(), &window_);
    }
    // Without the model's dialog the definition of the type INI stands; only the start moves.
    RegisterEvent("Measurement definition from the type INI in place of " + std::string(dialogClass));
    const bool utc = TUtc::Supported(CurrentLogger().TypeNr());
    gMeasurementDefinition.SetStartDateTime(utc ? TUtc::LocalTimeToUtcTime(start) : start);
    return true;
  }
  bool StartNewSequence() override { return window_.DoStartNewSequence(true); }
  bool RecorderNotSelected() override { return CurrentLogger().RecorderNotSelected; }

 private:
  // The same clock as the start itself.
  std::function<TDateTime()> Clock() const {
    const auto& clock = window_.startOptions.now;
    return clock ? clock : std::function<TDateTime()>([] { return velmora::Now(); });
  }
  MainWindow& window_;
};

}  // namespace

void MainWindow::RegisterStartItems(MenuCommands& commands) {
  const auto created = [this] { return form_ != nullptr; };
  const auto linked = [this] { return form_ && linkSession_; };
  commands.BindWhen(MenuId::RecorderDefine, created, [this] {
    // A new model's calculator parameters describe no recorder yet: they are asked once.
    if (!session_.gConnected && CurrentLogger().RecorderNotSelected && form_->gAskCalcParameters) {
      form_->gAskCalcParameters = false;
      if (askCalcParameters)
        askCalcParameters();
      else
        TDefCalcForm::Execute(false, this, settings_, session_);
    }
    const int choice = AskSingleOrMultiple();
    // A definition made on line is only held by the program: the recorder takes it with the start.
    if (choice != 0 && DoDefineSequence(choice == 2 ? 1 : 0) && session_.gConnected)
      ask_("Remember!", "To start the recorder choose: <Recorder\\Start New Measurement Sequence>",
           kMbOk | kMbIconInformation | kMbSetForeground);
  });
  commands.BindWhen(MenuId::RecorderStart, linked, [this] { DoStartNewSequence(true); });
  commands.BindWhen(MenuId::RecorderRestart, linked, [this] { RestartWithSameDefinition(); });
  commands.BindWhen(MenuId::SettingsMeasurementIntervals, created, [this] {
    // The choice decides which setup dialog the next definition opens; the type INI keeps it.
    if (ExecuteMeasIntervalChoice(gMeasurementDefinition, this)) form_->WriteTypeIniFile();
  });
  commands.BindWhen(MenuId::FileRecorderBackup, linked, [this] { BrowseRBD(); });
}

int MainWindow::AskSingleOrMultiple() {
  if (askSingleOrMultiple) return askSingleOrMultiple();
  return TSingleOrMultipleInterval::Execute(CurrentLogger().TypeNr(), this);
}

bool MainWindow::DoDefineSequence(std::optional<int> multiple) {
  WindowDefineHost host(*this, *form_);
  const bool defined = velmora::DoDefineSequence(host, gMeasurementDefinition, multiple);
  RefreshMenus();
  return defined;
}

bool MainWindow::DoStartNewSequence(std::optional<bool> flag) {
  WindowStartHost host(*this, *form_, *linkSession_);
  const bool started = velmora::DoStartNewSequence(host, gMeasurementDefinition, flag);
  AfterStartRun();
  return started;
}

bool MainWindow::RestartWithSameDefinition() {
  WindowRestartHost host(*this);
  return velmora::RestartWithSameDefinition(host, gMeasurementDefinition);
}

bool MainWindow::StartRecorderRun() {
  WindowStartHost host(*this, *form_, *linkSession_);
  const bool started = [&] {
    const BusyScope busy(busy_, false);  // the start marks the window with its serial-error switch
    return velmora::StartRecorder(host);
  }();
  AfterStartRun();
  return started;
}

void MainWindow::AfterStartRun() {
  busy_ = false;
  form_->RefreshCaption();
  RefreshMenus();
  UpdateStatusBarConnectionInfo(session_.gConnected);
}

bool MainWindow::RunStartWorker(bool& userCancelled) {
  LinkSession& link = *linkSession_;
  RegisterEvent("Starting recorder (" + CurrentLogger().RecorderName + ")");
  TNMSForm window(this);
  MainWindowStartShell shell(*this, link.settings.gBaudRate, startOptions.now);
  LinkEraseSteps erase;
  // The read-back comparison follows the connection option "Perform Comparison test on RID in SNMS".
  StartOptions options = startOptions;
  options.compareRidInSnms = session_.gCompareRidInSnms;
  // The start log and a failure report tell the attempt in the user's date and time, as the
  // setup summary of a successful start does.
  options.formats = FormatSettings::FromUserLocale();
  StartWorker worker(link, session_, window, shell, erase, gMeasurementDefinition, options);
  const bool started = RunStartMeasurementSequence(window, worker);
  startLines_ = window.LogText().split(QLatin1Char('\n'));
  userCancelled = worker.UserCancelled() || window.UserCancelled();
  return started;
}

// File > Recorder Backup: a backup file of the current model, written back into its recorder.
void MainWindow::BrowseRBD() {
  const bool type0 = AcceptsRbnBackup(CurrentLogger().TypeNr());
  const QString title =
      type0 ? QStringLiteral("Select a recorder *.RBD/RBN file") : QStringLiteral("Select a recorder *.RBD file");
  const QString filter = type0 ? QStringLiteral("Backup files T*.rb* (T*.RB* T*.rb*)")
                               : QStringLiteral("Recorder Backup Data file(*.rbd) (*.RBD *.rbd);;All files (*)");
  const QString folder = QString::fromStdString(form_->RBDPath.string());
  std::string chosen;
  if (chooseOpenFile) {
    chosen = chooseOpenFile(title, folder, filter, QString());
  } else {
    QFileDialog dialog(this, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toStdString();
  }
  if (!chosen.empty()) RestoreBackupFromFile(chosen);
}

bool MainWindow::RestoreBackupFromFile(const std::string& file) {
  const TLoggerType type = CurrentLogger().TypeNr();
  const std::filesystem::path path(file);
  const std::string name = UpperStartName(path.filename().string());
  const std::string letter = NamesFilesWithV(type) ? std::string("V") : std::string(gTypeTable[type].Letter);
  const unsigned warning = kMbOk | kMbIconWarning | kMbSetForeground;
  // The backup is read into the session's backup image only for the restore: afterwards, also
  // when the user says no, the window's recorder converts with its own backup and layout again.
  const KeepBackupImage keptBackup(session_);
  if (name.find(letter) == std::string::npos) {
    ask_("RBD File Error", "The selected file is not the right recorder type!\rPlease try again", warning);
    return false;
  }
  const std::string extension = UpperStartName(path.extension().string());
  if (extension != ".RBD" && !(AcceptsRbnBackup(type) && extension == ".RBN")) {
    ask_("RBD file error", "The selected file has wrong extention!\rPlease try again", warning);
    return false;
  }
  if (!form_->ReadRBDFile(path)) {
    ask_("RBD file error", "Unable to load file\rPlease try again", warning);
    return false;
  }
  if (ask_("RBD File Loaded", "Ready to restore backup file to recorder?\r\rRecorder name: " + name,
           kMbOkCancel | kMbIconQuestion | kMbSetForeground) != kIdOk)
    return false;

  // The window's recorder is the backup's only while the restore runs, also when it ends
  // in an error.
  form_->Settings2Last();
  bool restored = false;
  try {
    restored = RestoreBackupImage(path, type);
  } catch (...) {
    EndBackupRestore();
    throw;
  }
  EndBackupRestore();
  return restored;
}

bool MainWindow::RestoreBackupImage(const std::filesystem::path& path, TLoggerType type) {
  TMainForm& form = *form_;
  CurrentLogger().RecorderName = path.stem().string();
  NormaliseFreshBatteryRegisters(session_.gRbdImage, session_);
  CopyRbdImageToSettings(session_);
  TRbdf log(this);
  TDefSeqNrForm dialog(this);
  RestoreHost host = RestoreHostFor(log, dialog);
  host.setStatusBar = [this](std::string_view text, int index) {
    SetPanelText(index, QString::fromUtf8(text.data(), qsizetype(text.size())));
  };
  if (startOptions.now) host.now = startOptions.now;
  host.prepareLink = [this] { return ChooseLink() && EnsureComPort(); };
  host.connectRetries = uint8_t(std::max(1, int(form.typeIni.communication.gConnectRetries)));
  log.show();
  const bool restored = [&] {
    const BusyScope busy(busy_);
    return RestoreRecorderBackup(*linkSession_, host, session_);
  }();
  restoreLines_ = log.LogText().split(QLatin1Char('\n'));
  if (restored) {
    if (gCableResetTypes[type]) SetPanelText(kPanelPort, {});
    session_.gNoDataPending = true;
    RegisterEvent("Backup restored to recorder (" + CurrentLogger().RecorderName + ")");
  }
  return restored;
}

void MainWindow::EndBackupRestore() {
  session_.gConnected = linkSession_->gConnected;
  form_->Last2Settings();
  RefreshMenus();
}

}  // namespace velmora
