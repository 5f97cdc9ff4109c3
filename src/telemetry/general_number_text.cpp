/*
 * Formats a double by letting snprintf round it to scientific form, then rebuilding the text from
 * its bare digits and exponent. The notation is thus chosen after rounding; PlainNumberText takes
 * the same path with 15 digits.
 */
#include "telemetry/general_number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

constexpr int kPlainPrecision = 15;
constexpr int kMaxExponentDigits = 4;

}  // namespace

std::string GeneralNumberText(double value, int precision, int exponentDigits, char sep) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  // A precision of 0 would pass -1 to %.*e, which means the default of six decimals.
  if (precision < 1) precision = 1;
  if (exponentDigits > kMaxExponentDigits || exponentDigits < 0) exponentDigits = 0;
  const std::string sign = value < 0 ? "-" : "";
  // d.ddd…e±x: the value rounded to `precision` significant digits.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
  const std::string text = buffer;
  const std::size_t ePos = text.find('e');
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int e = std::atoi(text.c_str() + ePos + 1) + 1;  // value = 0.d1d2… × 10^e
  const int n = int(digits.size());

  std::string out = sign;
  // For 0.05 the digits are "5" and e is -1, giving "0.05"; 1200 at precision 5 has "12" and e =
  // 4, so two zeros are added. 9.96 at precision 2 rounds to "1.0e+01" and prints as 10.
  if (e >= -3 && e <= precision) {
    if (e <= 0) {
      out += "0";
      out += sep;
      out.append(std::size_t(-e), '0');
      out += digits;
    } else {
      out += digits.substr(0, std::size_t(std::min(n, e)));
      if (n < e) out.append(std::size_t(e - n), '0');
      if (n > e) {
        out += sep;
        out += digits.substr(std::size_t(e));
      }
    }
    return out;
  }
  out += digits[0];
  if (n > 1) {
    out += sep;
    out += digits.substr(1);
  }
  out += 'E';
  const int exponent = e - 1;
  if (exponent < 0) out += '-';
  std::string x = std::to_string(std::abs(exponent));
  // Pads a short exponent: 1 with four digits becomes 0001.
  if (int(x.size()) < exponentDigits) x.insert(0, std::size_t(exponentDigits) - x.size(), '0');
  return out + x;
}

std::string PlainNumberText(double value, char sep) { return GeneralNumberText(value, kPlainPrecision, 0, sep); }

}  // namespace velmora
