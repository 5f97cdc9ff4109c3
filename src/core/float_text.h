#pragma once
#include <string>
#include <string_view>

namespace velmora {

// Number texts in the original's own formats, independent of the C locale.
//
// The original rounds the decimal digits of a value (taken to 18 significant digits) half away
// from zero, so 0.0005 with three decimals gives "0.001" and -0.0005 gives "-0.001".

// Fixed point with exactly `decimals` decimals (0..18) and no thousands separator: the
// patterns "0", "0.0" ... "0.000000". A value that rounds to zero is written without sign.
std::string FormatFixed(double value, int decimals, char decimalSeparator = '.');
// The same, appended to `out` (no allocation when `out` has room): for writers of many values.
void AppendFixed(std::string& out, double value, int decimals, char decimalSeparator = '.');

// General format with at most `precision` significant digits (the original's FloatToStr uses
// 15): trailing zeros dropped, fixed notation while the decimal exponent lies in -4..precision-1,
// otherwise "1.5E-7" / "1E20" (exponent without leading zeros or "+").
std::string FormatGeneral(double value, int precision = 15, char decimalSeparator = '.');

// The pattern of a number of decimals: "0" for none, "0.0" ... "0.000000"; below 0 counts as
// 0, above 6 as 6.
std::string DecimalsFormat(int decimals);
int ClampDecimals(int decimals);

}  // namespace velmora
