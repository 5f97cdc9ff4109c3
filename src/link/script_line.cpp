/*
 * Breaks the text of a command script into lines, a line into a keyword and items, and items into
 * bytes or an integer. The items go with the script's parameters to ScriptByteList or
 * ScriptInteger, which resolve them through SubstituteItem and DecimalOf. Bad values are reported
 * as an empty result or 0, not by an exception of this code.
 */
#include "link/script_line.h"

#include <charconv>

namespace velmora {

namespace {

// Blanks and control characters go, as the editor's trim takes them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

std::optional<long long> DecimalOf(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  // from_chars takes no leading plus, which is why one is removed above. The end check refuses
  // trailing text such as 12x.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// The views point into the caller's text, which must outlive them. An empty line in the middle
// keeps its place in the list, while a line end at the very end of the text adds no further line.
std::vector<std::string_view> SplitScriptLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

ScriptLine ParseScriptLine(std::string_view line) {
  line = Trim(line);
  ScriptLine parsed;
  const std::size_t blank = line.find(' ');
  parsed.keyword = std::string(line.substr(0, blank));
  if (blank == std::string_view::npos) return parsed;
  std::string_view rest = line.substr(blank + 1);
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Empty items are kept, so "1,,2" gives three items.
    parsed.items.emplace_back(Trim(rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return parsed;
}

std::optional<std::string> SubstituteItem(std::string_view item, const std::vector<std::string>& parameters) {
  item = Trim(item);
  if (item.empty() || item.front() != '%') return std::string(item);
  const std::optional<long long> n = DecimalOf(item.substr(1));
  if (!n || *n < 0 || *n >= static_cast<long long>(parameters.size())) return std::nullopt;
  // The parameter is returned as it stands: a percent sign in it is not resolved again.
  return parameters[static_cast<std::size_t>(*n)];
}

std::vector<std::uint8_t> ScriptByteList(const std::vector<std::string>& items,
                                         const std::vector<std::string>& parameters) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& item : items) {
    const std::optional<std::string> text = SubstituteItem(item, parameters);
    const std::optional<long long> value = text ? DecimalOf(*text) : std::nullopt;
    // One bad item discards the bytes gathered so far, so a caller does not get part of a list.
    if (!value || *value < 0 || *value > 255) return {};
    bytes.push_back(static_cast<std::uint8_t>(*value));
  }
  return bytes;
}

long long ScriptInteger(const std::vector<std::string>& items, const std::vector<std::string>& parameters) {
  if (items.empty()) return 0;
  const std::optional<std::string> text = SubstituteItem(items.front(), parameters);
  return text ? DecimalOf(*text).value_or(0) : 0;
}

}  // namespace velmora
