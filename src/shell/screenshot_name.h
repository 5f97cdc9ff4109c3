#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kScreenshotFolder = "Screenshots";

// The file a typed screenshot name is saved as: its extension replaced by ".JPG" (or ".JPG"
// added). Empty for an empty answer (nothing is saved). A name that names a folder or climbs
// out of the Screenshots folder throws std::invalid_argument with the message for the user.
std::optional<std::string> ScreenshotFileName(std::string_view answer);

}  // namespace velmora
