#pragma once
// The text side of command scripts: lines, keywords, items and parameter references.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The lines of a script: a CR, an LF or a CR LF ends a line; numbering follows the editor's.
std::vector<std::string_view> SplitScriptLines(std::string_view text);

// One trimmed line: the keyword before the first blank, the rest split at commas into trimmed items.
struct ScriptLine {
  std::string keyword;
  std::vector<std::string> items;
};
ScriptLine ParseScriptLine(std::string_view line);

// An item with "%n" replaced by parameter n; nothing when n is not a parameter there is.
std::optional<std::string> SubstituteItem(std::string_view item, const std::vector<std::string>& parameters);

// A whole byte list, each item 0..255 after substitution; empty when any item is not.
std::vector<std::uint8_t> ScriptByteList(const std::vector<std::string>& items,
                                         const std::vector<std::string>& parameters);

// The first item as an integer after substitution; 0 when it is missing or not an integer.
long long ScriptInteger(const std::vector<std::string>& items, const std::vector<std::string>& parameters);

}  // namespace velmora
