#include "conversion/value_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velmora {
namespace {

constexpr int kSignificantDigits = 18;

// The value as 18 significant decimal digits and the power of ten of the first one.
void DecimalDigits(long double magnitude, char (&digits)[kSignificantDigits], int& exponent) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  int n = 0;
  const char* p = buffer;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  }
  exponent = std::atoi(p + 1);
}

}  // namespace

void AppendFloatFixed(std::string& out, int decimals, char separator, long double value) {
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return;
  }
  if (decimals < 0) decimals = 0;
  char digits[kSignificantDigits] = {};
  int exponent = 0;
  if (value != 0.0L) DecimalDigits(std::fabs(value), digits, exponent);
  else std::fill(std::begin(digits), std::end(digits), '0');

  // Digit i stands for 10^(exponent − i); keep those down to 10^−decimals.
  int kept = exponent + 1 + decimals;
  std::string number;  // kept digits, most significant first
  if (value != 0.0L && kept >= 0) {
    const int fromDigits = std::min(kept, kSignificantDigits);
    number.assign(digits, digits + fromDigits);
    number.append(static_cast<size_t>(kept - fromDigits), '0');
    if (kept < kSignificantDigits && digits[kept] >= '5') {
      int i = kept - 1;
      for (; i >= 0 && number[static_cast<size_t>(i)] == '9'; --i) number[static_cast<size_t>(i)] = '0';
      if (i >= 0) ++number[static_cast<size_t>(i)];
      else number.insert(number.begin(), '1');
    }
  }
  if (static_cast<int>(number.size()) < decimals + 1)
    number.insert(0, static_cast<size_t>(decimals + 1) - number.size(), '0');
  const bool allZero = number.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !allZero) out += '-';
  const size_t integerDigits = number.size() - static_cast<size_t>(decimals);
  out.append(number, 0, integerDigits);
  if (decimals > 0) {
    out += separator;
    out.append(number, integerDigits, std::string::npos);
  }
}

std::string ExtendedToStrWidth(int width, int decimals, uint8_t decimalMode, long double value) {
  std::string text;
  AppendFloatFixed(text, decimals, decimalMode == 1 ? '.' : ',', value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

namespace {
std::string Fixed(const ValueFormats& f, int decimals, long double v) {
  return ExtendedToStrWidth(0, decimals, f.gDatDecimalPoint, v);
}
}  // namespace

std::string ValueFormats::FormatTemperature(long double v) const { return Fixed(*this, settings.gUnitsT.FDecimals, v); }
std::string ValueFormats::FormatInnerTemperature(long double v) const { return Fixed(*this, settings.gUnitsTi.FDecimals, v); }
std::string ValueFormats::FormatPressure(long double v) const { return Fixed(*this, settings.gUnitsP.FDecimals, v); }
std::string ValueFormats::FormatSalinity(long double v) const { return Fixed(*this, settings.gUnitsS.FSalDecimals, v); }
std::string ValueFormats::FormatConductivity(long double v) const { return Fixed(*this, settings.gUnitsS.FConDecimals, v); }
std::string ValueFormats::FormatLight(long double v) const { return Fixed(*this, settings.gUnitsL.FDecimals, v); }

}  // namespace velmora
