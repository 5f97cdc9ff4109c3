#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Integer and Boolean fields of data files as the original reads them: decimal with an optional
// sign, or "$" followed by hexadecimal digits; blanks around the text are not accepted.
std::optional<int64_t> TryParseInteger(std::string_view text);
// As above; a text that is not an integer raises ConvertError ("'x' is not a valid integer value").
int64_t ParseInteger(std::string_view text);
// "True"/"False" in any letter case, or a number (0 is False, any other True); else ConvertError.
bool ParseBoolean(std::string_view text);
// A decimal number with the given decimal separator and an optional exponent ("1,5E-3");
// nullopt when the text is not one.
std::optional<double> TryParseDecimal(std::string_view text, char decimalSeparator);
// The common case of a value field, read without a copy: an optional sign, digits and at most
// one decimal separator between digits ("-12.345", "17"). The result is exactly what
// TryParseDecimal (text with the separator) or TryParseInteger (text without) give for it;
// nullopt for any other text, which the caller then hands to those.
std::optional<double> TryParsePlainNumber(std::string_view text, char decimalSeparator);

}  // namespace velmora
