/*
 * Turns the radio chip's memory files and release notes into one image: a header of part sizes,
 * the padded program, the checksum and the version. Hexadecimal text becomes bytes line by line,
 * the notes are searched for the version and the checksum block, and BuildArticProgramImage joins
 * the results. The three loaders share these steps and differ in strictness: one tolerates missing
 * or damaged memory files, one demands whole memory files but no checksum block, and one demands
 * both.
 */
#include "devices/sat_tag_firmware.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace velmora {

namespace {

constexpr std::size_t kLinePrefix = 8;
// With the heading at index i the last value stands at i + 5, so the loops run only while i + 5 is
// a valid index.
constexpr std::size_t kNotesTail = 5;  // the heading and the two lines after it, and three values
constexpr std::uint32_t kMax24 = 0xFFFFFF;
// Each part's size is stored in two header bytes, and 65,535 is the largest number they hold.
constexpr std::size_t kMaxPart = 65535;
constexpr std::string_view kCrcHeading = "CRC checksum values:";

int FirmwareHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::vector<std::string> TextLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("Cannot open file \"" + file.string() + "\"");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // A file with CR LF line ends may keep its CR here; left in place, it would make the
    // comparison with the checksum heading fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The bytes of one memory-file line; `strict` refuses a pair that is not hexadecimal.
void LineBytes(std::string_view line, std::vector<std::uint8_t>& out, bool strict, const std::filesystem::path& file,
               std::size_t lineNumber) {
  // A line of 14 characters gives pairs at 8, 10 and 12, so three bytes; a line of 9 characters or
  // fewer gives none. Testing i + 1 against the size avoids a subtraction that would wrap on an
  // empty line.
  for (std::size_t i = kLinePrefix; i + 1 < line.size(); i += 2) {
    const int hi = FirmwareHexDigit(line[i]), lo = FirmwareHexDigit(line[i + 1]);
    if (hi < 0 || lo < 0) {
      if (strict)
        throw std::runtime_error("The radio program file " + file.string() + " holds \"" +
                                 std::string(line.substr(i, 2)) + "\" in line " + std::to_string(lineNumber) +
                                 ", which is not a hexadecimal byte");
      // The 0 holds the place of the unreadable pair, so the bytes after it keep their offsets.
      out.push_back(0);
      continue;
    }
    out.push_back(std::uint8_t(hi << 4 | lo));
  }
}

std::vector<std::uint8_t> ReadMemoryFile(const std::filesystem::path& file, bool strict) {
  std::vector<std::uint8_t> bytes;
  std::ifstream in(file);
  if (!in) {
    if (strict) throw std::runtime_error("The radio program file " + file.string() + " is missing");
    return bytes;
  }
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LineBytes(line, bytes, strict, file, ++n);
  }
  if (strict && bytes.empty()) throw std::runtime_error("The radio program file " + file.string() + " holds no bytes");
  if (strict && bytes.size() > kMaxPart)
    throw std::runtime_error("The radio program file " + file.string() + " holds more than 65,535 bytes");
  return bytes;
}

// An integer as the release notes write it: decimal, or hexadecimal after "$" or "0x".
long long NotesInteger(const std::string& text) {
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) negative = t[0] == '-', t.remove_prefix(1);
  // A bare "0x" stays decimal, since the prefix needs a character after it, and then fails on the
  // "x"; a bare "$" leaves nothing and is refused as empty.
  int base = 10;
  if (!t.empty() && t[0] == '$')
    base = 16, t.remove_prefix(1);
  else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
    base = 16, t.remove_prefix(2);
  if (t.empty()) throw std::invalid_argument("'" + text + "' is not a valid integer value");
  long long v = 0;
  for (char c : t) {
    // The digit must fit the base, so "1A" without a prefix is refused. The limit is tested before
    // the multiplication, which keeps v far below overflow but lets results somewhat wider than 32
    // bits through; callers must check the range they need.
    const int d = FirmwareHexDigit(c);
    if (d < 0 || d >= base || v > 0xFFFFFFFFLL)
      throw std::invalid_argument("'" + text + "' is not a valid integer value");
    v = v * base + d;
  }
  return negative ? -v : v;
}

std::string LastWord(const std::string& line) {
  std::string last, word;
  // The added blank closes the last word. A line that already ends in a blank therefore gives an
  // empty string, which NotesInteger refuses.
  for (char c : line + ' ') {
    if (c == ' ') {
      last = word;  // as split at every blank: the part after the last blank, maybe empty
      word.clear();
    } else {
      word += c;
    }
  }
  return last;
}

// Low byte first: 300 gives 2C 01. Higher bits are dropped, so the strict loaders refuse larger
// parts beforehand.
void PutLe16(std::vector<std::uint8_t>& out, std::size_t v) {
  out.push_back(std::uint8_t(v & 0xFF));
  out.push_back(std::uint8_t(v >> 8 & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> ReadArticFile(const std::filesystem::path& file) { return ReadMemoryFile(file, false); }

bool ReadArticReleaseNotes(const std::filesystem::path& file, std::vector<std::uint8_t>& crc,
                           std::uint8_t& majorVersion, std::uint8_t& minorVersion) {
  const std::vector<std::string> lines = TextLines(file);
  majorVersion = minorVersion = 255;
  if (!lines.empty()) {
    const std::string& first = lines[0];
    const std::size_t at = first.find("_0v");
    const std::size_t end = first.rfind('_');
    // Without a later underscore, rfind lands on the one of "_0v" itself; this test rejects that
    // case and an empty number, and keeps the length passed to substr from wrapping.
    if (at != std::string::npos && end != std::string::npos && end > at + 3) {
      // "_0v0107_" gives 107, so major 1 and minor 7. An unreadable version is not fatal: both
      // stay at 255 and the search for the checksum goes on.
      try {
        const long long n = NotesInteger(first.substr(at + 3, end - at - 3));
        if (n >= 0) majorVersion = std::uint8_t(n / 100), minorVersion = std::uint8_t(n % 100);
      } catch (const std::invalid_argument&) {}
    }
  }
  for (std::size_t i = 0; i + kNotesTail < lines.size(); ++i) {
    if (lines[i] != kCrcHeading) continue;
    // Collected aside, so that a bad number, which throws, leaves the caller's crc as it was.
    std::vector<std::uint8_t> values;
    for (std::size_t k = 3; k <= 5; ++k) {
      const auto v = std::uint32_t(NotesInteger(LastWord(lines[i + k])));
      // Keeps the low 24 bits: $123456 gives 12 34 56. Wider values are cut here without notice,
      // which is why the validated loader checks them itself.
      values.insert(values.end(), {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
    }
    crc = std::move(values);
    return true;
  }
  return false;
}

ArticProgramImage BuildArticProgramImage(const std::vector<std::uint8_t>& pmem, const std::vector<std::uint8_t>& xmem,
                                         const std::vector<std::uint8_t>& ymem, std::vector<std::uint8_t> crc,
                                         std::uint8_t majorVersion, std::uint8_t minorVersion) {
  ArticProgramImage image;
  // The sizes are those before padding, in the same order as the parts are joined below; the
  // header could not locate the parts otherwise.
  for (const auto* part : {&pmem, &xmem, &ymem}) PutLe16(image.header, part->size());
  for (const auto* part : {&pmem, &xmem, &ymem}) image.program.insert(image.program.end(), part->begin(), part->end());
  // Rounds up to whole blocks, as the upload accepts nothing else: 600 bytes become 768, 512 stay
  // 512 and none stay none.
  image.program.resize((image.program.size() + kArticBlockBytes - 1) / kArticBlockBytes * kArticBlockBytes, 0);
  image.crc = std::move(crc);
  image.majorVersion = majorVersion;
  image.minorVersion = minorVersion;
  return image;
}

ArticProgramImage LoadArticProgramImage(const std::filesystem::path& dir) {
  std::vector<std::uint8_t> crc;
  std::uint8_t major = 255, minor = 255;
  ReadArticReleaseNotes(ArticFiles::Notes(dir), crc, major, minor);
  return BuildArticProgramImage(ReadArticFile(ArticFiles::Pmem(dir)), ReadArticFile(ArticFiles::Xmem(dir)),
                                ReadArticFile(ArticFiles::Ymem(dir)), std::move(crc), major, minor);
}

ArticProgramImage LoadArticStartImage(const std::filesystem::path& dir) {
  auto pmem = ReadMemoryFile(ArticFiles::Pmem(dir), true);
  auto xmem = ReadMemoryFile(ArticFiles::Xmem(dir), true);
  auto ymem = ReadMemoryFile(ArticFiles::Ymem(dir), true);
  std::vector<std::uint8_t> crc;
  std::uint8_t major = 255, minor = 255;
  // The result is ignored on purpose: without a checksum block crc stays empty. A missing notes
  // file still throws.
  ReadArticReleaseNotes(ArticFiles::Notes(dir), crc, major, minor);
  return BuildArticProgramImage(pmem, xmem, ymem, std::move(crc), major, minor);
}

ArticProgramImage LoadValidatedArticProgramImage(const std::filesystem::path& dir) {
  const auto pmem = ReadMemoryFile(ArticFiles::Pmem(dir), true);
  const auto xmem = ReadMemoryFile(ArticFiles::Xmem(dir), true);
  const auto ymem = ReadMemoryFile(ArticFiles::Ymem(dir), true);
  const std::filesystem::path notes = ArticFiles::Notes(dir);
  if (!std::filesystem::exists(notes))
    throw std::runtime_error("The radio release notes " + notes.string() + " are missing");
  std::vector<std::uint8_t> crc;
  std::uint8_t major = 255, minor = 255;
  if (!ReadArticReleaseNotes(notes, crc, major, minor))
    throw std::runtime_error("The radio release notes " + notes.string() + " hold no checksum values");
  // A value wider than 24 bits would be cut: the checksum would not match the program's.
  const std::vector<std::string> lines = TextLines(notes);
  // The notes are read a second time because crc holds only the cut values. The search stops at
  // the first complete block, the same one that crc was taken from.
  for (std::size_t i = 0; i + kNotesTail < lines.size(); ++i) {
    if (lines[i] != kCrcHeading) continue;
    for (std::size_t k = 3; k <= 5; ++k) {
      const long long v = NotesInteger(LastWord(lines[i + k]));
      if (v < 0 || v > kMax24)
        throw std::runtime_error("The checksum value \"" + LastWord(lines[i + k]) + "\" of " + notes.string() +
                                 " does not fit 24 bits");
    }
    break;
  }
  return BuildArticProgramImage(pmem, xmem, ymem, std::move(crc), major, minor);
}

}  // namespace velmora
