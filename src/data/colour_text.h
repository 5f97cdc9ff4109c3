#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A colour as data files, templates and charts keep it: red in the low byte, then green, then
// blue.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080, clNavy = 0x800000,
                 clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                 clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF, clSkyBlue = 0xF0CAA6;

// The colour's standard name ("clRed") when it has one, otherwise "$" and eight hexadecimal
// digits ("$00404080").
std::string ColorToString(TColor color);
// A standard name (any letter case) or a number ("$00404080", "255"); nullopt otherwise.
std::optional<TColor> TryStringToColor(std::string_view text);
// As above; a text that is neither raises ConvertError.
TColor StringToColor(std::string_view text);

}  // namespace velmora
