#include "platform/text_codec.h"
#include "platform/utf8_append.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velmora::platform {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined,
// which map to the C1 control of the same value as Windows does.
constexpr std::array<char32_t, 32> kHighTable = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t byteToCodePoint(uint8_t b) {
  if (b < 0x80 || b >= 0xA0) return b;
  const char32_t cp = kHighTable[b - 0x80];
  return cp ? cp : b;
}

int codePointToByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHighTable.size(); ++i)
    if (kHighTable[i] == cp || (kHighTable[i] == 0 && cp == 0x80 + i)) return static_cast<int>(0x80 + i);
  return -1;
}


// Decodes one UTF-8 sequence at pos; an invalid sequence yields U+FFFD and skips one byte.
char32_t nextCodePoint(std::string_view s, size_t& pos) {
  const auto b0 = static_cast<uint8_t>(s[pos]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || pos + static_cast<size_t>(len) > s.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int i = 1; i < len; ++i) {
    const auto b = static_cast<uint8_t>(s[pos + static_cast<size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += static_cast<size_t>(len);
  return cp;
}

// How many bytes from the start are ASCII, eight at a time.
size_t AsciiRun(std::string_view s) {
  size_t n = 0;
  for (uint64_t word = 0; n + 8 <= s.size(); n += 8) {
    std::memcpy(&word, s.data() + n, 8);
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (n < s.size() && static_cast<uint8_t>(s[n]) < 0x80) ++n;
  return n;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    // Plain ASCII, nearly all that the conversions write, is the same in both: copied in runs.
    const size_t run = AsciiRun(utf8.substr(pos));
    out.append(utf8.substr(pos, run));
    pos += run;
    if (pos == utf8.size()) break;
    const int b = codePointToByte(nextCodePoint(utf8, pos));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 8);
  for (char c : cp1252) AppendUtf8(out, byteToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string FromCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace velmora::platform
