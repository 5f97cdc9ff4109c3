/*
 * Cuts a text into parts in one pass, collecting characters until a delimiter ends the part.
 */
#include "core/string_split.h"

namespace velmora {

std::vector<std::string> SplitByChar(std::string_view text, char delimiter) {
  std::vector<std::string> parts;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips only an LF directly after a CR; a lone LF stays in its part.
    if (delimiter == '\r' && text[i] == '\n' && i > 0 && text[i - 1] == '\r') continue;
    if (text[i] == delimiter) {
      parts.push_back(std::move(current));
      current.clear();
    } else {
      current += text[i];
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

}  // namespace velmora
