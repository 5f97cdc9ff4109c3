/*
 * Fetches zip archives into the program folder, unpacks them beside their targets and then swaps
 * or merges them in. The version-checked sets compare a small release file from the server with
 * the local copy, and that copy is written last, so a failed update leaves the old release on
 * record. GetFilters and GetArticFiles log standard exceptions and carry on, while
 * DownloadHelpFiles lets them reach its caller.
 */
#include "shell/online_downloads.h"

#include <array>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "core/event_log.h"
#include "core/string_split.h"
#include "platform/zip_reader.h"
#include "shell/help_manuals.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Exactly three whole integers or nothing: "1.2.10" gives {1, 2, 10}, while "1.2" and "1.2.3b"
// give no value.
std::optional<std::array<long, 3>> ReleaseParts(std::string_view text) {
  const std::vector<std::string> parts = SplitByChar(text, '.');
  if (parts.size() != 3) return std::nullopt;
  std::array<long, 3> numbers{};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string& p = parts[i];
    const auto [end, error] = std::from_chars(p.data(), p.data() + p.size(), numbers[i]);
    if (p.empty() || error != std::errc() || end != p.data() + p.size()) return std::nullopt;
  }
  return numbers;
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

void RemoveAll(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

}  // namespace

bool ReleaseNewer(std::string_view server, std::string_view local) {
  const auto s = ReleaseParts(server), l = ReleaseParts(local);
  // Arrays compare from the first element on, so 1.10.0 is newer than 1.9.5.
  return s && l && *s > *l;
}

OnlineSets OnlineSetsOf(TApplicationType edition) {
  switch (edition) {
    case atVelmora: return {false, true, "Velmora"};
    case atQuorra: return {true, false, "quorra"};
    case atFennick: return {false, false, "Fennick"};
    // Editions not listed get no sets and an empty help folder.
    default: return {};
  }
}

OnlineDownloads::OnlineDownloads(fs::path programDir, std::string_view server, GetFile getFile)
    : programDir_(std::move(programDir)), server_(server), getFile_(std::move(getFile)) {
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
}

std::string OnlineDownloads::Folder(std::string_view name) const {
  return server_ + "/updates/" + std::string(name) + "/";
}

std::optional<std::string> OnlineDownloads::NewerRelease(const std::string& folderUrl, std::string_view versionFile) {
  const fs::path online = programDir_ / ("online" + std::string(versionFile));
  std::string release;
  try {
    getFile_(folderUrl + std::string(versionFile), online);
    release = FirstLine(online);
  } catch (const std::exception& e) {
    // After a failed fetch `release` stays empty, which does not parse as three parts, so both
    // branches below return nothing.
    RegisterEvent(e.what());
  }
  RemoveAll(online);
  const fs::path local = programDir_ / versionFile;
  // Without a local version file, any well-formed release counts as newer.
  if (fs::exists(local)) {
    if (!ReleaseNewer(release, FirstLine(local))) return std::nullopt;
  } else if (!ReleaseParts(release)) {
    return std::nullopt;
  }
  return release;
}

void OnlineDownloads::WriteRelease(std::string_view versionFile, const std::string& release) {
  std::ofstream out(programDir_ / versionFile, std::ios::binary | std::ios::trunc);
  out << release << "\r\n";
}

fs::path OnlineDownloads::FetchAndUnpack(const std::string& url, std::string_view archiveName) {
  const fs::path archive = programDir_ / archiveName;
  // Staging lies in the program folder, so ReplaceFolder can move it into place by a rename within
  // that folder. It is cleared first because an earlier broken run may have left files there.
  const fs::path staging = programDir_ / (std::string(archiveName) + ".new");
  RemoveAll(staging);
  try {
    getFile_(url, archive);
    platform::ExtractZip(archive, staging);
  } catch (...) {
    RemoveAll(archive);
    RemoveAll(staging);
    throw;
  }
  RemoveAll(archive);
  return staging;
}

void OnlineDownloads::ReplaceFolder(const fs::path& fresh, std::string_view name) {
  const fs::path target = programDir_ / name;
  const fs::path old = programDir_ / (std::string(name) + ".old");
  RemoveAll(old);
  // The present folder is moved aside rather than deleted, so that it can be renamed back if the
  // new one cannot take its place.
  if (fs::exists(target)) fs::rename(target, old);
  try {
    fs::rename(fresh, target);
  } catch (...) {
    if (fs::exists(old)) fs::rename(old, target);
    throw;
  }
  RemoveAll(old);
}

void OnlineDownloads::GetFilters() {
  try {
    const fs::path staging = FetchAndUnpack(Folder("filters") + "filters.zip", "filters.zip");
    // The archive holds the folder "filters"; the program keeps them in "Filters".
    const fs::path fresh = staging / "filters";
    if (!fs::is_directory(fresh)) {
      RemoveAll(staging);
      throw std::runtime_error("The filter archive holds no folder \"filters\"");
    }
    const fs::path target = programDir_ / "Filters";
    fs::create_directories(target);
    // Only top-level files ending in exactly ".HRF" go; the new set is merged into the folder, so
    // its other files stay unless the archive holds the same name.
    for (const auto& entry : fs::directory_iterator(target))
      if (entry.is_regular_file() && entry.path().extension() == ".HRF") RemoveAll(entry.path());
    fs::copy(fresh, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    RemoveAll(staging);
  } catch (const std::exception& e) {
    RegisterEvent(e.what());  // the filters are fetched again at the next start
  }
}

void OnlineDownloads::GetArticFiles() {
  try {
    const std::string folder = Folder("artic");
    const std::optional<std::string> release = NewerRelease(folder, kArticVersionFile);
    if (!release) return;
    const fs::path staging = FetchAndUnpack(folder + "Artic.zip", "artic.zip");
    if (!fs::is_directory(staging / "Artic")) {
      RemoveAll(staging);
      throw std::runtime_error("The firmware archive holds no folder \"Artic\"");
    }
    ReplaceFolder(staging / "Artic", "Artic");
    // The "Artic" folder itself has moved out by now; this clears whatever else the archive held.
    RemoveAll(staging);
    // Written last: if a step above throws, the old record stays and the next start fetches again.
    WriteRelease(kArticVersionFile, *release);
  } catch (const std::exception& e) {
    RegisterEvent(e.what());  // tried again at the next start
  }
}

std::optional<std::string> OnlineDownloads::NewerHelpFiles(std::string_view helpFolder) {
  return NewerRelease(Folder(std::string(helpFolder) + "/NewHelpFiles"), kHelpVersionFile);
}

void OnlineDownloads::DownloadHelpFiles(std::string_view helpFolder, const std::optional<std::string>& release) {
  const fs::path staging = FetchAndUnpack(Folder(std::string(helpFolder) + "/NewHelpFiles") + "hlp.zip", "hlp.zip");
  // The staging folder itself becomes the manuals' folder, so the archive must hold its files at
  // the top level, and no staging is left to remove.
  ReplaceFolder(staging, kHelpFolderName);  // where the Help menu opens them
  if (release) WriteRelease(kHelpVersionFile, *release);
}

// With this on record, NewerHelpFiles returns nothing until the server has a higher release.
void OnlineDownloads::KeepHelpRelease(const std::string& release) { WriteRelease(kHelpVersionFile, release); }

}  // namespace velmora
