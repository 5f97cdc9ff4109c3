#pragma once
#include <string>

namespace velmora {

// Appends the value with exactly `decimals` decimals (0..18), no thousands separator, and the
// given decimal separator; no allocation when `out` has room, for writers of many values.
// The decimal digits of the value (taken to 18 significant digits, as the original does) are
// rounded half away from zero; a value that rounds to zero is written without sign. Gives the
// same text as FormatFixed (core/number_text.h) with the separator put in.
void AppendFixed(std::string& out, double value, int decimals, char decimalSeparator = '.');

// The same text written at `out` for the common values (decimals 0..6, below 1e15, not within
// a hair of a rounding half); returns the end, or nullptr when only AppendFixed can decide.
// Writes at most kFixedFastMax characters.
constexpr int kFixedFastMax = 32;
char* FormatFixedFast(char* out, double value, int decimals, char decimalSeparator);

// Decimals of a series as data files use them: below 0 counts as 0, above 6 as 6.
int ClampDecimals(int decimals);

}  // namespace velmora
