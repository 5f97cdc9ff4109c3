/*
 * Turns a typed name into a .JPG file name, refusing separators instead of stripping them.
 */
#include "shell/screenshot_name.h"

#include <stdexcept>

namespace velmora {

std::optional<std::string> ScreenshotFileName(std::string_view answer) {
  if (answer.empty()) return std::nullopt;
  std::string name(answer);
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == ".." ||
      name.find('\0') != std::string::npos)
    throw std::invalid_argument("\"" + name + "\" is not a file name: a screenshot is saved in the folder Screenshots");
  // Only the last extension is replaced: "dive.2.png" becomes "dive.2.JPG".
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".JPG";
}

}  // namespace velmora
