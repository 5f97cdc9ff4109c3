#pragma once
// UserPath.INI: the user's list of data folders, each with a description, kept
// next to the program. The "Path Definition" dialog shows the list and chooses
// the folder that takes the place of the type folder.
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

namespace platform {
class IniFile;
}

inline constexpr std::string_view kUserPathFileName = "UserPath.INI";

// The two lists of the dialog: folder i is described by description i.
struct UserPathList {
  std::vector<std::string> paths;
  std::vector<std::string> descriptions;
  int index = 0;  // the entry of the current user folder
};

// Reads the stored entries around the current user folder and its description
// (both trimmed in place): the current folder shows its current description, an
// entry without description is named "Path-" and its number, and the current
// folder and the folder current at the last write are added when not stored.
UserPathList ReadUserPaths(const platform::IniFile& ini, std::string& userDataPath, std::string& identity);

// Stores the lists with the current folder as the last one.
void WriteUserPaths(platform::IniFile& ini, const UserPathList& list, const std::string& userDataPath,
                    const std::string& identity);

// Deletes the selected entry, never the last one left; the entry before it becomes selected.
void DeleteUserPath(UserPathList& list);

}  // namespace velmora
