#pragma once
// The file sets kept current from the update server: the help manuals ("Hlp"), the heart-rate
// filter files ("Filters") and the satellite tag's radio firmware ("Artic"). Each set is one
// zip archive; manuals and firmware have a small version file so they are fetched only when
// the server holds a newer set. A set is replaced only after its archive arrived whole and
// unpacked cleanly, and its local version file is written only then.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/application_type.h"

namespace velmora {

// Whether the server's release (three integers separated by dots) is newer than the local one,
// compared as numbers from the major part down. A release of another shape is never newer.
bool ReleaseNewer(std::string_view server, std::string_view local);

// The edition's sets on the server.
struct OnlineSets {
  bool filters = false;
  bool artic = false;
  std::string helpFolder;  // the edition's folder name below /updates/, empty without manuals
};
OnlineSets OnlineSetsOf(TApplicationType edition);

class OnlineDownloads {
 public:
  // Fetches `url` into `file`; the file exists afterwards only when the answer arrived whole.
  using GetFile = std::function<void(const std::string& url, const std::filesystem::path& file)>;

  OnlineDownloads(std::filesystem::path programDir, std::string_view server, GetFile getFile);

  // The filter files, at every start: the old *.HRF go only when the new ones arrived.
  void GetFilters();
  // The radio firmware when the server's set is newer.
  void GetArticFiles();
  // The server's release of the manuals when it is newer than the local one, else nothing.
  std::optional<std::string> NewerHelpFiles(std::string_view helpFolder);
  // Replaces the manuals; with `release` the local version file records it afterwards.
  void DownloadHelpFiles(std::string_view helpFolder, const std::optional<std::string>& release);
  // Records the manuals' release without downloading (the user declined them).
  void KeepHelpRelease(const std::string& release);

  static constexpr std::string_view kHelpVersionFile = "LastHelpFileUpdate.txt";
  static constexpr std::string_view kArticVersionFile = "articUpdate.txt";

 private:
  std::string Folder(std::string_view name) const;
  std::optional<std::string> NewerRelease(const std::string& folderUrl, std::string_view versionFile);
  void WriteRelease(std::string_view versionFile, const std::string& release);
  // Fetches the archive and unpacks it into a fresh staging folder, which it returns.
  std::filesystem::path FetchAndUnpack(const std::string& url, std::string_view archiveName);
  // Puts `fresh` in the place of the folder `name` of the program folder.
  void ReplaceFolder(const std::filesystem::path& fresh, std::string_view name);

  std::filesystem::path programDir_;
  std::string server_;
  GetFile getFile_;
};

}  // namespace velmora
