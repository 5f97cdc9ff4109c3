/*
 * Keeps the numbered folder list of an INI file in step with the current user folder.
 * ReadUserPaths builds the list and selects the current folder in it, DeleteUserPath edits it in
 * memory, and WriteUserPaths stores it with a new count. The two vectors run in parallel, so an
 * entry is added to or removed from both together.
 */
#include "shell/user_paths.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace velmora {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string TrimmedPath(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

// Reading and writing share these two key builders; entry 3 is stored as "3 Path" and "3 DeSc".
std::string PathKey(int i) { return std::to_string(i) + " Path"; }
std::string DescriptionKey(int i) { return std::to_string(i) + " DeSc"; }

// "Number" is a 16-bit count; text that is no count, or out of range, reads as the default.
int EntryCount(const platform::IniFile& ini) {
  const int32_t n = ini.ReadInteger("Count", "Number", 1);
  return n >= 0 && n <= 0xFFFF ? n : 1;
}

void AddPath(UserPathList& list, std::string path, std::string description) {
  list.paths.push_back(std::move(path));
  list.descriptions.push_back(std::move(description));
}

}  // namespace

UserPathList ReadUserPaths(const platform::IniFile& ini, std::string& userDataPath, std::string& identity) {
  userDataPath = TrimmedPath(userDataPath);
  identity = TrimmedPath(identity);
  UserPathList list;
  const int count = EntryCount(ini);
  const std::string lastPath = TrimmedPath(ini.ReadString("Last", "LastPath", userDataPath));
  const std::string lastIdent = TrimmedPath(ini.ReadString("Last", "LastIdent", identity));
  bool currentFound = false, lastFound = false;
  for (int i = 1; i <= count; ++i) {
    const std::string path = TrimmedPath(ini.ReadString("UserPaths", PathKey(i), ""));
    const std::string description = TrimmedPath(ini.ReadString("UserPaths", DescriptionKey(i), ""));
    // Only the first match becomes the current entry; a repeated copy of a non-empty path stays in
    // the list as an ordinary one.
    if (path == userDataPath && !currentFound) {
      // Taken before the entry is added, so it is the new entry's position. Blank entries are
      // dropped, so it can be lower than i - 1.
      list.index = int(list.paths.size());
      currentFound = true;
      AddPath(list, userDataPath, identity);
    } else if (!path.empty()) {
      // The name uses the stored number, not the list position: with entry 2 blank, entry 3
      // becomes "Path-3".
      AddPath(list, path, description.empty() ? "Path-" + std::to_string(i) : description);
    }
    if (path == lastPath) lastFound = true;
  }
  if (!currentFound) {
    list.index = int(list.paths.size());
    AddPath(list, userDataPath, identity);
  }
  if (!lastFound) AddPath(list, lastPath, lastIdent);
  return list;
}

void WriteUserPaths(platform::IniFile& ini, const UserPathList& list, const std::string& userDataPath,
                    const std::string& identity) {
  // The shorter length bounds the loop, so lists of unequal length are not read past their end.
  const int count = int(std::min(list.paths.size(), list.descriptions.size()));
  ini.WriteInteger("Count", "Number", count);
  ini.WriteString("Last", "LastPath", userDataPath);
  ini.WriteString("Last", "LastIdent", identity);
  // Keys left from a longer list are not deleted here; the count written above keeps ReadUserPaths
  // from reaching them.
  for (int i = 1; i <= count; ++i) {
    ini.WriteString("UserPaths", PathKey(i), list.paths[std::size_t(i - 1)]);
    ini.WriteString("UserPaths", DescriptionKey(i), list.descriptions[std::size_t(i - 1)]);
  }
}

void DeleteUserPath(UserPathList& list) {
  if (list.paths.size() < 2 || list.index < 0 || list.index >= int(list.paths.size())) return;
  list.paths.erase(list.paths.begin() + list.index);
  list.descriptions.erase(list.descriptions.begin() + list.index);
  // Deleting entry 3 selects entry 2; deleting entry 0 selects the new first one.
  list.index = std::max(0, list.index - 1);
}

}  // namespace velmora
