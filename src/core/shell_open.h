#pragma once
#include <filesystem>
#include <string>

namespace velmora {

// Opens a file with the program the desktop associates with it (xdg-open, started without a
// shell, the name passed as one argument). When that fails, a plain message box says why, and
// the file's folder is opened instead when the file or its folder exists.
void ShellOpenFile(const std::filesystem::path& file, const std::string& opener = "xdg-open");

}  // namespace velmora
