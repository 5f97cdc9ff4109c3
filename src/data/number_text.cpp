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

std::optional<double> TryParsePlainNumber(std::string_view text, char decimalSeparator) {
  // A separator that is a digit, a sign or a character with a meaning of its own in a value
  // field (quotes, the null text) is left to the general readers.
  if ((decimalSeparator >= '0' && decimalSeparator <= '9') || decimalSeparator == '-' || decimalSeparator == '+' ||
      decimalSeparator == '"' || decimalSeparator == '_')
    return std::nullopt;
  // Up to 18 digits fit an unsigned 64-bit mantissa without overflow.
  constexpr size_t kMaxDigits = 18;
  // A mantissa up to 2^53 and a power of ten up to 10^22 are exact doubles, so one division
  // rounds exactly as a full decimal reader does.
  constexpr uint64_t kExactMantissa = uint64_t{1} << 53;
  static constexpr double kPow10[kMaxDigits + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p == end) return std::nullopt;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint64_t mantissa = 0;
  const char* const whole = p;
  while (p < end && static_cast<unsigned>(*p - '0') < 10) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  const size_t wholeDigits = static_cast<size_t>(p - whole);
  if (wholeDigits == 0 || wholeDigits > kMaxDigits) return std::nullopt;
  if (p == end) {
    const auto value = static_cast<int64_t>(mantissa);
    return static_cast<double>(negative ? -value : value);
  }
  if (*p++ != decimalSeparator) return std::nullopt;
  const char* const fraction = p;
  while (p < end && static_cast<unsigned>(*p - '0') < 10) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  const size_t fractionDigits = static_cast<size_t>(p - fraction);
  if (p != end || fractionDigits == 0 || wholeDigits + fractionDigits > kMaxDigits || mantissa > kExactMantissa)
    return std::nullopt;
  const double value = static_cast<double>(mantissa) / kPow10[fractionDigits];
  return negative ? -value : value;
}

}  // namespace velmora
