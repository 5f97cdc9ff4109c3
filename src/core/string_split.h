#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Splits at every delimiter. Empty parts inside and at the start remain; a delimiter at the end
// adds no empty part; an empty text gives no parts. Split at CR, a CR LF pair counts as one.
std::vector<std::string> SplitByChar(std::string_view text, char delimiter);

}  // namespace velmora
