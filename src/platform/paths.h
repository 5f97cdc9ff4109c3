#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::platform {

// Where the program keeps its folders and files in place of the program folder:
// $VELMORA_HOME when set, else $XDG_DATA_HOME/Velmora, else ~/.local/share/Velmora.
// Nothing depends on the current folder.
std::filesystem::path DataRoot();

// The base of per-user settings: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path ConfigRoot();

// Full path of the running executable.
std::filesystem::path ExecutablePath();

// The path with the platform's separator appended unless it is empty or already ends with one.
std::string AppendPathSeparator(std::string_view path);

// An empty path stays empty; with endWithSeparator a separator is appended when missing,
// without it one trailing separator is removed.
std::string FormatPath(std::string_view path, bool endWithSeparator);

}  // namespace velmora::platform
