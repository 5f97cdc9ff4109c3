/*
 * Converts text between UTF-16 bytes of either byte order and UTF-8. Both directions walk the
 * input once: Utf16ToUtf8 joins surrogate pairs into one code point, and Utf8ToUtf16 decodes one
 * sequence at a time and splits code points from 0x10000 up into pairs again. Byte order matters
 * only in unitAt and appendUnit.
 */
#include "platform/utf16_text.h"
#include "platform/utf8_append.h"

#include <cstdint>
#include <utility>

namespace velmora::platform {
namespace {

// The caller must make sure that byte i + 1 exists.
char16_t unitAt(std::string_view bytes, size_t i, Utf16Order order) {
  const auto b0 = static_cast<uint8_t>(bytes[i]), b1 = static_cast<uint8_t>(bytes[i + 1]);
  return order == Utf16Order::LittleEndian ? char16_t(b0 | (b1 << 8)) : char16_t((b0 << 8) | b1);
}

void appendUnit(std::string& out, char16_t unit, Utf16Order order) {
  const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
  if (order == Utf16Order::LittleEndian) {
    out += low;
    out += high;
  } else {
    out += high;
    out += low;
  }
}


bool isHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point of the sequence at `i` and its length; length 0 for a byte that starts none.
std::pair<char32_t, size_t> decodeUtf8(std::string_view s, size_t i) {
  const auto b = static_cast<uint8_t>(s[i]);
  if (b < 0x80) return {b, 1};
  size_t length = 0;
  char32_t cp = 0, least = 0;
  if ((b & 0xE0) == 0xC0) length = 2, cp = b & 0x1F, least = 0x80;
  else if ((b & 0xF0) == 0xE0) length = 3, cp = b & 0x0F, least = 0x800;
  else if ((b & 0xF8) == 0xF0) length = 4, cp = b & 0x07, least = 0x10000;
  else return {0, 0};
  if (i + length > s.size()) return {0, 0};
  for (size_t k = 1; k < length; ++k) {
    const auto c = static_cast<uint8_t>(s[i + k]);
    if ((c & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (c & 0x3F);
  }
  // `least` refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogate values pass, which
  // lets a lone surrogate survive the round trip.
  if (cp < least || cp > 0x10FFFF) return {0, 0};
  return {cp, length};
}

}  // namespace

std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order) {
  std::string out;
  out.reserve(bytes.size());
  const size_t units = bytes.size() / 2;
  for (size_t u = 0; u < units; ++u) {
    const char32_t unit = unitAt(bytes, 2 * u, order);
    if (isHigh(unit) && u + 1 < units) {
      const char32_t next = unitAt(bytes, 2 * (u + 1), order);
      if (isLow(next)) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++u;
        continue;
      }
    }
    AppendUtf8(out, unit);
  }
  return out;
}

std::string Utf8ToUtf16(std::string_view utf8, Utf16Order order) {
  std::string out;
  out.reserve(utf8.size() * 2);
  for (size_t i = 0; i < utf8.size();) {
    const auto [cp, length] = decodeUtf8(utf8, i);
    if (length == 0) {
      appendUnit(out, u'\uFFFD', order);
      // Only one byte is skipped, so a valid sequence starting at the next byte is still found.
      ++i;
      continue;
    }
    i += length;
    if (cp >= 0x10000) {
      // The reverse split: 0x1F600 less 0x10000 is 0xF600, giving D83D and DE00.
      appendUnit(out, char16_t(0xD800 + ((cp - 0x10000) >> 10)), order);
      appendUnit(out, char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)), order);
    } else {
      appendUnit(out, char16_t(cp), order);
    }
  }
  return out;
}

}  // namespace velmora::platform
