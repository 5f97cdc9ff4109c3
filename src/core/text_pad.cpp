/*
 * Pads, filters and tests UTF-8 texts. The padding functions share filled, which measures in
 * characters; KeepLetters and IsPrintableText first convert to Windows-1252, where a character is
 * one byte, and then decide byte by byte.
 */
#include "core/text_pad.h"

#include <array>

#include "platform/text_codec.h"

namespace velmora {
namespace {

// Widths are counted in characters, not in UTF-8 bytes.
size_t characterCount(std::string_view text) {
  size_t count = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx), so "ö", stored as C3 B6, counts once.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::string filled(size_t width, std::string_view text, char fill, bool left) {
  const size_t length = characterCount(text);
  if (length >= width) return std::string(text);
  // The return above keeps this unsigned subtraction from wrapping. Width 5 and "42" need three
  // fill characters, so PadLeftZeros gives "00042".
  const std::string padding(width - length, fill);
  return left ? padding + std::string(text) : std::string(text) + padding;
}

}  // namespace

std::string Spaces(size_t count) { return std::string(count, ' '); }
std::string PadLeftZeros(size_t width, std::string_view text) { return filled(width, text, '0', true); }
std::string PadLeftSpaces(size_t width, std::string_view text) { return filled(width, text, ' ', true); }
std::string PadRightSpaces(size_t width, std::string_view text) { return filled(width, text, ' ', false); }

std::string KeepLetters(std::string_view text) {
  // The letter set in Windows-1252: þ æ ö Þ Æ Ö.
  constexpr std::string_view kExtraLetters = "\xFE\xE6\xF6\xDE\xC6\xD6";
  const std::string cp = platform::Utf8ToCp1252(text);
  std::string kept;
  for (char c : cp)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || kExtraLetters.find(c) != std::string_view::npos) kept += c;
  return platform::Cp1252ToUtf8(kept);
}

bool IsPrintableText(std::string_view text) {
  // The byte values to which Windows-1252 assigns no character.
  constexpr std::array<unsigned char, 5> kUndefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  for (char c : platform::Utf8ToCp1252(text)) {
    // A plain char may be negative from 0x80 up and would then count as below 0x20.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
    for (unsigned char u : kUndefined)
      if (b == u) return false;
  }
  return true;
}

}  // namespace velmora
