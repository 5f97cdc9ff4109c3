#pragma once
// The main window's work with the maker's servers and the screen: the update check and the
// installer download, the online manuals and firmware, screenshots and the support ticket.
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/menu_commands.h"
#include "shell/support_ticket.h"

class QProgressDialog;

namespace velmora {

class MainWindow;
class TUpdate;
namespace platform {
class SettingsStore;
class TcpClient;
}  // namespace platform

class OnlineServices : public QObject {
  Q_OBJECT
 public:
  OnlineServices(MainWindow& window, platform::SettingsStore& registry, std::filesystem::path programDir);
  ~OnlineServices() override;

  // Binds the items of this part of the menus; they are there once the window has made its services.
  static void RegisterItems(MenuCommands& commands, const MainWindow& window);

  // The update check: after the first paint on the settings' schedule, forced from the Help menu.
  void CheckForUpdate(bool force);
  bool UpdateDownloadRunning() const { return download_.joinable() && !downloadDone_; }
  // Waits until the installer download has ended and shows its result (the window's close waits too).
  void WaitForUpdateDownload();

  // The file sets of the edition at the window's creation: filters, radio firmware, manuals.
  void StartupDownloads();
  // Help > Download Help Files: the manuals, whatever the local version file says.
  void DownloadHelpFiles();

  // Print (released) and Help > Save Screenshot: the program's windows as a JPEG under a typed name.
  void SaveNamedScreenshot();
  // View > Screenshots: the saved pictures chosen in the Screenshots folder, each in its window.
  void ShowScreenshots();
  // F1 (released) and Help > Submit Ticket.
  void SubmitSupportTicket();
  std::filesystem::path ScreenshotFolder() const;

  // The name typed for a screenshot; empty for Cancel. Tests give their own.
  std::function<QString()> askScreenshotName;
  // The open dialog for the saved pictures to show (title, folder, filter, file name); none for
  // Cancel. Tests give their own.
  std::function<QStringList(const QString& title, const QString& folder, const QString& filter,
                            const QString& fileName)>
      chooseScreenshots;

  // The compose form shown modally; true on OK. Tests fill it themselves.
  std::function<bool(class ComposeTicketForm& form)> runComposeForm;
  // Connects the ticket client to the server the settings name (5 s per attempt). Tests give their own.
  std::function<bool(platform::TcpClient& client, const std::string& host, uint16_t port)> connectTicket;
  bool composing() const { return composing_; }

 signals:
  // The "Submitting Ticket" window after each change: its status text, the bar's maximum and position.
  void ticketStatusShown(const QString& text, int maximum, int value);

 public:

  // Where the installer is stored (tests give their own folder).
  std::filesystem::path installerFolder = std::filesystem::temp_directory_path();
  // Today's day number (days since 1899-12-30).
  std::function<int()> today;

 private:
  void StartUpdateDownload(std::unique_ptr<TUpdate> update);
  std::string Server() const;
  void FetchHelpFiles(const std::optional<std::string>& release);
  void ShowScreenshot(const QString& file);
  void UpdateDownloadEnded(const std::string& caption, const std::string& text, unsigned flags);
  void ShowTicketStatus(QProgressDialog& status, TicketSignal signal, int64_t value);
  void ReportFailedTicket(const std::vector<TicketEntry>& entries, const std::filesystem::path& built);

  MainWindow& window_;
  platform::SettingsStore& registry_;
  std::filesystem::path programDir_;
  std::thread download_;
  std::atomic<bool> downloadDone_{false};
  bool composing_ = false;
  int SendTicketWithStatus(const TTicket& ticket, const std::vector<TicketEntry>& entries,
                           const std::filesystem::path& archive);
};

}  // namespace velmora
