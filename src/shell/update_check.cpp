/*
 * Decides whether the server offers another release for the running edition and fetches its
 * installer on request. CheckForUpdate drives one check: it reads the settings, tests whether the
 * check is due and creates a TUpdate, which fetches the version file, has it parsed into TAppInfo
 * and compared with the running version, and keeps the resulting choice. DownloadInstaller works
 * from that kept choice, so it throws until UpdateAvailable has found one. A damaged version file
 * counts as no update, whereas an unreadable running version leaves the check as
 * std::invalid_argument.
 */
#include "shell/update_check.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "core/string_split.h"
#include "platform/http_client.h"
#include "platform/settings_store.h"
#include "platform/sha256.h"

namespace velmora {

namespace {

// The whole text must be one decimal int32. from_chars stops at the first foreign character, so
// the test of `end` rejects "12a", and a number out of range sets `error`. A minus sign is
// accepted; a plus sign or a leading blank is not.
int32_t ToInt(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

// A quoted value followed by ";": the text between the first character and the last two.
std::string_view QuotedValue(std::string_view token) {
  if (token.size() < 3) throw std::invalid_argument("'" + std::string(token) + "' is not a valid value");
  return token.substr(1, token.size() - 3);
}

TVersion ParseVersionValue(std::string_view token) {
  const std::size_t dot = token.find('.');
  // These bounds keep the unsigned lengths below from wrapping. For the token "9.32"; with its
  // quotes and semicolon the size is 7 and the dot is at 2, so major takes 1 character and minor 7
  // - 2 - 3 = 2.
  if (token.size() < 3 || dot == std::string_view::npos || dot < 1 || dot + 3 > token.size())
    throw std::invalid_argument("'" + std::string(token) + "' is not a valid version");
  return {ToInt(token.substr(1, dot - 1)), ToInt(token.substr(dot + 1, token.size() - dot - 3))};
}

std::vector<std::string> ParseLtsValue(std::string_view token) {
  const std::vector<std::string> pieces = SplitByChar(token, ']');
  std::vector<std::string> releases;
  // The last two pieces are the tail of the list and hold no release. Writing i + 2 instead of
  // size() - 2 keeps the test right when there are fewer than two pieces. The file's order is
  // kept, because CompareWithRunning offers the first entry.
  for (std::size_t i = 0; i + 2 < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const std::size_t open = piece.find('"');
    // Without an opening quote npos is passed on, so the single test below catches either quote
    // missing.
    const std::size_t close = open == std::string::npos ? open : piece.find('"', open + 1);
    if (close == std::string::npos) throw std::invalid_argument("'" + piece + "' names no release");
    releases.push_back(piece.substr(open + 1, close - open - 1));
    // A release the comparison could not read makes the file damaged, as any value would.
    ParseRelease(releases.back());
  }
  return releases;
}

std::string NormalInstaller(std::string_view appName, const TVersion& version) {
  return std::string(appName) + ".Installer.Offline-" + version.ToString() + ".exe";
}

// The release text goes in as the version file spells it, not rebuilt from its numbers, so the
// name keeps any leading zeros.
std::string LtsInstaller(std::string_view appName, std::string_view release) {
  return std::string(appName) + "-LTS.Installer-" + std::string(release) + ".exe";
}

// Why a downloaded normal installer is not the one the version file describes; empty when it is.
std::string InstallerFault(const std::filesystem::path& file, const TAppInfo& info) {
  const auto size = std::filesystem::file_size(file);
  // The size goes first, so a cut-off download is turned down without reading it for the hash. A
  // negative size in the version file becomes a huge unsigned number here and matches no real
  // file.
  if (size != uintmax_t(info.SizeOffline))
    return "The downloaded installer has " + std::to_string(size) + " bytes instead of " +
           std::to_string(info.SizeOffline) + "; it was removed.";
  if (!info.Sha256.empty() && platform::Sha256OfFile(file) != info.Sha256)
    return "The downloaded installer does not match its checksum; it was removed.";
  return {};
}

// Major and minor alone: a later release line.
bool NewerLine(const ReleaseNumbers& a, const ReleaseNumbers& b) {
  return std::pair(a.major, a.minor) > std::pair(b.major, b.minor);
}

}  // namespace

std::string TVersion::ToString() const {
  return std::to_string(Major) + (Minor > 9 ? "." : ".0") + std::to_string(Minor);
}

ReleaseNumbers ParseRelease(std::string_view text) {
  // A file version of four parts ("9.32.0.0") counts by its first three.
  const std::vector<std::string> parts = SplitByChar(text, '.');
  if (parts.size() < 2 || parts.size() > 4)
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid version");
  // Reads all parts just for the exception: the fourth is dropped from the result, yet "9.32.0.x"
  // must still be rejected.
  for (const std::string& part : parts) ToInt(part);
  return {ToInt(parts[0]), ToInt(parts[1]), parts.size() >= 3 ? ToInt(parts[2]) : 0};
}

// A line counts only when it has four blank-separated tokens, the key second and the value fourth,
// as in: var NameSize = "123"; where Name is `appName`. Other lines and unknown keys are skipped,
// and a repeated key overwrites the earlier value.
std::optional<TAppInfo> ParseVersionFile(std::string_view text, std::string_view appName) {
  const std::string name(appName);
  TAppInfo info;
  try {
    // Splitting at CR and then at LF accepts either line ending, and CRLF as well.
    for (std::string line : SplitByChar(text, '\r')) {
      if (!line.empty() && line.back() == '\n') line.pop_back();
      for (std::string& piece : SplitByChar(line, '\n')) {
        const std::vector<std::string> tokens = SplitByChar(piece, ' ');
        if (tokens.size() != 4) continue;
        const std::string& key = tokens[1];
        const std::string& value = tokens[3];
        if (key == name + "Version")
          info.Version = ParseVersionValue(value);
        else if (key == name + "Size")
          info.SizeOnline = ToInt(QuotedValue(value));
        else if (key == name + "Size2")
          info.SizeOffline = ToInt(QuotedValue(value));
        else if (key == name + "Lts")
          info.Lts = ParseLtsValue(value);
        else if (key == name + "Sha256")
          info.Sha256 = std::string(QuotedValue(value));
      }
    }
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // an error page or a damaged file: no update
  }
  // A key that never appeared leaves its field at 0, so this also rejects a file lacking one of
  // the three. The release list and the hash may be absent.
  if (info.Version.Major == 0 || info.SizeOnline == 0 || info.SizeOffline == 0) return std::nullopt;
  return info;
}

UpdateChoice CompareWithRunning(std::string_view runningVersion, const TAppInfo& info, bool lts, bool ltsFixed,
                                std::string_view appName) {
  const ReleaseNumbers c = ParseRelease(runningVersion);
  if (!lts) {
    // The patch plays no part on the normal line: a running 9.32.5 gets no update from 9.32.
    const bool newer = std::pair(info.Version.Major, info.Version.Minor) > std::pair(c.major, c.minor);
    return {newer ? usUpdate : usNoUpdate, NormalInstaller(appName, info.Version), info.Version.ToString()};
  }
  // The empty file name matters: DownloadInstaller refuses to work without one.
  if (info.Lts.empty()) return {usNoUpdate, {}, {}, true};
  const auto ltsChoice = [appName](TUpdateStatus state, const std::string& release) {
    return UpdateChoice{state, LtsInstaller(appName, release), release, true};
  };
  // Only the first listed release counts here. With 9.32.1 in front, a running 9.30.4 is an
  // upgrade, 9.32.0 an update and 9.33.0 a downgrade. Once the first two tests have failed, both
  // share major and minor, so comparing the patches is enough.
  if (!ltsFixed) {
    const ReleaseNumbers e = ParseRelease(info.Lts.front());
    if (NewerLine(e, c)) return ltsChoice(usUpgrade, info.Lts.front());
    if (c > e) return ltsChoice(usDowngrade, info.Lts.front());
    return ltsChoice(e.patch > c.patch ? usUpdate : usNoUpdate, info.Lts.front());
  }
  // Looks for the running release's own line. With 9.32.1 and 9.30.4 listed, a running 9.30.2
  // skips the first entry and is updated to 9.30.4; a running 9.31.0 finds no line of its own and
  // leaves the loop.
  for (std::size_t i = 0; i < info.Lts.size(); ++i) {
    const ReleaseNumbers e = ParseRelease(info.Lts[i]);
    if (NewerLine(e, c)) continue;
    if (c > e) {
      if (i == 0) return ltsChoice(usDowngrade, info.Lts[i]);
      continue;
    }
    return ltsChoice(e.patch > c.patch ? usUpdate : usNoUpdate, info.Lts[i]);
  }
  // Getting here means the first entry is of a newer line, since otherwise the loop would have
  // returned at i == 0. That makes it an upgrade.
  return ltsChoice(usUpgrade, info.Lts.front());
}

UpdateSettings ReadUpdateSettings(const platform::SettingsStore& registry, bool ltsBuild) {
  UpdateSettings s;
  s.check = registry.ReadInteger(kUpdateSection, "Check", 2);
  s.last = registry.ReadInteger(kUpdateSection, "Last", 0);
  s.days = registry.ReadInteger(kUpdateSection, "Days", 30);
  // A long-term-support build follows its own line until the setting says otherwise.
  s.lts = registry.ReadBool(kUpdateSection, "LTS", ltsBuild);
  s.ltsFixed = registry.ReadBool(kUpdateSection, "LTSFixed", false);
  s.server = registry.ReadString(kUpdateSection, "Server", "");
  return s;
}

bool UpdateCheckDue(const UpdateSettings& settings, int today, bool force) {
  return force || settings.check == 2 ||
         (settings.check == 1 && int64_t(today) >= int64_t(settings.last) + settings.days);
}

std::string UpdateFolderUrl(std::string_view server, std::string_view appName) {
  std::string base(server);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The closing slash is needed, as callers append a file name directly.
  return base + "/updates/" + std::string(appName) + "/";
}

UpdateQuestion QuestionFor(TUpdateStatus state, bool ltsBuild, bool lts, bool ltsFixed) {
  constexpr unsigned kYesNo = 0x4, kInfo = kMbIconInformation | kMbSetForeground,
                     kWarn = kMbIconWarning | kMbSetForeground;
  switch (state) {
    case usUpdate:
      // A long-term-support build following the normal line would leave its line by this update,
      // so it gets the warning below instead.
      if (!ltsBuild || lts) return {"New version available", "Do you wish to update?", kYesNo | kInfo};
      return {"This update is not an LST version", "Do you wish to upgrade?", kYesNo | kWarn};
    case usUpgrade:
      // With ltsFixed, CompareWithRunning reports an upgrade only when the list has no release of
      // the running line at or above the running patch.
      if (ltsFixed && ltsBuild)
        return {"Current version has reached it's end of life", "Do you wish to upgrade?", kYesNo | kWarn};
      return {"New LTS version available", "Do you wish to upgrade?", kYesNo | kWarn};
    case usDowngrade: return {"Current version is not a LTS version", "Do you wish to downgrade?", kYesNo | kWarn};
    default: return {};
  }
}

// FUrlDir is declared before FProgram and so initialised first; it must use the parameter, not the
// member.
TUpdate::TUpdate(TApplicationType program, std::string_view server)
    : FUrlDir(UpdateFolderUrl(server, ApplicationName(program))), FProgram(program) {}

bool TUpdate::UpdateAvailable(bool ltsCheck, bool ltsFixed, std::string_view runningVersion, const Fetch& fetch) {
  const std::string name(ApplicationName(FProgram));
  std::optional<TAppInfo> info;
  try {
    info = ParseVersionFile(fetch(FUrlDir + name + ".js"), name);
  } catch (const std::runtime_error&) {
    return false;  // no network or no version file
  }
  // Returning before the assignments leaves State and the earlier choice as they were.
  if (!info) return false;
  FAppInfo = *info;
  choice_ = CompareWithRunning(runningVersion, FAppInfo, ltsCheck, ltsFixed, name);
  State = choice_.state;
  return State == usUpdate || State == usUpgrade || State == usDowngrade;
}

std::string TUpdate::InstallerFileName() const {
  return std::string(ApplicationName(FProgram)) + ".Installer-" + choice_.release + ".exe";
}

std::filesystem::path TUpdate::DownloadInstaller(const std::filesystem::path& folder) const {
  if (FAppInfo.Version.Major == 0 || choice_.fileName.empty()) throw std::runtime_error("No installer was chosen");
  const std::filesystem::path file = folder / InstallerFileName();
  // The final name appears only after the checks have passed, so an unfinished download is never
  // found under it.
  const std::filesystem::path partial = folder / (InstallerFileName() + ".part");
  platform::HttpGetToFile(FUrlDir + choice_.fileName, partial);
  // The version file's size and hash are those of the normal release's installer; a
  // long-term-support installer is only taken whole, as the transfer delivered it.
  const std::string fault = choice_.lts ? std::string() : InstallerFault(partial, FAppInfo);
  if (!fault.empty()) {
    // The error code keeps a failed removal from throwing in place of the fault itself.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    throw std::runtime_error(fault);
  }
  std::filesystem::rename(partial, file);
  return file;
}

UpdateCheckOutcome CheckForUpdate(platform::SettingsStore& registry, bool force, TApplicationType program,
                                  std::string_view runningVersion, bool ltsBuild, const UpdateCheckHooks& hooks) {
  const UpdateSettings settings = ReadUpdateSettings(registry, ltsBuild);
  if (!UpdateCheckDue(settings, hooks.today, force)) return UpdateCheckOutcome::NotDue;
  if (settings.server.empty()) {
    // Without a server address nothing is checked; only a request from the menu says so, in
    // a box that stays until read (a box captioned "Update" closes by itself).
    if (force) hooks.ask("Check for Updates", "No update server is set.", kMbOk | kMbIconInformation);
    // "Last" is not written here, so a scheduled check stays due once a server is set.
    return UpdateCheckOutcome::NoServer;
  }
  auto update = std::make_unique<TUpdate>(program, settings.server);
  UpdateCheckOutcome outcome = UpdateCheckOutcome::NoUpdate;
  // False also covers a failed fetch or an invalid version file, so these show the same box and
  // record the day too.
  if (!update->UpdateAvailable(settings.lts, settings.ltsFixed, runningVersion, hooks.fetch)) {
    hooks.ask("Update", "No update available", kMbOk | kMbIconInformation);
  } else {
    const UpdateQuestion q = QuestionFor(update->State, ltsBuild, settings.lts, settings.ltsFixed);
    if (hooks.ask(q.caption, q.text, q.flags) == 6 /* Yes */) {
      // Ownership passes to the hook; `update` is null afterwards.
      hooks.startDownload(std::move(update));
      outcome = UpdateCheckOutcome::Accepted;
    } else {
      outcome = UpdateCheckOutcome::Declined;
    }
  }
  // A declined offer counts as a check as well, so under schedule 1 the next question waits the
  // full number of days. An exception from a hook skips this line.
  registry.WriteInteger(kUpdateSection, "Last", hooks.today);
  return outcome;
}

}  // namespace velmora
