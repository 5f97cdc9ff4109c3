#pragma once
// The number texts of the after-test reports: a value rounded to P significant
// digits, in fixed notation for moderate exponents and in scientific notation
// otherwise, with at least X exponent digits.
#include <string>

namespace velmora {

// 12.3456 with P 5 gives "12.346"; 0.00001234 with P 5 "1.234E-5"; 12 with P 1 and X 4 "1E0001".
// An X above 4 counts as 0.
std::string GeneralNumberText(double value, int precision, int exponentDigits, char decimalSeparator = '.');
// The general text with 15 digits and no minimum exponent width.
std::string PlainNumberText(double value, char decimalSeparator = '.');

}  // namespace velmora
