#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/user_settings.h"
#include "core/wizard_handler.h"
#include "devices/legacy_online_kind.h"
#include "link/connect_worker.h"
#include "link/retrieval_worker.h"
#include "data/ui/general_printing.h"
#include "setup/start_sequence.h"
#include "shell/close_question.h"
#include "shell/main_form.h"
#include "shell/main_form_messages.h"
#include "shell/main_window_texts.h"
#include "shell/menu_commands.h"
#include "shell/menu_model.h"
#include "shell/recent_list.h"
#include "shell/startup_connection.h"
#include "platform/serial_port_list.h"
#include "telemetry/ui/after_test_dialog.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace velmora {

class LinkSession;
class LinkObserver;
enum class TagSection;
struct TagDataSets;
class OnlineServices;
class TLegacyOnlineForm;
struct LegacyOnlineResult;
struct OnlineChoice;
struct OnlineFrameContext;
class TConvertThread;
class TFormConvertWorking;
class TFormCreatingFilesInformation;
struct ConversionJob;
struct ConversionResult;
class ProgramRetrievalShell;
class UsbBackend;
struct ConnectionWizardHost;
class UsbDeviceChooser;
class TWizardHandlerForm;
class TWizardConvertDirectoryForm;
namespace platform {
class SettingsStore;
class HandoverReceiver;
}  // namespace platform

// The program's home window: an MDI area for the chart, table and text windows,
// the main menu built from the menu table, the status bar and the wizard panel.
class MainWindow : public QMainWindow, public MainFormMessages, public MainFormView {
  Q_OBJECT
 public:
  // `session` is the recorder session the window's connections, retrievals and starts work on;
  // `settings` the user's choices its windows and workers read.
  explicit MainWindow(RecorderSession& session, UserSettings& settings = ProgramSettings(), QWidget* parent = nullptr);
  ~MainWindow() override;
  RecorderSession& session() const { return session_; }
  UserSettings& settings() const { return settings_; }

  // Runs the window's creation: folders, settings, the model from the settings,
  // the type INI, menus and caption. `dir` takes the place of the program folder.
  void FormCreate(platform::SettingsStore& registry, const std::filesystem::path& dir,
                  const std::vector<std::string>& arguments);
  TMainForm* mainForm() const { return form_.get(); }

  // "New Recorder Type": the type dialog, then the chosen model with its menus.
  bool ChooseRecorderType();
  // What the type dialog's choice does: the model made current and its checks switched on.
  void TakeChosenRecorderType(TLoggerType type);
  // "Options": the program settings dialog.
  void ShowProgramSettings();
  // Start-up connection question (stored choice in [Connection Wizard] "Startup").
  void WMStartupConnection();
  // Asked at start-up; a Yes and whether to remember it.
  std::function<RememberAnswer()> askStartupQuestion;
  // Whether this build has the connection wizard: without it start-up asks nothing.
  bool connectionWizardBuilt = kConnectionWizardBuilt;

  QMdiArea* mdiArea() const { return mdi_; }
  // File > Print: the active child window prints in its own way.
  void FilePrint1Execute();
  // The row of a text window's printout: that of the active text window; "Invalid window" and
  // nothing when the active child is no text window.
  std::optional<GeneralPrintData> GeneralPrintRow();
  QAction* action(MenuId id) const { return actions_[std::size_t(id)]; }
  QMenu* menu(MenuId id) const;
  TWizardHandlerForm* wizardHost() const { return wizardHost_; }
  // Update check, online downloads, screenshots and the support ticket; made by FormCreate.
  OnlineServices* onlineServices() const { return online_; }
  // The live measurement's frame while one runs.
  QWidget* onlineWindow() const { return onlineWindow_.data(); }

  // Menus follow the context: recomputed when it changes and when a menu opens.
  const MenuContext& menuContext() const { return context_; }
  void setMenuContext(const MenuContext& context);
  // Fills the context's live parts (child windows, and what `refreshContext` adds) and applies the rules.
  void RefreshMenus() override;
  // Asked before every refresh for the recorder and connection state.
  void setContextSource(std::function<void(MenuContext&)> source) { contextSource_ = std::move(source); }

  // Caption: title, model, the recorder when one is named, the data path.
  void SetCaption(const QString& modelName, const QString& recorderName, const QString& dataPath);

  // Status bar
  void SetPanelText(int index, const QString& text);
  QString PanelText(int index) const;
  QLabel* panel(int index) const { return panels_[std::size_t(index)]; }
  // Connection and battery panels; once the window is created the battery comes
  // from the recorder's last estimate.
  void UpdateStatusBarConnectionInfo(bool showBattInfo);
  void setConnectionInfo(std::optional<int> openPortNumber, std::optional<int> batteryNow) {
    openPort_ = openPortNumber;
    batteryNow_ = batteryNow;
  }

  // Close question
  void setCloseState(const CloseState& state) { closeState_ = state; }
  void setAsk(AskFunction ask) { ask_ = std::move(ask); }
  const AskFunction& ask() const { return ask_; }
  void setCloseActions(std::function<void()> closePort, std::function<void()> logClosed, std::function<void()> onClose);

  void CloseAllChildren() override;
  void SetCaptionText(const std::string& caption) override;
  void SetPanel(int index, const std::string& text) override;
  void SetConnectionWizardCaption(const std::string& caption) override { connectionWizardCaption_ = caption; }
  void ForgetModelChoices() override;
  void ShowError(const std::string& text) override;
  const std::string& connectionWizardCaption() const { return connectionWizardCaption_; }

  // Worker messages
  void PostStatusBar(RMainForm_StatusBar record) override;
  void SendRecorderTypeFound(int model) override;

  // View > Data Trend and Table / Measurement Data: the kinds' "Current" and "Previous" items.
  QAction* dataTrendCurrent(int kind) const;
  QAction* measurementTextCurrent(int index) const;
  // Shows the current measurement's data file of a kind in the chart-and-table window.
  void ViewDataTrendCurrent(int kind);
  // Shows a data file of a kind for the current recorder (its pasteurisation block included).
  void ViewDataLegacy(const std::string& dataFileName, int kind);
  // Shows the current measurement's text file of an index (1..21).
  void ViewMeasurementTextCurrent(int index);
  // View > Measurement Data > Registers (MET, MRT): "Current" (select false) and "Select ".
  QAction* registerListingsItem(bool select) const {
    return select ? registerListingsSelect_ : registerListingsCurrent_;
  }
  // The register listings of the current measurement, or of a .MED file chosen in the dialog;
  // a missing listing is written first.
  void ViewRegisterListingsCurrent();
  void ViewRegisterListingsSelect();
  // File > Browse for Recorder Information Files: a .RID or recorder .INI chosen in the dialog.
  void BrowseForRecorder();
  // The recent-recorder (File menu) and recent-measurement (Select Measurement) items.
  QAction* recentRecorderItem(int index) const { return recentRecorders_[std::size_t(index)]; }
  QAction* recentMeasurementItem(int index) const { return recentMeasurements_[std::size_t(index)]; }
  // File > Browse for measurement: the newest recent one with tryLast, else the open dialog.
  void OpenMidUser(bool tryLast);
  // Makes the measurement current and shows its report and, when the type INI says so, its data.
  bool OpenMeasurementFile(const std::string& path, bool silent);
  // The same; a recent-list item leaves out the older firmware's extra measurement.
  bool OpenMeasurement(const std::string& path, bool silent, bool readExtraMeasurement);
  // The open dialog: title, folder, filter and file name; the chosen file or empty.
  std::function<std::string(const QString& title, const QString& folder, const QString& filter,
                            const QString& fileName)>
      chooseOpenFile;
  // Asks for one existing file through `chooseOpenFile` or the open dialog; the chosen file or
  // empty. The working folder is left as it was.
  std::string AskOpenFileName(const QString& title, const QString& folder, const QString& filter,
                              const QString& fileName = {});

  // A one-line text question (title, prompt); nothing when cancelled. Tests give their own.
  std::function<std::optional<std::string>(const QString& title, const QString& prompt)> askText;
  // The Argos controller's pause between powering the radio chip off and on again.
  int argosEngagePauseMs = 2000;
  // File > Import Argos data: the tag's messages from a file downloaded from the Argos
  // service, imported into the tag's folder.
  void ImportArgosData();
  void ShowArgosSections(const std::filesystem::path& lightFile, const std::filesystem::path& statisticFile);

  // The calibration commands' "Select ARC file" dialog, several files at once; tests give their own.
  std::function<QStringList(const QString& title, const QString& folder, const QString& filter)> chooseOpenFiles;

  // The recorder link of the Recorder menu; the program owns it.
  // The window observes it: panels, the off-line mark and the menus follow the link.
  void setLinkSession(LinkSession* link);
  // The USB devices of the machine; without them the USB recorders connect by serial port.
  void setUsbBackend(UsbBackend* backend) { usbBackend_ = backend; }
  // The "Select USB device" choice; tests give their own.
  void setUsbChooser(UsbDeviceChooser* chooser) { usbChooser_ = chooser; }
  LinkSession* linkSession() const { return linkSession_; }
  // Recorder > Connect (F10): runs the connect worker behind its progress window and
  // brings the window, settings and reports up to date. `skipPortCheck` is absent
  // inside a step wizard. True when a recorder is on-line (or the user kept it).
  bool DoConnectAndGetId(std::optional<bool> skipPortCheck);
  // Test > Test Run (F9) and Test Run, Keep Sequence Number (F8): the production
  // line's connect, test retrieval, erase and sleep with one production-log entry.
  void RecorderF12Test(bool keepSequenceNumber);
  // Recorder > Disconnect: leaves the recorder asleep or released, then resets; always true.
  bool DoDisconnectRecorder();
  // The two sleep sequences of the recorder link (the whole settings image for an old
  // type-0 recorder when the status byte is absent); until they exist the window says
  // that putting the recorder to sleep is not available yet.
  std::function<bool(std::optional<uint8_t> statusByte)> sleepSequence;
  // Settings > Communication > Serial Ports: the port and its power; refused while on-line.
  void SettingsCommPortDefinition();
  // Opens the port of the current model and shows the result in the status bar.
  void ActivateComPort();
  // Options of the connect worker (tests fix its clock).
  ConnectOptions connectOptions;
  // The options a connection runs with: the ones above with the user's number formats, so
  // the reports it writes read as those of an opened recorder file.
  ConnectOptions ConnectOptionsOfSettings() const;
  // The progress window's lines of the last connection.
  const QStringList& connectLines() const { return connectLines_; }
  // Recorder > Retrieve Data: asks where the rules say so, runs the retrieval and, with
  // showResults absent or true, shows the reports and the data. True on success.
  bool DoRetrieveAndConvert(std::optional<bool> showResults);
  // The retrieval behind its window: the bytes received, 0 or less for failure. Until
  // the retrieval window exists the window says it is not available yet.
  std::function<int64_t()> runRetrieval;
  // Options of the retrieval worker and the program's side of it (tests fix the clock and
  // give the conversion report).
  RetrievalOptions retrievalOptions;
  // The options a retrieval runs with: the ones above with the definition's transmission start
  // and the user's number formats, so that its report reads as the connection's.
  RetrievalOptions RetrievalOptionsOfSettings() const;
  std::function<void(ProgramRetrievalShell&)> prepareRetrieval;
  // The "Retrieve Data Options" dialog; true when confirmed. Tests give their own.
  std::function<bool()> askRetrieveOptions;
  // The wait while the recorder collects its continuous heart measurement (milliseconds);
  // the link's own waiter when empty. Tests end the collection through it.
  std::function<void(int)> continuousHeartWait;
  // Called after every reading of the older online windows; tests step their loop or press
  // Quit through it.
  std::function<void(TLegacyOnlineForm&, const LegacyOnlineResult&)> legacyOnlineStep;
  // Recorder > Online Measurements for the models without an online frame: the older window's
  // loop, then its file in the chart-and-table window, or the link's fault.
  void MeasOnlineLegacy(LegacyOnlineKind kind);
  // Recorder > Online Continuous Heart Measurements: the recorder collects, then the
  // retrieval reads what it holds.
  void ContinuousHeartMeasurementsClick();
  // Settings > Retrieve Data: the dialog over the retrieval's count and start page; true on OK.
  bool ExecuteUplDef();
  // Replaces the start run of a stored multi-start after a connection.
  std::function<void()> startRecorder;
  // Recorder > New Measurement Seq. Def.: `multiple` 1 for several intervals, else one;
  // without it the single/multiple question is asked. Until the setup dialogs exist the
  // definition of the type INI stands. True when defined.
  bool DoDefineSequence(std::optional<int> multiple);
  // "Interval Definition": 0 none, 1 single, 2 multiple (the models with one interval only are not asked).
  int AskSingleOrMultiple();
  std::function<int()> askSingleOrMultiple;
  // The battery calculator's parameters for a recorder not at hand; tests give their own.
  std::function<void()> askCalcParameters;
  // Recorder > Start New Measurement Sequence: questions, confirmation with a flag, then the start run.
  bool DoStartNewSequence(std::optional<bool> flag);
  // Recorder > Restart recorder with the same sampling interval: "Recorder Start Date & Time",
  // the model's definition taken without its dialog, then the start action. True when started.
  bool RestartWithSameDefinition();
  // The start run on its own (a stored multi-start after a connection).
  bool StartRecorderRun();
  // The start worker behind its window; whether the user cancelled it.
  bool RunStartWorker(bool& userCancelled);
  // Options of the start worker (tests fix its clock).
  StartOptions startOptions;
  // The start window's lines of the last start.
  const QStringList& startLines() const { return startLines_; }
  // File > Recorder Backup: the backup file dialog, then the restore of the chosen file.
  void BrowseRBD();
  bool RestoreBackupFromFile(const std::string& file);
  const QStringList& restoreLines() const { return restoreLines_; }
  // Settings > NMS Time and Energy calc.: the calculator parameters as the recorder's state allows.
  void SettingsBattcalcExecute();
  // The last step of Wizards > Change Battery Life: the battery life written as the
  // on-line recorder goes to sleep.
  bool WriteBatteryLife(uint16_t battery);
  // "Set Battery Life", whose "Calculate NMS" defines a sequence here; true on OK.
  bool AskBatteryLife(uint16_t& battery);
  // A recorder operation runs: the menus follow it.
  void SetBusy(bool on) { busy_ = on; }
  // Replaces the retrieval that follows a connection when the recorder holds data.
  std::function<void()> onRetrieveAfterConnect;
  std::function<RememberAnswer()> askRetrieveQuestion;

  // Settings > TSD, Settings > ROC and Edit > Activity Definition: true on OK, the type INI then written.
  bool ExecuteTsdSettings();
  bool ExecuteRocSettings();
  bool ExecuteActivityDefinition();
  // Settings > Preferences > Units: units and decimals of every channel the recorder has.
  bool ExecuteUnitSettings();
  // Edit > Reconvert Definitions > Magnetic field Definition (types 15 to 17): the recorder INI on OK.
  bool ExecuteMagneticFieldDefinition();
  // Edit > Reconvert Definitions > Tilt Definition: offsets, ranges and options; the recorder INI on OK.
  bool ExecuteTiltDefinition();
  // Edit > Reconvert Definitions > the two-axis item: pitch and roll (types 9, 11) or the compass
  // (every other type); the recorder INI on OK.
  bool ExecuteTwoAxisDefinition();
  // Edit > Reconvert Definitions > Data Definition: the next re-conversion's start, range, limits
  // and corrections; the recorder INI on OK.
  bool ExecuteDataDefinition();
  // Edit > Reconvert Definitions > Temperature Definition: offset, linear estimation and
  // corrections of the temperature channel; the recorder INI on OK.
  bool ExecuteTemperatureDefinition();
  // Edit > Reconvert Definitions > the other sensors: inner temperature, conductivity and
  // salinity, heart rate, light and load cell; the recorder INI on OK.
  bool ExecuteInnerTemperatureDefinition();
  bool ExecuteConductivityDefinition();
  bool ExecuteHeartRateDefinition();
  bool ExecuteLightDefinition();
  bool ExecuteLoadCellDefinition();
  bool ExecutePressureDefinition();
  // Settings > Preferences > Pasteurisation (type INI), Edit > Reconvert Definitions > GPS
  // Definition (until the next image is read) and Settings > View Data (type INI).
  bool ExecutePasteurisationDefinition();
  bool ExecuteGpsCodeFormats();
  bool ExecuteViewDataDefinition();
  // Settings > Out Of Range > UV and DV definition (then the correction) and > Correction
  // definition: the limits and correction modes the conversions start from.
  bool ExecuteOorLimits();
  bool ExecuteOorCorrection();
  // After a re-conversion of `dataFile`: the .TSD and .ROC files the type INI switches on.
  void MakeDerivedDataFiles(const std::string& dataFile);
  // File > Reconvert Data > Current (empty `testFile`): the raw data converted again
  // behind the conversion window, with a numbered copy when the type INI keeps them.
  bool ReconvertData(const std::string& testFile, bool suppressMessages);
  // Tests adjust the reconversion's job and meet its thread before the window shows.
  std::function<void(ConversionJob&)> prepareReconversion;
  std::function<void(TConvertThread&)> beforeConversionWindow;
  std::function<void(TFormConvertWorking&)> conversionWindowShown;
  // Met while the "Please wait" window stands over the writing of the files.
  std::function<void(TFormCreatingFilesInformation&)> creatingFilesShown;
  // View > Measurement Data and Data Trend and Table: the "Previous" of a kind, an earlier
  // file of the sequence folder.
  void ViewPreviousText(int index);
  void ViewPreviousDataTrend(int kind);
  // View > Text files: a text file chosen in the dialog; other kinds of file are not shown.
  void BrowseTextFile();
  // The View items of single stored files, for the menu rules and tests.
  struct FileViewItems {
    QAction *oor = nullptr, *dac = nullptr, *gps = nullptr, *pos = nullptr, *agf = nullptr;
    QAction *textFiles = nullptr, *startLog = nullptr;
  };
  const FileViewItems& fileViewItems() const { return fileItems_; }
  // File > Browse for Datafile to Import: the chosen files, each opened as ImportDataFile does.
  void ImportDataFiles();
  // One import: put first in the recent imports, its report (when beside it) and its data shown.
  void ImportDataFile(const std::string& file);
  QAction* recentImportItem(int index) const { return recentImports_[std::size_t(index)]; }
  // File > Reconvert Data > Previous: an earlier raw file of the measurement converted instead.
  bool ReconvertPrevious();
  QAction* reconvertPreviousItem() const { return reconvertPrevious_; }
  // "Select previous conversion" over the files of `folder` matching `mask`: the chosen file's
  // path, empty on Cancel. Tests give their own choice.
  std::string ChoosePreviousFile(const std::string& folder, const std::string& mask);
  std::function<std::string(const std::string& folder, const std::string& mask)> choosePrevious;
  // Wizards > Insert New Calibration Constants: the step that writes the .RBN backup named in `rbn`.
  bool InsertNewConstantsStep(std::filesystem::path& rbn);
  // Wizards > Convert All Files In Directory: the "Source path" dialog (kept between runs) and the conversion.
  TWizardConvertDirectoryForm& convertDirectoryForm();
  bool AskConvertDirectorySource();
  bool ConvertDirectoryStep();

  // Settings > Communication > Parameters: the protocol's retries, delays and time-out; the type INI on OK.
  bool SettingsComParameters();
  // Settings > Connection: the checks, the cable option and the retrieval after connecting; the type INI on OK.
  bool SettingsConnectDefinition();
  // Settings > Preferences > Data File Format: the data files' date, time, field and number format.
  bool SettingsDataFileFormat();
  // Settings > Communication > Baud Trim: the line rate trimmed in steps of 100 baud.
  bool BaudTrim();
  // Settings > Directories: "Path Definition" while no recorder is connected; the type INI on OK.
  bool SelectDirectories();
  // Help > User Manual, Troubleshooting, Release Notes: the manual of the edition and model.
  void OpenHelpManual(MenuId id);
  // Opens a manual with the desktop's viewer; tests give their own.
  std::function<void(const std::filesystem::path&)> openManual;

  // Work of the start-up and worker messages; filled as those parts arrive.
  std::function<void()> onStartupConnection;  // first show
  std::function<void()> onUpdateCheck;        // first paint
  std::function<void(int model)> onRecorderTypeFound;
  std::function<void()> onOpenPort;  // the serial port at start-up
  // The serial ports the connection wizard shows tiles for; the platform's list unless set.
  std::function<std::vector<platform::SerialPortEntry>()> listSerialPorts;
  // The group viewer's "New Group" (the RF wizard's second step); none in the editions without groups.
  std::function<bool()> createNewGroup;
  // Takes the application messages of the user's other programs on the program's own socket
  // (the RF wizard on request); nothing when another instance listens already.
  void ListenForApplicationMessages(std::string_view applicationName);
  // Items whose work is not built in here: true when handled, else the item says it is not available yet.
  std::function<bool(MenuId)> onMenuItem;
  // Each menu item's work, bound by the part of the window that owns it.
  const MenuCommands& menuCommands() const { return commands_; }

 public slots:
  void WMStatusBar(int index, const QString& text);
  void WMRecorderTypeFound(int model);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildViewKindMenus();
  void ApplyViewKindRules();
  void BuildRegisterListingMenu();
  void ShowRegisterListings(const std::string& base);
  void ShowDownloadListing();
  void WriteMissingMeasurementListings();
  QWidget* ActiveChild() const;
  void RegisterViewItems(MenuCommands& commands);
  void RegisterRecorderItems(MenuCommands& commands);
  void RegisterStartItems(MenuCommands& commands);
  void RegisterBatteryItems(MenuCommands& commands);
  void RegisterCalibrationItems(MenuCommands& commands);
  void RegisterToolItems(MenuCommands& commands);
  void RegisterSettingsItems(MenuCommands& commands);
  // The step wizards are not built into every edition.
  bool StepWizardsBuilt() const;
  // New tilt and compass axis ranges are set in production: production mode or the production edition.
  bool NewAxisRangesOffered() const;
  void RunShellWizard(MenuId id);
  void BuildReconvertMenu();
  void BuildMeasurementFileItems();
  void BuildImportMenu();
  void ShowImportedFile(const std::string& file);
  void OpenRecentImport(const QString& caption);
  void ApplyMeasurementFileRules();
  std::string SequenceFolder() const;
  void LoadBackupCalibration();
  void KeepAngleStatistics(const ConversionResult& result);
  int KeepReconversionCopy(const ConversionJob& job, const ConversionResult& result);
  std::unique_ptr<TWizardHandler> MakeWizard(MenuId id);
  TWizardActionResult RepeatWizardStep(MenuId item);
  std::vector<std::filesystem::path> ChooseCalibrationLists();
  void RegisterConversionSettingsItems(MenuCommands& commands);
  void RegisterDeviceLineItems(MenuCommands& commands);
  // Recorder > Retrieve Section and Read Radio Program of the satellite tag, and the Test
  // Controller of the tag and of the telemetry units.
  void RegisterSatTagItems(MenuCommands& commands);
  // Recorder > Test Controller for the satellite tag: the Argos controller frame.
  void OpenArgosController();
  bool ArgosFrameOpen() const;
  void KillArgosController();
  // Recorder > Read Radio Program: the radio program in the tag's flash into a file.
  void ReadRadioProgram();
  void RetrieveSatTagSection(TagSection section, bool part);
  TagDataSets CurrentTagDataSets() const;
  void ConvertCotSection();
  // Production > After test and KrestTX AfterTest.
  void RegisterTelemetryItems(MenuCommands& commands);
  // Recorder > Online Measurement Transmit and Echo, Command 1 and Command 2: the telemetry
  // units' live measurements (main_window_telemetry_online.cpp).
  void RegisterTelemetryOnlineItems(MenuCommands& commands);
  void StartTelemetryOnlineOf(MenuId id);
  void StartTelemetryOnline(const std::function<QWidget*(OnlineFrameContext)>& open);
  // Script > Script: the command-script window.
  void RegisterScriptItems(MenuCommands& commands);
  void OpenScriptWindow();
  // Recorder > Retrieve MES Data: the transmitter's page memory.
  void RegisterMesItems(MenuCommands& commands);
  void RetrieveMESDataClick();
  void RegisterContinuousHeartItems(MenuCommands& commands);
  // The older online window of the current model while a recorder link is set; None for the
  // models with an online frame (main_window_legacy_online.cpp).
  LegacyOnlineKind LegacyOnlineKindNow() const;
  // Production > OnLineRefMeter: the live chart of a reference value (main_window_ref_meter.cpp).
  void RegisterRefMeterItems(MenuCommands& commands);
  // Recorder > Online Measurements and the compass's "Horizontal" and "Vertical": the live
  // measurement of the recorder on line (main_window_online.cpp).
  void RegisterOnlineItems(MenuCommands& commands);
  void MeasOnlineExecute();
  void CompassPitchRollOnlineMeasurementsClick(bool horizontal);
  OnlineFrameContext OnlineContextFor(bool onlineFlag, bool onlineFlag2);
  // View > Online measurements: "Current" and "Select".
  void RegisterOnlineFileItems(MenuCommands& commands);
  void ViewOnlineCurrent();
  void ViewOnlineSelect();
  void ShowOnlineFile(const std::string& path);
  void StartOnline(const OnlineChoice& choice, OnlineFrameContext context, bool binary);
  // Opens a live measurement with the com-error boxes on and the Recorder items held back
  // until it ends.
  void OpenOnline(const std::function<QWidget*(OnlineFrameContext, bool)>& open, OnlineFrameContext context,
                  bool binary);
  // Recorder > Online Secondary Measurements and Online Burn Wire of the satellite tag
  // (main_window_sat_tag_online.cpp).
  void RegisterSatTagOnlineItems(MenuCommands& commands);
  // Wizards > Connection Wizard.
  void RegisterConnectionWizardItems(MenuCommands& commands);
  ConnectionWizardHost ConnectionWizardHostFor();
  void RunConnectionWizard();
  // Wizards > BootLoader and Wizards > Test HR calculations, and the steps of their own.
  void RegisterDeviceWizardItems(MenuCommands& commands);
  std::unique_ptr<TWizardHandler> MakeBootLoaderWizard();
  std::unique_ptr<TWizardHandler> MakeComBoxWizard();
  std::unique_ptr<TWizardHandler> MakeHrTestWizard();
  TWizardActionResult SetDirectoryWizardStep();
  TWizardActionResult ComPortWizardStep();
  TWizardActionResult CopyFirmwareStep();
  TWizardActionResult NewFirmwareStep();
  TWizardActionResult SelectHatFileStep();
  TWizardActionResult TestHrCalculationsStep();
  std::filesystem::path hatFile_;
  // Wizards > RF-Wizard.
  void RegisterRfWizardItems(MenuCommands& commands);
  std::unique_ptr<TWizardHandler> MakeRfWizard();
  bool ChooseRfRecorderType();
  std::unique_ptr<platform::HandoverReceiver> messageReceiver_;
  void OpenTestController();
  bool TelemetryFrameOpen() const;
  void KillTelemetryFrames();
  void RunAfterTest(std::optional<AfterTestKind> kind);
  // Where the telemetry test files go: the data root, until an after-test has run over a data
  // folder; from then on that folder, as for the after-test's own report.
  std::filesystem::path TestFilesFolder() const;
  std::filesystem::path afterTestFolder_;
  void WriteOorSettings();
  void AfterStartRun();
  // The backup restore after its question, with the window's recorder saved; its end puts
  // that recorder back.
  bool RestoreBackupImage(const std::filesystem::path& path, TLoggerType type);
  void EndBackupRestore();
  void BuildRecentMenus();
  void RefreshRecentMenus();
  void OpenRecentRecorder(const QString& caption);
  void OpenRecentMeasurement(const QString& caption);
  void ShowOpenedRecorder(bool openNewestMeasurement);
  void WriteOpenedRecorderReports(bool silent);
  int Ask(const std::string& caption, const std::string& text, unsigned flags) override;
  void AfterConnect(bool fromMenuOrWizard);
  void StartAgainAfterConnect();
  void RetrieveAfterConnect();
  void RepairBurstInterval();
  int64_t RunRetrieval();
  int64_t RetrieveFromRecorder();
  void ShowRetrievedData(bool showResults);
  void BuildStatusBar();
  void ApplyMenuState(const MenuState& state);
  void BindMenuCommands();
  void RegisterWindowItems(MenuCommands& commands);
  void RegisterProductionItems(MenuCommands& commands);
  void RegisterRetrieveOptionsItems(MenuCommands& commands);
  // The work of an item: its bound work when available, else the fall-back, else "not available".
  void HandleMenuItem(MenuId id);
  void LeaveCloseKeysToTheWindowMenu(QMdiSubWindow& child);
  void NotAvailable(MenuId id);
  void FirstPaint();
  void FillContextFromRecorder(MenuContext& context) const;
  // The open port as the connection panel names it.
  std::optional<std::string> OpenPortName() const;
  CloseState CurrentCloseState() const;

  QMdiArea* mdi_;
  TWizardHandlerForm* wizardHost_;
  MenuCommands commands_;
  std::array<QAction*, kMenuItemCount> actions_{};
  std::array<QLabel*, kStatusPanelCount> panels_{};
  struct KindActions {
    int key;
    QAction* menu;
    QAction* current;
  };
  std::vector<KindActions> trendKinds_, textKinds_;
  QAction* registerListingsMenu_ = nullptr;
  QAction* registerListingsCurrent_ = nullptr;
  QAction* registerListingsSelect_ = nullptr;
  std::array<QAction*, kRecentListMax> recentRecorders_{}, recentMeasurements_{};
  MenuContext context_;
  std::function<void(MenuContext&)> contextSource_;
  CloseState closeState_;
  AskFunction ask_;
  std::function<void()> closePort_, logClosed_, onClose_;
  std::optional<int> openPort_;
  std::optional<int> batteryNow_;
  RecorderSession& session_;
  UserSettings& settings_;
  std::unique_ptr<TMainForm> form_;
  platform::SettingsStore* registry_ = nullptr;
  LinkSession* linkSession_ = nullptr;
  std::unique_ptr<LinkObserver> linkObserver_;
  UsbBackend* usbBackend_ = nullptr;
  UsbDeviceChooser* usbChooser_ = nullptr;
  bool ChooseLink();
  bool EnsureComPort();
  QStringList connectLines_;
  QStringList startLines_, restoreLines_;
  std::string connectionWizardCaption_;
  bool busy_ = false;               // a recorder operation runs
  bool liveWindow_ = false;         // a live window polls the recorder
  QPointer<QWidget> onlineWindow_;  // the live measurement's frame while it runs
  bool shown_ = false;
  bool painted_ = false;
  OnlineServices* online_ = nullptr;
  std::map<MenuId, std::unique_ptr<TWizardHandler>> wizards_;
  std::filesystem::path newConstantsBackup_;
  uint16_t wizardBatteryLife_ = 0;  // chosen in the "Change Battery Life" wizard; kept for its next run
  TWizardConvertDirectoryForm* convertDirectoryForm_ = nullptr;
  QAction* reconvertPrevious_ = nullptr;
  FileViewItems fileItems_;
  std::array<QAction*, kRecentListMax> recentImports_{};
};

// The text-file browser shows .INI, .TXT, .DAD, .CCT, .FPS, .LMT, .CAT, .NMS, .CCD, .NCT, .RQI and .CQI files.
bool IsBrowsableTextFile(const std::string& file);
// The import dialog's filter in the edition.
QString ImportDialogFilter(TApplicationType edition);

// The step wizards' "Insert recorder": nothing to ask while a recorder is on line.
TWizardActionResult InsertRecorderStep(const RecorderSession& session);

// Menu captions carry "&" mnemonics; the text without them, for messages.
QString PlainCaption(const QString& caption);

}  // namespace velmora
