#include "data/number_text.h"

#include <charconv>
#include <string>

#include "data/data_errors.h"

namespace velmora {

std::optional<int64_t> TryParseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  size_t i = 0;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;
  uint64_t value = 0;
  auto res = std::from_chars(text.data() + i, text.data() + text.size(), value, base);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  if (base == 10) {
    if (value > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return std::nullopt;
    return negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
  }
  // Hexadecimal texts are bit patterns.
  const auto bits = static_cast<int64_t>(value);
  return negative ? -bits : bits;
}

int64_t ParseInteger(std::string_view text) {
  if (auto n = TryParseInteger(text)) return *n;
  throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

bool ParseBoolean(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "true") return true;
  if (lower == "false") return false;
  if (auto n = TryParseInteger(text)) return *n != 0;
  if (auto d = TryParseDecimal(text, '.')) return *d != 0.0;
  throw ConvertError("'" + std::string(text) + "' is not a valid boolean value");
}

std::optional<double> TryParseDecimal(std::string_view text, char decimalSeparator) {
  if (text.empty()) return std::nullopt;
  // from_chars wants "." as the decimal point; copy only when the separator differs.
  char buf[64];
  if (text.size() >= sizeof buf) return std::nullopt;
  size_t n = 0;
  size_t start = text[0] == '+' ? 1 : 0;
  bool sawDigit = false;
  for (size_t i = start; i < text.size(); ++i) {
    char c = text[i];
    if (c == decimalSeparator) {
      c = '.';
    } else if (c == '.') {
      return std::nullopt;  // a point that is not the separator
    } else if (c >= '0' && c <= '9') {
      sawDigit = true;
    } else if (!(c == 'e' || c == 'E' || c == '-' || c == '+')) {
      return std::nullopt;
    }
    buf[n++] = c;
  }
  if (!sawDigit) return std::nullopt;
  double value = 0;
  auto res = std::from_chars(buf, buf + n, value);
  if (res.ec != std::errc() || res.ptr != buf + n) return std::nullopt;
  return value;
}

}  // namespace velmora
