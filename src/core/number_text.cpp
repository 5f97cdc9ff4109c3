/*
 * Turns numbers into text and text back into numbers, treating the decimal separator apart from
 * the digits. FormatFixed produces text with a point; FloatToStrWidth pads that text and then lets
 * SetDecimalSeparator swap the separator according to the mode. FloatToStr and TryStrToFloat
 * instead take the separator from the FormatSettings passed in. No state is kept between calls.
 */
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velmora {

std::string FormatFixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 18);
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
  // The C library rounds exact halves to even; the original rounds them away from zero.
  const long double scaled = std::fabs(static_cast<long double>(value)) * std::pow(10.0L, decimals);
  // Only an exact half takes this path, and the 1e18 bound keeps the cast to uint64_t in range.
  // With 0.125 and 2 decimals, scaled is 12.5 and the digits become "13".
  if (scaled < 1e18L && scaled - std::floor(scaled) == 0.5L) {
    std::string digits = std::to_string(static_cast<uint64_t>(std::floor(scaled)) + 1);
    // Zeros in front leave one digit before the point: "13" with 2 decimals becomes "013", then
    // "0.13".
    if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
    return (value < 0 ? "-" : "") + digits;
  }
  // The largest double has 309 whole digits, so sign, point, 18 decimals and terminator still fit.
  std::array<char, 400> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  std::string text = buffer.data();
  // No "-0.00": a value that rounds to zero is written without a sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string FloatToStr(double value, const FormatSettings& fs) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
  std::array<char, 64> buffer{};
  // One digit before the point and 14 after give 15 significant digits, already rounded, with the
  // decimal exponent to place the separator.
  std::snprintf(buffer.data(), buffer.size(), "%.14e", value);
  std::string_view text = buffer.data();
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string result = negative ? "-" : "";
  if (exponent >= 15 || exponent < -5) {
    result += digits[0];
    if (digits.size() > 1) result += fs.decimalSeparator + digits.substr(1);
    result += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    result += "0";
    result += fs.decimalSeparator;
    result += std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    // The exponent plus one is the count of whole digits: 1234.5 has digits "12345" and exponent
    // 3, so four go before the separator, while 1200 has digits "12" and gets two zeros back.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      result += digits + std::string(whole - digits.size(), '0');
    } else {
      result += digits.substr(0, whole);
      result += fs.decimalSeparator;
      result += digits.substr(whole);
    }
  }
  return result;
}

std::optional<double> TryStrToFloat(std::string_view text, const FormatSettings& fs) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars accepts no leading plus, so one is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::string normal(text);
  for (char& c : normal) {
    // The separator is tested first, so a point passes when it is itself the separator; with a
    // comma set, "1,5" is read and "1.5" is refused.
    if (c == fs.decimalSeparator)
      c = '.';
    else if (c == '.')
      return std::nullopt;  // a point that is not the separator
  }
  if (normal.empty() || normal.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // Trailing characters such as in "12abc" and values out of range give no value.
  if (error != std::errc() || end != normal.data() + normal.size()) return std::nullopt;
  return value;
}

std::string DecimalsFormat(int decimals) {
  decimals = std::clamp(decimals, 0, 6);
  return decimals == 0 ? "0" : "0." + std::string(static_cast<size_t>(decimals), '0');
}

std::string IntToStrWidth(int width, int64_t value) {
  std::string text = std::to_string(value);
  if (text.size() < static_cast<size_t>(std::max(width, 0))) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string FloatToStrWidth(int width, int decimals, int mode, double value) {
  std::string text = FormatFixed(value, decimals);
  if (text.size() < static_cast<size_t>(std::max(width, 0))) text.insert(0, width - text.size(), ' ');
  // Swapping one character for another keeps the padded width.
  return SetDecimalSeparator(std::move(text), mode);
}

std::string SetDecimalSeparator(std::string text, int mode) {
  const char from = mode == 1 ? ',' : '.';
  const char to = mode == 1 ? '.' : ',';
  if (const size_t at = text.find(from); at != std::string::npos) text[at] = to;
  return text;
}

}  // namespace velmora
