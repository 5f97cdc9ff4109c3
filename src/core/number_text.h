#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/format_settings.h"

namespace velmora {

// The value with a fixed number of decimals and a point; halves round away from zero, as the
// original's number writer does.
std::string FormatFixed(double value, int decimals);

// The shortest text of up to 15 significant digits with the settings' decimal separator;
// exponent form ("1E20", "1,5E-6") from 1E15 up and below 0.00001.
std::string FloatToStr(double value, const FormatSettings& fs);

// Reads a number written with the settings' decimal separator (blanks around it allowed).
std::optional<double> TryStrToFloat(std::string_view text, const FormatSettings& fs);

// The pattern for a number of decimals: "0", "0.0" .. "0.000000"; below 0 counts as 0, above 6 as 6.
std::string DecimalsFormat(int decimals);

// The decimal value right-aligned in `width` characters (wider values take the room they need).
std::string IntToStrWidth(int width, int64_t value);

// The value with `decimals` decimals right-aligned in `width` characters, then the separator
// set by SetDecimalSeparator for `mode`.
std::string FloatToStrWidth(int width, int decimals, int mode, double value);

// Mode 1 replaces the first "," by "."; any other mode replaces the first "." by ",".
// The reports pass the data-file decimal-point choice as the mode (1 keeps the point).
std::string SetDecimalSeparator(std::string text, int mode);

}  // namespace velmora
