/*
 * Runs the application's main window: it builds the menus, status panels and MDI area, runs menu
 * commands, and handles start-up and closing. The constructor sets up the window alone; FormCreate
 * later supplies the settings store and creates the form behind form_, so code reachable before
 * then tests form_ or registry_. Menu state flows one way: RefreshMenus gathers a context from the
 * recorder, an optional source and the window, computes a state from it and writes that to the
 * actions. Start-up work is queued from the first show and first paint, and status or recorder
 * reports are passed to the GUI thread before they touch widgets.
 */
#include "shell/ui/main_window.h"
#include "core/ui/qt_text.h"
#include "link/ui/gui_thread_call.h"
#include "shell/ui/command_guard.h"
#include "shell/ui/remember_setting_question.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QCheckBox>
#include <QMessageBox>
#include <QStatusBar>
#include <QThread>

#include "core/calculator_inputs.h"
#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "link/start_erase.h"
#include "data/ui/chart_file_opener.h"
#include "data/ui/data_views.h"
#include "shell/group_handover.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/features.h"
#include "core/per_model_tables.h"
#include "core/retrieval_model_rows.h"
#include "core/startup.h"
#include "core/ui/about_form.h"
#include "core/ui/new_rec_form.h"
#include "data/chart_template.h"
#include "data/ui/printable.h"
#include "data/ui/tabular_forms.h"
#include "data/ui/wait_window.h"
#include "platform/settings_store.h"
#include "platform/sibling_handover.h"
#include "shell/ui/online_services.h"
#include "shell/ui/open_tessaro_form.h"
#include "shell/ui/settings_gui.h"
#include "core/ui/wizard_handler_form.h"

namespace velmora {

// Strips the mnemonic markers from a menu caption so that it can stand in a message. A single
// ampersand is dropped and a doubled one becomes a literal one: "Cut && &Paste" gives "Cut &
// Paste". An ampersand at the very end has no partner and is dropped too.
QString PlainCaption(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      // The extra increment consumes the second half of the pair; without it that half would be
      // examined again as a marker of its own.
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) plain += QLatin1Char('&'), ++i;
      continue;
    }
    plain += caption[i];
  }
  return plain;
}

MainWindow::MainWindow(RecorderSession& session, UserSettings& settings, QWidget* parent)
    : QMainWindow(parent),
      mdi_(new QMdiArea(this)),
      wizardHost_(new TWizardHandlerForm(this)),
      session_(session),
      settings_(settings) {
  setObjectName(QStringLiteral("MainForm"));
  setCentralWidget(mdi_);
  setWindowTitle(QString::fromStdString(applicationTitle()));
  resize(1024, 700);
  // Questions go through this replaceable function, so closeEvent, NotAvailable and ShowError
  // share one way of showing a message box.
  ask_ = [](std::string_view caption, std::string_view text, unsigned flags) {
    return ShowMessageBox(caption, text, flags);
  };
  BindMenuCommands();
  BuildMenus();
  BuildViewKindMenus();
  BuildReconvertMenu();
  BuildImportMenu();
  BuildRecentMenus();
  BuildStatusBar();
  // The area paints on its viewport, not on this window, so the filter is what lets eventFilter
  // see those paint events.
  mdi_->viewport()->installEventFilter(this);
  HostTabularWindowsIn(mdi_);  // text and chart windows of stored files open as MDI children
  SetGeneralPrintSource([this] { return GeneralPrintRow(); });
  MF().SetOwnerWindow(this);  // the wait window stands over this window's centre
  // Qt also emits this signal with a null child when no subwindow is active any more. The menus
  // must be refreshed then as well, so only the shortcut step depends on the child.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
    if (child) LeaveCloseKeysToTheWindowMenu(*child);
    RefreshMenus();
  });
  RefreshMenus();
}

// A child's own system menu binds the platform's close keys (Ctrl+W among them) too; two
// bindings of one key make Qt fire neither, so Window > Close keeps the key alone.
void MainWindow::LeaveCloseKeysToTheWindowMenu(QMdiSubWindow& child) {
  QMenu* system = child.systemMenu();
  if (!system) return;
  const QList<QKeySequence> ours = action(MenuId::WindowClose)->shortcuts();
  for (QAction* a : system->actions()) {
    QList<QKeySequence> keys = a->shortcuts();
    // remove_if only moves the kept keys to the front; the erase below cuts off the rest. An
    // action that shares no key with Window > Close is left untouched.
    const auto taken = std::remove_if(keys.begin(), keys.end(), [&ours](const QKeySequence& k) { return ours.contains(k); });
    if (taken == keys.end()) continue;
    keys.erase(taken, keys.end());
    a->setShortcuts(keys);
  }
}

// The MDI area outlives this part of the window: its children closing must not call back.
MainWindow::~MainWindow() {
  setLinkSession(nullptr);
  QObject::disconnect(mdi_, nullptr, this, nullptr);
  // The print source set in the constructor captures this window, so it has to be withdrawn before
  // the window is gone.
  SetGeneralPrintSource(nullptr);
}

// Gives null both for an entry that has no action yet and for an action that opens no submenu.
QMenu* MainWindow::menu(MenuId id) const {
  QAction* a = action(id);
  return a ? a->menu() : nullptr;
}

// Creates one action per table entry and files it in actions_ under the entry's id. The table must
// list a parent before its children, because the parent's menu is looked up through actions_ and
// used at once. An entry that names itself as parent is a top-level menu and goes on the menu bar.
void MainWindow::BuildMenus() {
  for (const MenuEntry& entry : MenuEntries()) {
    const std::size_t index = std::size_t(entry.id);
    QWidget* owner = entry.parent == entry.id ? static_cast<QWidget*>(menuBar()) : menu(entry.parent);
    if (entry.submenu) {
      auto* m = new QMenu(Q(entry.caption), owner);
      m->setObjectName(Q(entry.name));
      if (entry.parent == entry.id) {
        menuBar()->addMenu(m);
        // Recorder and session values can change without any notice to the window, so the state is
        // recomputed just before a top-level menu opens.
        connect(m, &QMenu::aboutToShow, this, &MainWindow::RefreshMenus);
      } else {
        menu(entry.parent)->addMenu(m);
      }
      // Storing the menu's own action is what makes menu(id) work for the children that follow,
      // and lets ApplyMenuState hide or disable a whole submenu like a single item.
      actions_[index] = m->menuAction();
      actions_[index]->setObjectName(Q(entry.name));
      continue;
    }
    QAction* a = menu(entry.parent)->addAction(Q(entry.caption));
    actions_[index] = a;
    a->setObjectName(Q(entry.name));
    if (!entry.shortcut.empty()) {
      a->setShortcut(QKeySequence(Q(entry.shortcut)));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    if (const std::string_view hint = MenuHintOf(entry.id); !hint.empty()) {
      a->setStatusTip(Q(hint));
      a->setToolTip(Q(hint));
    }
    // The id is copied because the handler runs long after the loop's reference to the entry has
    // ended.
    const MenuId id = entry.id;
    connect(a, &QAction::triggered, this, [this, id] { RunGuarded(*this, [this, id] { HandleMenuItem(id); }); });
  }
  // Shortcuts work with the menus closed, also for items the edition hides.
  for (QAction* a : actions_)
    if (a && !a->menu() && !a->shortcut().isEmpty()) addAction(a);
}

// Every part of the window binds its own items; an item bound twice stops the start.
void MainWindow::BindMenuCommands() {
  RegisterWindowItems(commands_);
  RegisterProductionItems(commands_);
  RegisterRetrieveOptionsItems(commands_);
  RegisterViewItems(commands_);
  RegisterRecorderItems(commands_);
  RegisterStartItems(commands_);
  RegisterBatteryItems(commands_);
  RegisterCalibrationItems(commands_);
  RegisterConversionSettingsItems(commands_);
  RegisterToolItems(commands_);
  RegisterSettingsItems(commands_);
  RegisterDeviceLineItems(commands_);
  RegisterSatTagItems(commands_);
  RegisterTelemetryItems(commands_);
  RegisterTelemetryOnlineItems(commands_);
  RegisterScriptItems(commands_);
  RegisterMesItems(commands_);
  RegisterContinuousHeartItems(commands_);
  RegisterOnlineItems(commands_);
  RegisterSatTagOnlineItems(commands_);
  RegisterOnlineFileItems(commands_);
  RegisterRefMeterItems(commands_);
  RegisterConnectionWizardItems(commands_);
  RegisterRfWizardItems(commands_);
  RegisterDeviceWizardItems(commands_);
  OnlineServices::RegisterItems(commands_, *this);
}

// The items of the window itself: its children, printing, the end, the model and the program settings.
void MainWindow::RegisterWindowItems(MenuCommands& commands) {
  // Reads form_ when it is called, not when the items are bound. The binding happens in the
  // constructor, while the form comes only with FormCreate.
  const auto created = [this] { return form_ != nullptr; };
  commands.Bind(MenuId::FileCloseAll, [this] { CloseAllChildren(); });
  commands.Bind(MenuId::WindowCloseAll, [this] { CloseAllChildren(); });
  commands.Bind(MenuId::WindowClose, [this] { mdi_->closeActiveSubWindow(); });
  commands.Bind(MenuId::FilePrint, [this] { FilePrint1Execute(); });
  commands.Bind(MenuId::WindowCascade, [this] { mdi_->cascadeSubWindows(); });
  commands.Bind(MenuId::WindowTile, [this] { mdi_->tileSubWindows(); });
  commands.Bind(MenuId::FileExit, [this] { close(); });
  commands.BindWhen(MenuId::FileNewRecorderType, created, [this] { ChooseRecorderType(); });
  commands.BindWhen(MenuId::SettingsOptions, created, [this] { ShowProgramSettings(); });
}

// Tries the bound commands first, then the onMenuItem hook, and tells the user that the function
// is not available only if neither took the item.
void MainWindow::HandleMenuItem(MenuId id) {
  if (commands_.Run(id)) return;
  if (onMenuItem && onMenuItem(id)) return;
  NotAvailable(id);
}

void MainWindow::NotAvailable(MenuId id) {
  const std::string text = PlainCaption(action(id)->text()).toStdString() + "\rThis function is not available yet.";
  ask_("Not available", text, kMbOk | kMbIconInformation | kMbSetForeground);
}

void MainWindow::BuildStatusBar() {
  // Minimum widths in pixels. Zero marks the panel that takes the remaining space: it gets no
  // minimum and a stretch of 1, while the others get a stretch of 0.
  static constexpr int kWidths[kStatusPanelCount] = {200, 160, 80, 60, 0};
  for (int i = 0; i < kStatusPanelCount; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Panel%1").arg(i));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    if (kWidths[i] > 0) label->setMinimumWidth(kWidths[i]);
    statusBar()->addWidget(label, kWidths[i] > 0 ? 0 : 1);
    panels_[std::size_t(i)] = label;
  }
}

// An index outside 0 to kStatusPanelCount - 1 is ignored, so an index that arrives with a posted
// status record cannot reach past the panel array.
void MainWindow::SetPanelText(int index, const QString& text) {
  if (index < 0 || index >= kStatusPanelCount) return;
  panels_[std::size_t(index)]->setText(text);
}

QString MainWindow::PanelText(int index) const {
  if (index < 0 || index >= kStatusPanelCount) return {};
  return panels_[std::size_t(index)]->text();
}

// Rewrites the connection and battery panels together. With a form the battery value comes from
// the session's calculation result; without one it is the window's own batteryNow_.
void MainWindow::UpdateStatusBarConnectionInfo(bool showBattInfo) {
  if (form_) FillContextFromRecorder(context_);  // the connection may have changed since the menus were set
  SetPanelText(kPanelConnection, QString::fromStdString(ConnectionPanelTextOfPort(
                                     context_.model, context_.productionMode, OpenPortName())));
  const std::optional<int> battery = form_ ? BatteryNowOf(session_.MBCalcResult.get()) : batteryNow_;
  SetPanelText(kPanelBattery, QString::fromStdString(BatteryPanelText(showBattInfo, context_.connected, battery)));
}

// Once the form exists, RefreshMenus overwrites the recorder's part of the given context at once,
// so those values last only in a window without a form.
void MainWindow::setMenuContext(const MenuContext& context) {
  context_ = context;
  RefreshMenus();
}

// The order decides who wins. The recorder fills the context first, contextSource_ may then change
// any of it, and the child window, live window and controller frame values are set last from the
// window itself. The view kind rules follow ApplyMenuState because that call rewrites visibility,
// enabling and caption for each table entry and would undo anything set earlier.
void MainWindow::RefreshMenus() {
  if (form_) FillContextFromRecorder(context_);
  if (contextSource_) contextSource_(context_);
  context_.hasChildWindows = !mdi_->subWindowList().isEmpty();
  context_.liveWindow = liveWindow_;
  context_.controllerFrame = TelemetryFrameOpen() || ArgosFrameOpen();
  ApplyMenuState(ComputeMenuState(context_));
  ApplyViewKindRules();
  RefreshRecentMenus();
}

void MainWindow::ApplyMenuState(const MenuState& state) {
  for (const MenuEntry& entry : MenuEntries()) {
    QAction* a = action(entry.id);
    const MenuItemState& s = state[entry.id];
    a->setVisible(s.visible);
    a->setEnabled(s.enabled);
    a->setText(QString::fromStdString(s.caption));
  }
}

void MainWindow::SetCaption(const QString& modelName, const QString& recorderName, const QString& dataPath) {
  setWindowTitle(QString::fromStdString(MainWindowCaption(applicationTitle(), modelName.toStdString(),
                                                          recorderName.toStdString(), dataPath.toStdString())));
}

void MainWindow::CloseAllChildren() {
  // The list is a copy, so it stays valid while closing children changes the area's own list. It
  // is walked from the back, which in Qt's default creation order closes the newest window first.
  // The result of close() is not checked: a child that refuses stays open and the loop goes on.
  const auto children = mdi_->subWindowList();
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->close();
  RefreshMenus();
}

void MainWindow::setCloseActions(std::function<void()> closePort, std::function<void()> logClosed,
                                 std::function<void()> onClose) {
  closePort_ = std::move(closePort);
  logClosed_ = std::move(logClosed);
  onClose_ = std::move(onClose);
}

// Nothing is torn down until AskMayClose has agreed; a refusal ignores the event and leaves the
// window as it was. After that the steps run in a fixed order: the onClose_ hook, the telemetry
// and satellite tag controllers, the installer download, and then the form.
void MainWindow::closeEvent(QCloseEvent* event) {
  const std::string name = QApplication::applicationName().isEmpty() ? std::string("Velmora")
                                                                     : QApplication::applicationName().toStdString();
  MainFormLink* link = form_ ? form_->Link() : nullptr;
  // Actions given through setCloseActions replace the defaults one by one; an empty one falls back
  // to closing the port through the form's link or to writing the event log. The link may be null,
  // in which case there is no port to close here.
  auto closePort = closePort_ ? closePort_ : [link] {
    if (link) link->CloseComPort();
  };
  auto logClosed = logClosed_ ? logClosed_ : [name] { RegisterEvent("Closed " + name + " " + gVersionText); };
  if (!AskMayClose(CurrentCloseState(), name, {ask_, closePort, logClosed})) {
    event->ignore();
    return;
  }
  if (onClose_) onClose_();
  KillTelemetryFrames();                          // a running transmitter or receiver is stopped first
  KillArgosController();                          // and so is the satellite tag's controller
  if (online_) online_->WaitForUpdateDownload();  // the installer download ends first
  if (form_) form_->FormClose();
  event->accept();
}

// Combines the preset closeState_ with the live session. Connection, old serial and port power are
// joined by "or": a preset false with a connected session gives true, and a preset true stays
// true. The cable reset flag is instead always replaced by the current model's table value.
// Without a form the preset is returned unchanged.
CloseState MainWindow::CurrentCloseState() const {
  if (!form_) return closeState_;
  CloseState state = closeState_;
  state.connected = state.connected || session_.gConnected;
  state.type0OldSerial =
      state.type0OldSerial || (HasOldSerialFirmware(CurrentLogger().TypeNr()) && session_.gType0OldSerial);
  state.cableReset = gCableResetTypes[CurrentLogger().TypeNr()];
  state.portPowered = state.portPowered || (form_->Link() && form_->Link()->PortPowered());
  return state;
}

// Second stage of the set-up, after the constructor. The store is kept by pointer and read again
// by later calls, so it must outlive the window's use of it. The form has to exist before the
// template folder is set, since that comes from its Dir, and online_ has to exist before the
// downloads start at the end.
void MainWindow::FormCreate(platform::SettingsStore& registry, const std::filesystem::path& dir,
                            const std::vector<std::string>& arguments) {
  registry_ = &registry;
  form_ = std::make_unique<TMainForm>(registry, dir, *this, session_, settings_);
  SetTemplateProgramFolder(form_->Dir);  // chart templates live in the program folder
  // The production edition gathers the opened files of one kind in a window, the others those
  // of one recorder.
  SetTabularKeyByExtension(gApplicationType == atPellam);
  // The form for locating the other program is built inside the inner callback, so it appears only
  // if OpenInTessaro asks for a path.
  SetChartFileOpener([this](const std::string& path) {
    OpenInTessaro(path, [this] {
      TOpenTZForm form(this);
      return form.Execute();
    });
  });
  if (!online_) online_ = new OnlineServices(*this, registry, dir);
  if (gApplicationType != atPellam) showMaximized();
  for (int panel : {kPanelMessage, kPanelSequence, kPanelPort}) SetPanelText(panel, {});
  // A working folder that cannot be made is told, as a menu item's failure is; the window stays
  // with the start-up steps done so far, so the user can still choose another model or quit.
  RunGuarded(*this, [this, &arguments] { form_->FormCreate(arguments); });
  // Comes after the form's start-up steps so that the connection panel shows the model they
  // selected.
  UpdateStatusBarConnectionInfo(false);
  // The update above also wrote the battery panel; it is cleared again so that the window starts
  // with it empty.
  SetPanelText(kPanelBattery, {});
  online_->StartupDownloads();
}

// Copies the recorder, session and per-model table values into the context. The form must exist,
// because typeChosen is read from it without a test; both callers check form_ first. Fields not
// set here keep their earlier values.
void MainWindow::FillContextFromRecorder(MenuContext& c) const {
  const TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  c.model = type;
  c.firmware = logger.RecVersion();
  c.edition = gApplicationType;
  c.productionMode = session_.gProductionMode;
  c.connected = session_.gConnected;
  c.busy = busy_;
  c.recorderSelected = !logger.RecorderNotSelected;
  c.sequenceSelected = logger.SequenceSelected();
  c.typeChosen = form_->typeChosen;
  c.heartType = logger.IsHeartType();
  c.tiltCompType = logger.IsTiltCompType();
  c.batteryReplaceable = logger.IsBatteryReplaceable();
  c.continuousMinVersion = gContinuousMinVersion[type];
  // The item follows the feature's own rule: model, firmware and production mode.
  c.continuousSupported = TFeatureContinuous.Supported(logger, session_);
  c.indRam = gIndRamTypes[type];
  c.cableReset = gCableResetTypes[type];
  c.pressureModel = gPressureTypes[type];
  c.subTypeActive = logger.SubTypeActive();
}

bool MainWindow::ChooseRecorderType() {
  // Goes into the dialog as the current model and comes back as the chosen one. If the dialog
  // reports false, the function returns before anything has changed.
  TLoggerType type = CurrentLogger().TypeNr();
  if (!TNewRecForm::GetRecorderType(type, this)) return false;
  TakeChosenRecorderType(type);
  return true;
}

// Makes a hand-picked model the current one. The selection comes first, so that the firmware
// version set next applies to the newly chosen recorder. The menus are refreshed last, when the
// changed version and session flags can be read.
void MainWindow::TakeChosenRecorderType(TLoggerType type) {
  form_->SelectRecorderType(type, true);
  if (HasG2Firmware(type)) {
    session_.gType19Fw30 = true;
    CurrentLogger().SetRecVersion(30);
  }
  // A model chosen by hand is checked in full until a recorder says otherwise.
  session_.gCrcTestOnRid = true;
  session_.gCompareRidInSnms = true;
  session_.gFlashErasePostTest = true;
  session_.gNoDataPending = false;
  // The session flags above are set with or without a link; the echo checks can be switched on
  // only where a link exists.
  if (MainFormLink* link = form_->Link()) link->SetDataEchoChecks(true, true);
  RefreshMenus();
}

void MainWindow::ShowProgramSettings() {
  // The dialog edits the form's settings directly and gets a callback that has the form write them
  // to its file, so it needs no knowledge of where that file is.
  TSettingsGUI dialog(
      *registry_, form_->typeIni, [this] { form_->WriteTypeIniFile(); }, session(), this);
  dialog.ShowModal();
}

void MainWindow::SetCaptionText(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void MainWindow::ShowError(const std::string& text) { ask_("", text, kMbOk | kMbIconError | kMbSetForeground); }

void MainWindow::SetPanel(int index, const std::string& text) { SetPanelText(index, QString::fromStdString(text)); }

// Decides what to do about the connection at start-up from the stored "Startup" value, with 0 when
// none is stored, and from the user's answer if DecideStartupConnection asks for it. Without a
// store, that is before FormCreate, it does nothing.
void MainWindow::WMStartupConnection() {
  if (!registry_) return;
  auto ask = askStartupQuestion ? askStartupQuestion : [this] {
    TAskUserRememberSetting question(this, QString::fromUtf8(ApplicationName(gApplicationType).data()),
                                     QString::fromUtf8(kStartupQuestion));
    return question.Execute();
  };
  // The about box stays on top: it goes before the question, which would sit under it.
  const auto askWithoutAbout = [&ask] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* about = qobject_cast<TAboutForm*>(top); about && about->isVisible()) about->Timer1Timer();
    return ask();
  };
  const StartupDecision decision = DecideStartupConnection(registry_->ReadInteger("Connection Wizard", "Startup", 0),
                                                           askWithoutAbout, connectionWizardBuilt);
  // Written only when the decision carries a value, and before the action runs, so a failure in
  // the wizard or in opening the port does not lose it.
  if (decision.store) registry_->WriteInteger("Connection Wizard", "Startup", *decision.store);
  switch (decision.action) {
    case StartupAction::RunConnectionWizard:
      // Takes the same route as the menu item. The guard is repeated here because the one for menu
      // clicks sits in the action's signal handler, which this direct call bypasses.
      RunGuarded(*this, [this] { HandleMenuItem(MenuId::WizardConnection); });
      break;
    case StartupAction::OpenPort:
      if (onOpenPort)
        onOpenPort();
      else
        ActivateComPort();
      break;
    case StartupAction::None: break;
  }
}

// A window can get several show events, for example after being hidden and shown again; shown_
// limits the start-up connection to the first. The call is queued so that a question or wizard
// does not run inside the show event. Whether a hook or a form exists is tested when the queued
// call runs, not when it is posted.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (onStartupConnection)
          onStartupConnection();
        else if (form_ && gApplicationType != atPellam)
          WMStartupConnection();
      },
      Qt::QueuedConnection);
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  FirstPaint();
}

// Only watches: the result of the base class is returned, so the paint event still reaches the
// viewport. Whichever paints first, window or viewport, triggers FirstPaint.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) FirstPaint();
  return QMainWindow::eventFilter(watched, event);
}

// The scheduled update check runs once, after the window is first painted.
void MainWindow::FirstPaint() {
  if (painted_) return;
  // Set before the call is queued, so further paints that arrive before it runs do not post a
  // second check.
  painted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (onUpdateCheck)
          onUpdateCheck();
        else if (online_)
          online_->CheckForUpdate(false);
      },
      Qt::QueuedConnection);
}

// For the connection panel the given text is not used; the panel is worked out afresh from the
// current state, and the battery panel with it. Other panels show the text as it came.
void MainWindow::WMStatusBar(int index, const QString& text) {
  if (index == kPanelConnection)
    UpdateStatusBarConnectionInfo(true);
  else
    SetPanelText(index, text);
}

// Switches the window to the model a recorder reported. The children are closed first, even if the
// number turns out not to be a known model. The range check guards the cast to TLoggerType, and
// the hook at the end receives the raw number either way.
void MainWindow::WMRecorderTypeFound(int model) {
  CloseAllChildren();
  if (form_ && IsLoggerTypeOrdinal(model)) {
    // The recorder answered on the port in use: its model keeps that port, not the one its
    // settings name.
    const std::string port = form_->typeIni.communication.gComPortNr;
    form_->ShowRecorderType(TLoggerType(model), true);
    form_->typeIni.communication.gComPortNr = port;
  }
  if (onRecorderTypeFound) onRecorderTypeFound(model);
}

// The record is moved into the queued call, which therefore owns its text and does not depend on
// the sender's data. With this window as the context object, Qt drops the call if the window is
// destroyed before it runs.
void MainWindow::PostStatusBar(RMainForm_StatusBar record) {
  QMetaObject::invokeMethod(
      this, [this, r = std::move(record)] { WMStatusBar(r.FIndex, QString::fromStdString(r.FText)); },
      Qt::QueuedConnection);
}

// The handler closes windows and changes settings and menus, so it has to run on the GUI thread
// whichever thread found the recorder.
void MainWindow::SendRecorderTypeFound(int model) {
  CallOnGuiThread(this, [this, model] { WMRecorderTypeFound(model); });
}

}  // namespace velmora
