/*
 * Connects the main window to the update server, the screenshot folder and the support server.
 * Menu items and the key filter lead into the public actions, and the slow work runs on other
 * threads: short fetches through RunOffGuiThread, the installer on the member thread download_,
 * and a ticket on a worker that lives as long as its status window. Those threads change no window
 * themselves but post queued calls to the GUI thread. The function members set in the constructor
 * stand between this class and the clock, the dialogs and the network, and can be replaced.
 */
#include "shell/ui/online_services.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPixmap>
#include <QProgressDialog>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/utc.h"
#include "platform/http_client.h"
#include "platform/settings_store.h"
#include "shell/ui/main_window.h"
#include "shell/online_downloads.h"
#include "shell/screenshot_name.h"
#include "shell/support_ticket.h"
#include "shell/main_form.h"
#include "core/current_logger.h"
#include "core/model_table.h"
#include "platform/tcp_client.h"
#include "shell/ui/compose_ticket_form.h"
#include "shell/ui/screen_capture.h"
#include "shell/ui/support_keys.h"
#include "shell/ui/off_gui_thread.h"
#include "shell/update_check.h"

namespace velmora {

// The window and the registry are kept as references, so both must outlive this object. The hooks
// get their normal behaviour here; whoever replaces one has to do so after construction.
OnlineServices::OnlineServices(MainWindow& window, platform::SettingsStore& registry, std::filesystem::path programDir)
    : QObject(&window), window_(window), registry_(registry), programDir_(std::move(programDir)) {
  today = [] { return int(DatePart(Now())); };
  connectTicket = [](platform::TcpClient& client, const std::string& host, uint16_t port) {
    return client.Connect(host, port, 5000);
  };
  askScreenshotName = [this] {
    return QInputDialog::getText(&window_, QStringLiteral("Screenshot"), QStringLiteral("Set filename"));
  };
  chooseScreenshots = [this](const QString& title, const QString& folder, const QString& filter,
                             const QString& fileName) {
    QFileDialog dialog(&window_, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.selectFile(fileName);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
  };
  // F1 and Print act on release through the key filter; a shortcut on the item would act twice.
  if (QAction* ticket = window_.action(MenuId::HelpSubmitTicket)) {
    ticket->setShortcut({});
    // Qt shows the text after the tab in the shortcut column of the menu without registering a
    // shortcut, so the key is still visible to the user.
    ticket->setText(ticket->text() + QStringLiteral("\tF1"));
  }
  if (QMenu* help = window_.menu(MenuId::Help)) {
    QAction* save = help->addAction(QStringLiteral("Save Screenshot\tPrint"));
    save->setObjectName(QStringLiteral("SaveScreenshot1"));
    connect(save, &QAction::triggered, this, [this] { SaveNamedScreenshot(); });
  }
  // Installed on the application, the filter sees key events of all its windows, dialogs included.
  // Its parent is this object, so it goes when the services go and its callbacks cannot outlive
  // them.
  qApp->installEventFilter(
      new SupportKeyFilter([this] { SaveNamedScreenshot(); }, [this] { SubmitSupportTicket(); }, this));
}

OnlineServices::~OnlineServices() {
  // Destroying a joinable std::thread ends the program, and the worker still uses this object.
  // Closing therefore waits until a running download has finished.
  if (download_.joinable()) download_.join();
}

void OnlineServices::RegisterItems(MenuCommands& commands, const MainWindow& window) {
  // The services are looked up through the window at each use and not captured, so items can be
  // registered before the services exist.
  const auto made = [&window] { return window.onlineServices() != nullptr; };
  commands.BindWhen(MenuId::HelpCheckForUpdates, made, [&window] { window.onlineServices()->CheckForUpdate(true); });
  commands.BindWhen(MenuId::HelpDownloadHelpFiles, made, [&window] { window.onlineServices()->DownloadHelpFiles(); });
  commands.BindWhen(MenuId::ViewScreenshots, made, [&window] { window.onlineServices()->ShowScreenshots(); });
  commands.BindWhen(MenuId::HelpSubmitTicket, made, [&window] { window.onlineServices()->SubmitSupportTicket(); });
}

void OnlineServices::CheckForUpdate(bool force) {
  UpdateCheckHooks hooks;
  // Capturing the address by reference works because RunOffGuiThread returns only after its worker
  // has ended. An exception from the fetch is thrown again on the GUI thread and can reach the
  // handler below.
  hooks.fetch = [](const std::string& url) { return RunOffGuiThread([&url] { return platform::HttpGetText(url); }); };
  hooks.ask = window_.ask();
  hooks.startDownload = [this](std::unique_ptr<TUpdate> update) { StartUpdateDownload(std::move(update)); };
  hooks.today = today();
  try {
    velmora::CheckForUpdate(registry_, force, gApplicationType, gVersionText, gLtsBuild, hooks);
  } catch (const std::exception& e) {
    window_.ShowError(e.what());
  }
}

// The installer is fetched in the background and only stored: the user runs it.
void OnlineServices::StartUpdateDownload(std::unique_ptr<TUpdate> update) {
  if (UpdateDownloadRunning()) return;  // at most one download
  // A thread that has finished stays joinable until it is joined, and assigning a new thread to it
  // in that state would end the program.
  if (download_.joinable()) download_.join();
  window_.ask()("Update in progress", "The new version is being downloaded; you will be told where it is stored.",
                kMbOk | kMbIconInformation);
  // Cleared before the thread starts; done afterwards, it could overwrite the true of a worker
  // that ends quickly.
  downloadDone_ = false;
  // The folder is copied into the worker, so a later change of installerFolder does not touch a
  // running download. The shared pointer keeps the update alive until the worker is done with it.
  download_ = std::thread([this, update = std::shared_ptr<TUpdate>(std::move(update)), folder = installerFolder] {
    std::string caption = "Update downloaded", text;
    unsigned flags = kMbOk | kMbIconInformation;
    try {
      const std::filesystem::path file = update->DownloadInstaller(folder);
      text = "The new version " + update->release() + " was downloaded to\r" + file.string() +
             "\rInstall it after closing the program.";
    } catch (const std::exception& e) {
      // A failure is turned into the text of the closing message, since an exception that left the
      // thread function would end the program.
      caption = "Update failed";
      text = e.what();
      flags = kMbOk | kMbIconError;
    }
    downloadDone_ = true;
    // The texts are captured by copy because the worker's locals are gone by the time the GUI
    // thread handles the call. With this object as the receiver, the call is dropped if the object
    // is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, caption, text, flags] { UpdateDownloadEnded(caption, text, flags); }, Qt::QueuedConnection);
  });
}

void OnlineServices::UpdateDownloadEnded(const std::string& caption, const std::string& text, unsigned flags) {
  window_.ask()(caption, text, flags);
}

// After the join the closing message may still wait in the event queue. Sending the posted events
// delivers it at once, without going back to the event loop.
void OnlineServices::WaitForUpdateDownload() {
  if (download_.joinable()) download_.join();
  QCoreApplication::sendPostedEvents(this);
}

std::filesystem::path OnlineServices::ScreenshotFolder() const { return programDir_ / kScreenshotFolder; }

void OnlineServices::SaveNamedScreenshot() {
  const QByteArray jpeg = JpegOf(CaptureProgramWindows());  // before the question covers the windows
  try {
    const std::optional<std::string> name = ScreenshotFileName(askScreenshotName().toStdString());
    // Without a usable file name nothing is written and nothing is reported.
    if (!name) return;
    std::error_code error;
    std::filesystem::create_directories(ScreenshotFolder(), error);
    if (error) return;
    QFile file(QString::fromStdString((ScreenshotFolder() / *name).string()));
    // A short write counts as a failure just like a file that cannot be opened, so an incomplete
    // picture does not pass unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(jpeg) != jpeg.size())
      throw std::runtime_error("Cannot write " + file.fileName().toStdString() + ": " +
                               file.errorString().toStdString());
  } catch (const std::exception& e) {
    window_.ShowError(e.what());
  }
}

void OnlineServices::ShowScreenshots() {
  std::error_code ignored;
  // Created first so that the chooser has a folder to open in, even before the first screenshot. A
  // failure here is ignored.
  std::filesystem::create_directories(ScreenshotFolder(), ignored);
  const QStringList files =
      chooseScreenshots(QStringLiteral("Select screenshots to view"), QString::fromStdString(ScreenshotFolder().string()),
                        QStringLiteral("Screenshots (*.JPG *.jpg)"), QStringLiteral("*.JPG"));
  // After Cancel the list is empty and no window opens.
  for (const QString& file : files) ShowScreenshot(file);
}

// Each picture in a window of its own, as a picture viewer would show it.
void OnlineServices::ShowScreenshot(const QString& file) {
  QPixmap picture(file);
  if (picture.isNull()) {
    window_.ShowError("Cannot read the picture " + file.toStdString());
    return;
  }
  // Qt::Window makes the label a window of its own although it has a parent. It is deleted when
  // the user closes it, or together with the main window at the latest.
  auto* view = new QLabel(&window_, Qt::Window);
  view->setObjectName(QStringLiteral("ScreenshotView"));
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setWindowTitle(QFileInfo(file).fileName());
  view->setPixmap(picture);
  view->show();
}

namespace {

constexpr std::string_view kSupportSection = "Support";

// Collects the lines of the ticket's system information, grouped under headings in brackets.
// Before the main form exists, the port and the data path are left empty and the other lines are
// still filled.
std::vector<std::string> SystemDescription(const MainWindow& window) {
  const TCurrentLogger& logger = CurrentLogger();
  const TMainForm* form = window.mainForm();
  auto flag = [](bool on) { return std::string(on ? "TRUE" : "FALSE"); };
  return {"[Application Settings]",
          "Application: " + std::string(ApplicationName(gApplicationType)),
          "Version: " + gVersionText,
          "COM: " + (form ? form->typeIni.communication.gComPortNr : std::string()),
          "CurrentDir: " + std::filesystem::current_path().string(),
          "TypePath: " + gTypeDir,
          "DataPath: " + (form ? form->GetDataPath() : std::string()),
          "UserDef: " + flag(logger.UserDefOn()),
          "",
          "[Logger Settings]",
          "Type: " + std::string(gTypeTable[logger.TypeNr()].Name),
          "Recorder: " + logger.RecorderName,
          "Sequence: " + std::to_string(logger.SequenceNumber()),
          "Online: " + flag(window.session().gConnected),
          "",
          "[Operating System]",
          QSysInfo::prettyProductName().toStdString(),
          "Kernel: " + QSysInfo::kernelType().toStdString() + " " + QSysInfo::kernelVersion().toStdString(),
          "Architecture: " + QSysInfo::currentCpuArchitecture().toStdString(),
          ""};
}

// The status window's text for each new status the ticket's worker signals.
QString TicketStatusText(TicketSignal signal) {
  // The done and step signals are handled in ShowTicketStatus before it asks for a text; any
  // signal without a text here gives an empty string.
  switch (signal) {
    case tsCompressing: return QStringLiteral("Compressing Data");
    case tsConnecting: return QStringLiteral("Connecting");
    case tsTransmitting: return QStringLiteral("Transmitting Data");
    case tsWaitingForReply: return QStringLiteral("Waiting For Reply");
    default: return {};
  }
}

}  // namespace

// The ticket is built only on the user's action and shows what it sends before it goes.
void OnlineServices::SubmitSupportTicket() {
  // The menu item and the F1 key both lead here, and the open form runs an event loop of its own,
  // so a second call can arrive while the first is still busy.
  if (composing_) return;  // the form is already open
  composing_ = true;
  // Clears the flag on every way out, early returns and exceptions included; otherwise no further
  // ticket could be opened.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{composing_};
  TicketSources sources;
  // Taken before the form opens, so the picture shows the program's windows without the form.
  const QByteArray jpeg = JpegOf(CaptureProgramWindows());
  // The length is given explicitly because JPEG data can contain zero bytes, which would cut a
  // plain C string short.
  sources.screenshotJpeg.assign(jpeg.constData(), std::size_t(jpeg.size()));
  sources.systemInfo = SystemDescriptionUtf16(SystemDescription(window_));
  const TCurrentLogger& logger = CurrentLogger();
  // One bit for each range of data the form may offer. No data is always possible, all data needs
  // a selected recorder with a name, and a single sequence also needs a selected sequence; with
  // all of that, three bits are set.
  unsigned options = 1u << rdNone;
  if (!logger.RecorderNotSelected && !logger.RecorderName.empty()) {
    options |= 1u << rdAll;
    if (logger.SequenceSelected()) options |= 1u << rdSequence;
  }
  sources.programDir = programDir_;
  sources.typeDir = gTypeDir;
  sources.dataDir = window_.mainForm() ? window_.mainForm()->GetDataPath() : std::string();
  sources.recorderName = logger.RecorderName;
  sources.sequence = logger.SequenceNumber();

  std::error_code ignored;
  std::filesystem::create_directories(ScreenshotFolder(), ignored);
  ComposeTicketForm form(registry_, options, QString::fromStdString(ScreenshotFolder().string()),
                         QString::fromStdString(programDir_.string()), &window_);
  TTicket ticket;
  const bool composed = runComposeForm ? runComposeForm(form) : form.exec() == QDialog::Accepted;
  // Nothing has been built or sent yet, so leaving here needs no cleaning up beyond the flag.
  if (!composed || !form.Accept(ticket)) return;

  // The same list is shown in the question and handed to the sender, so the file names the user
  // agrees to are those of the entries that go out.
  const std::vector<TicketEntry> entries = TicketEntries(ticket, sources);
  std::string shown = "The ticket \"" + ticket.FSubject + "\" from " + ticket.FName + " <" + ticket.FEmail +
                      "> goes to the support server with these files:";
  for (const TicketEntry& e : entries) shown += "\r" + e.name;
  if (window_.ask()("Submit Ticket", shown, kMbOkCancel | kMbIconQuestion) != kIdOk) return;

  std::error_code noTemporaryFolder;
  std::filesystem::path folder = std::filesystem::temp_directory_path(noTemporaryFolder);
  if (noTemporaryFolder) folder = programDir_;  // no usable temporary folder: build it beside ticket.zip
  // The process number keeps two running copies of the program from writing to the same archive.
  const std::filesystem::path archive = folder / ("velmora-ticket-" + std::to_string(::getpid()) + ".zip");
  const int result = SendTicketWithStatus(ticket, entries, archive);
  // Exactly 1 means received, anything above it cancelled, and 0 or less failed. The first two
  // cases go on to delete the archive below, while a failure leaves it to ReportFailedTicket.
  if (result == 1) {
    window_.ask()("", "We have received your ticket request.\rA notification has been sent to your email",
                  kMbOk | kMbIconInformation);
  } else if (result > 1) {
    window_.ask()("", "Operation canceled", kMbOk | kMbIconInformation);
  } else {
    ReportFailedTicket(entries, archive);
    return;  // the archive may be the one the message names
  }
  std::filesystem::remove(archive, ignored);
}

// The archive goes to the program folder for the user to mail; where it cannot be written there,
// the message names where it was kept instead, and with none the reason is told.
void OnlineServices::ReportFailedTicket(const std::vector<TicketEntry>& entries, const std::filesystem::path& built) {
  const std::string text = "Failed to send ticket!\rPlease email us at " +
                           registry_.ReadString(kSupportSection, "SupportEmail", "support@brinmoor.com");
  try {
    const std::filesystem::path kept = KeepTicketArchive(entries, built, programDir_ / "ticket.zip");
    std::error_code ignored;
    // The built archive is removed only when the kept one lies elsewhere. If both are the same
    // path, deleting it would take away the very file the message names.
    if (kept != built) std::filesystem::remove(built, ignored);
    window_.ask()("", text + " and add the following file as attachement\r" + kept.string(), kMbOk | kMbIconError);
  } catch (const std::exception& e) {
    window_.ask()("", text + "\r" + e.what(), kMbOk | kMbIconError);
  }
}

// Sends the ticket on a worker while a status window runs on the GUI thread, and returns the
// worker's result, or 2 when the user cancelled. The worker uses locals of this function by
// reference, so it must be joined before the function returns.
int OnlineServices::SendTicketWithStatus(const TTicket& ticket, const std::vector<TicketEntry>& entries,
                                         const std::filesystem::path& archive) {
  QProgressDialog status(QStringLiteral("Initializing"), QStringLiteral("Cancel"), 0, 1, &window_);
  status.setObjectName(QStringLiteral("StatusDebugForm"));
  status.setWindowTitle(QStringLiteral("Submitting Ticket"));
  // Left on, these two would reset and hide the window as soon as a phase reached its maximum,
  // though further phases and the server's reply are still to come.
  status.setAutoClose(false);
  status.setAutoReset(false);
  // Shows the window at once instead of after Qt's usual delay.
  status.setMinimumDuration(0);
  platform::TcpClient client;
  std::atomic<int> result{0};
  std::atomic<bool> finished{false};
  // The server address is read from the settings when the worker connects. If it cannot be parsed,
  // no connection is tried and the attempt counts as failed.
  auto connectClient = [this, connectTo = connectTicket](platform::TcpClient& c) {
    const std::optional<TicketServerAddress> server =
        ParseTicketServer(registry_.ReadString(kSupportSection, "Server", ""));
    return server && connectTo(c, server->host, server->port);
  };
  // The worker only posts; the window changes on the GUI thread.
  auto signal = [this, &status](TicketSignal which, int64_t value) {
    QMetaObject::invokeMethod(
        &status, [this, &status, which, value] { ShowTicketStatus(status, which, value); }, Qt::QueuedConnection);
  };
  std::thread worker([&] {
    // The window closes only once the result is kept, so its end is never taken for a Cancel.
    auto progress = [&signal](TicketSignal which, int64_t value) {
      // The sender's own done signal is held back; the worker posts one itself after the result
      // and the finished flag are set.
      if (which != tsDone) signal(which, value);
    };
    result = SendTicketArchive(client, ticket, entries, archive, [&] { return connectClient(client); }, progress);
    // The order matters: the result is stored first, then the flag, then the window is told to
    // close. The waiting loop below takes a window that closes with the flag still unset as a
    // Cancel.
    finished = true;
    signal(tsDone, result);
  });
  QObject::connect(&status, &QProgressDialog::canceled, &status, [&client] { client.Abort(); });
  bool cancelled = false;
  // exec() returns when the worker's done signal accepts the window or when the user closes it. In
  // the second case the connection is aborted and the window runs again, which keeps the GUI alive
  // until the worker has noticed and ended.
  while (!finished) {
    status.exec();
    if (!finished) {
      cancelled = true;
      client.Abort();
    }
  }
  worker.join();
  // Statuses still queued when the loop ended are delivered now, while the window exists, so
  // ticketStatusShown reports them too.
  QCoreApplication::sendPostedEvents(&status);
  // A cancel decides the return value, whatever the worker stored as its result.
  if (cancelled) return 2;
  return result.load();
}

// Runs on the GUI thread for each posted signal. Done closes the window, a step moves the bar
// forward, and every other signal starts a new phase with its own text, its value as the maximum
// and the bar back at 0.
void OnlineServices::ShowTicketStatus(QProgressDialog& status, TicketSignal signal, int64_t value) {
  if (signal == tsDone) {
    status.accept();
    return;
  }
  // A modal dialog's setValue delivers the worker's next queued statuses before it returns, so
  // what is shown is told first: read back afterwards, it would be a later status's.
  if (signal == tsStep) {
    // A step carries an increment, not a position: with the bar at 3000, a step of 1000 moves it
    // to 4000.
    const int position = status.value() + int(value);
    emit ticketStatusShown(status.labelText(), status.maximum(), position);
    status.setValue(position);
    return;
  }
  status.setLabelText(TicketStatusText(signal));
  // The dialog counts in int, so a larger size is capped: 3000000000 becomes 2147483647. A value
  // of 0 makes the range 0 to 0, which Qt draws as a busy indicator.
  status.setMaximum(int(std::min<int64_t>(value, INT32_MAX)));
  emit ticketStatusShown(status.labelText(), status.maximum(), 0);
  status.setValue(0);
}

std::string OnlineServices::Server() const { return registry_.ReadString(kUpdateSection, "Server", ""); }

namespace {

// Each file is fetched on a thread of its own while the GUI keeps painting. The call still waits
// for the end, so files come one after another and a failure reaches the caller as an exception.
OnlineDownloads DownloadsIn(const std::filesystem::path& dir, const std::string& server) {
  return OnlineDownloads(dir, server, [](const std::string& url, const std::filesystem::path& file) {
    RunOffGuiThread([&] { platform::HttpGetToFile(url, file); });
  });
}

}  // namespace

// Creates the folders this application type uses before looking at the server, so they are there
// even when nothing can be fetched. Filters and Artic files then come without a question; only
// newer help files are offered to the user first.
void OnlineServices::StartupDownloads() {
  const OnlineSets sets = OnlineSetsOf(gApplicationType);
  std::error_code ignored;
  if (sets.artic) std::filesystem::create_directories(programDir_ / "Artic", ignored);
  if (sets.filters) std::filesystem::create_directories(programDir_ / "Filters", ignored);
  const std::string server = Server();
  if (server.empty()) return;  // no server set: nothing is fetched
  OnlineDownloads downloads = DownloadsIn(programDir_, server);
  if (sets.filters) downloads.GetFilters();
  if (sets.artic) downloads.GetArticFiles();
  if (sets.helpFolder.empty()) return;
  const std::optional<std::string> release = downloads.NewerHelpFiles(sets.helpFolder);
  if (!release) return;
  if (window_.ask()("Manual Update", "There are new help manuals available. Do you want to download?",
                    kMbOkCancel | kMbIconQuestion) != kIdOk) {
    downloads.KeepHelpRelease(*release);  // asked again when the server's release changes
    return;
  }
  FetchHelpFiles(release);
}

void OnlineServices::DownloadHelpFiles() {
  if (OnlineSetsOf(gApplicationType).helpFolder.empty()) return;
  if (Server().empty()) {
    window_.ask()("Manual Update", "No update server is set.", kMbOk | kMbIconInformation);
    return;
  }
  // No release is passed, as none was looked up: the manuals are fetched on request, whether or
  // not they are newer.
  FetchHelpFiles(std::nullopt);
}

void OnlineServices::FetchHelpFiles(const std::optional<std::string>& release) {
  // The window hints leave only a title bar without a close button, since closing the window would
  // not stop the download.
  QDialog wait(&window_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  wait.setObjectName(QStringLiteral("FormDownloadingHelpFiles"));
  wait.setWindowTitle(QStringLiteral("Please wait!"));
  auto* label = new QLabel(QStringLiteral("Updating manuals please wait..."), &wait);
  label->setObjectName(QStringLiteral("LabelMessage"));
  (new QVBoxLayout(&wait))->addWidget(label);
  // Shown with show() and not exec(), because the download below has to run in this same function.
  // The event loop inside RunOffGuiThread keeps the window painted and holds back user input
  // meanwhile.
  wait.show();
  try {
    DownloadsIn(programDir_, Server()).DownloadHelpFiles(OnlineSetsOf(gApplicationType).helpFolder, release);
  } catch (const std::exception& e) {
    // Closed first, so that the request to wait does not stay on screen behind the error message.
    wait.close();
    window_.ShowError(e.what());  // the old manuals stay
  }
}

}  // namespace velmora
