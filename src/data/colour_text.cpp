/*
 * Turns colours into text and back through one table of names, searched by value for writing and
 * by name for reading. Colours without a name are written in hexadecimal, and texts that are no
 * name are tried as numbers.
 */
#include "data/colour_text.h"

#include <array>
#include <cstdio>

#include "data/data_errors.h"
#include "data/number_text.h"

namespace velmora {
namespace {

struct NamedColor {
  std::string_view name;
  TColor color;
};

// The chart kit's colour table in its own order: a value with two names is written with the
// first.
constexpr std::array<NamedColor, 24> kColorNames = {{
    {"clBlack", clBlack},   {"clMaroon", clMaroon},   {"clGreen", clGreen},       {"clOlive", clOlive},
    {"clNavy", clNavy},     {"clPurple", clPurple},   {"clTeal", clTeal},         {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed},         {"clLime", clLime},         {"clYellow", clYellow},
    {"clBlue", clBlue},     {"clFuchsia", clFuchsia}, {"clAqua", clAqua},         {"clLtGray", clSilver},
    {"clDkGray", clGray},   {"clWhite", clWhite},     {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", clSkyBlue},
    {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0},  {"clNone", 0x1FFFFFFF},     {"clDefault", 0x20000000},
}};

// Folds only A to Z, so the result does not depend on the locale.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string ColorToString(TColor color) {
  // The first match wins: 0xC0C0C0 is written as clSilver, though clLtGray reads to the same
  // value.
  for (const auto& entry : kColorNames)
    if (entry.color == color) return std::string(entry.name);
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", color);
  return buf;
}

std::optional<TColor> TryStringToColor(std::string_view text) {
  for (const auto& entry : kColorNames)
    if (EqualNoCase(entry.name, text)) return entry.color;
  if (auto n = TryParseInteger(text)) {
    // Negative numbers keep their 32-bit pattern, so -1 becomes 0xFFFFFFFF; numbers that do not
    // fit in 32 bits are refused rather than cut off.
    if (*n >= INT32_MIN && *n <= UINT32_MAX) return static_cast<TColor>(*n);
  }
  return std::nullopt;
}

TColor StringToColor(std::string_view text) {
  if (auto c = TryStringToColor(text)) return *c;
  throw ConvertError("'" + std::string(text) + "' is not a valid colour");
}

}  // namespace velmora
