#include "shell/ui/online_services.h"

#include <QCoreApplication>

#include <stdexcept>

#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/utc.h"
#include "platform/http_client.h"
#include "shell/ui/main_window.h"
#include "shell/ui/off_gui_thread.h"
#include "shell/update_check.h"

namespace velmora {

OnlineServices::OnlineServices(MainWindow& window, platform::SettingsStore& registry, std::filesystem::path programDir)
    : QObject(&window), window_(window), registry_(registry), programDir_(std::move(programDir)) {
  today = [] { return int(DatePart(Now())); };
}

OnlineServices::~OnlineServices() {
  if (download_.joinable()) download_.join();
}

bool OnlineServices::HandleMenuItem(MenuId id) {
  switch (id) {
    case MenuId::HelpCheckForUpdates: CheckForUpdate(true); return true;
    default: return false;
  }
}

void OnlineServices::CheckForUpdate(bool force) {
  UpdateCheckHooks hooks;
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
  if (download_.joinable()) download_.join();
  window_.ask()("Update in progress", "The new version is being downloaded; you will be told where it is stored.",
                kMbOk | kMbIconInformation);
  downloadDone_ = false;
  download_ = std::thread([this, update = std::shared_ptr<TUpdate>(std::move(update)), folder = installerFolder] {
    std::string caption = "Update downloaded", text;
    unsigned flags = kMbOk | kMbIconInformation;
    try {
      const std::filesystem::path file = update->DownloadInstaller(folder);
      text = "The new version " + update->appInfo().Version.ToString() + " was downloaded to\r" + file.string() +
             "\rInstall it after closing the program.";
    } catch (const std::exception& e) {
      caption = "Update failed";
      text = e.what();
      flags = kMbOk | kMbIconError;
    }
    downloadDone_ = true;
    QMetaObject::invokeMethod(this, [this, caption, text, flags] { UpdateDownloadEnded(caption, text, flags); },
                              Qt::QueuedConnection);
  });
}

void OnlineServices::UpdateDownloadEnded(const std::string& caption, const std::string& text, unsigned flags) {
  window_.ask()(caption, text, flags);
}

void OnlineServices::WaitForUpdateDownload() {
  if (download_.joinable()) download_.join();
  QCoreApplication::sendPostedEvents(this);
}

}  // namespace velmora
