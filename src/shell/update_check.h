#pragma once
// The check for a newer release of the running edition: the version file on the update
// server, the comparison with the running version (normal and long-term-support lines),
// the schedule kept in the settings and the questions the user is asked.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/application_type.h"
#include "shell/close_question.h"

namespace velmora {

namespace platform {
class SettingsStore;
}

struct TVersion {
  int32_t Major = 0;
  int32_t Minor = 0;
  // "9.04" for 9 and 4, "9.32" for 9 and 32: the minor has two digits.
  std::string ToString() const;
};

struct TAppInfo {
  TVersion Version;
  int32_t SizeOnline = 0;
  int32_t SizeOffline = 0;
  std::vector<std::string> Lts;  // long-term-support releases, "a.b.c"
  std::string Sha256;            // of the installer, when the version file names one
};

enum TUpdateStatus { usUpdate = 0, usNoUpdate = 1, usUpgrade = 2, usDowngrade = 3, usNA = 4 };

// A release as numbers: major, minor, patch (a missing patch is 0). Throws
// std::invalid_argument for a text that is not made of integers separated by dots.
struct ReleaseNumbers {
  int32_t major = 0, minor = 0, patch = 0;
  auto operator<=>(const ReleaseNumbers&) const = default;
};
ReleaseNumbers ParseRelease(std::string_view text);

// The values of a version file for the application `appName`; empty when the file is not
// valid (Major, SizeOnline and SizeOffline must all be non-zero, every value line readable).
std::optional<TAppInfo> ParseVersionFile(std::string_view text, std::string_view appName);

struct UpdateChoice {
  TUpdateStatus state = usNA;
  std::string fileName;  // the installer on the server
  std::string release;   // the release it installs: the version, or the long-term-support release
  bool lts = false;      // a long-term-support installer, which the version file's size and hash do not describe
};
// Compares the running version with the version file, on the normal or the long-term-support line.
UpdateChoice CompareWithRunning(std::string_view runningVersion, const TAppInfo& info, bool lts, bool ltsFixed,
                                std::string_view appName);

// The settings of section "Update".
struct UpdateSettings {
  int check = 2;  // 0 manually only, 1 every `days` days, 2 at every start
  int last = 0;   // day number of the last check (days since 1899-12-30), 0 never
  int days = 30;
  bool lts = false;
  bool ltsFixed = false;
  std::string server;  // the update server's address ("https://host"); empty: no check is made
};
inline constexpr std::string_view kUpdateSection = "Update";
UpdateSettings ReadUpdateSettings(const platform::SettingsStore& registry, bool ltsBuild);

// Whether a check runs now: forced, schedule 2, or schedule 1 with `today` not before last + days.
bool UpdateCheckDue(const UpdateSettings& settings, int today, bool force);

// The folder of the edition on the update server: server + "/updates/" + name + "/".
std::string UpdateFolderUrl(std::string_view server, std::string_view appName);

struct UpdateQuestion {
  std::string caption, text;
  unsigned flags = 0;
};
// The question for an available release, by its state and the long-term-support settings.
UpdateQuestion QuestionFor(TUpdateStatus state, bool ltsBuild, bool lts, bool ltsFixed);

// One edition's view of the update server.
class TUpdate {
 public:
  using Fetch = std::function<std::string(const std::string& url)>;
  TUpdate(TApplicationType program, std::string_view server);

  // Fetches and reads the version file; false when it is missing or invalid. Otherwise sets
  // State and FFileName and is true for an update, upgrade or downgrade.
  bool UpdateAvailable(bool ltsCheck, bool ltsFixed, std::string_view runningVersion, const Fetch& fetch);

  // Downloads the chosen installer into `folder` and checks the normal release's installer
  // against the version file's size (and hash). The file is only stored, never run: the user
  // installs it. Returns its path; throws std::runtime_error with the reason, leaving no file behind.
  std::filesystem::path DownloadInstaller(const std::filesystem::path& folder) const;

  // The name the installer is stored under: named after the release it installs.
  std::string InstallerFileName() const;
  // The release the chosen installer installs.
  const std::string& release() const { return choice_.release; }

  const std::string& urlDir() const { return FUrlDir; }
  const TAppInfo& appInfo() const { return FAppInfo; }
  const std::string& fileName() const { return choice_.fileName; }
  TUpdateStatus State = usNA;

 private:
  std::string FUrlDir;
  TApplicationType FProgram;
  TAppInfo FAppInfo;
  UpdateChoice choice_;
};

// What the check did, for the caller and the tests.
enum class UpdateCheckOutcome { NotDue, NoServer, NoUpdate, Declined, Accepted };

struct UpdateCheckHooks {
  TUpdate::Fetch fetch;  // the version file's text (the window runs it off its thread)
  AskFunction ask;       // the program's message box
  std::function<void(std::unique_ptr<TUpdate>)> startDownload;  // after the user's Yes
  int today = 0;                                                // day number
};

// The whole check with its questions; writes "Last" whenever a check ran.
UpdateCheckOutcome CheckForUpdate(platform::SettingsStore& registry, bool force, TApplicationType program,
                                  std::string_view runningVersion, bool ltsBuild, const UpdateCheckHooks& hooks);

}  // namespace velmora
