/*
 * Reads an INI file into sections of lines, answers lookups by section and key, and writes the
 * text back in the encoding it was read in. Each line read keeps its raw text until its value
 * changes, so comments, spacing and repeated sections survive a rewrite. In memory the text is
 * UTF-8; the constructor and UpdateFile convert at the edges. Changes stay in memory until
 * UpdateFile, which UpdateIniFile calls even when the change callback throws.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/text_codec.h"
#include "platform/utf16_text.h"

namespace velmora::platform {
namespace {

// Folds only the ASCII letters, so "Key" equals "KEY" while accented letters must match exactly.
// The bytes of multi-byte UTF-8 characters are left alone.
bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Takes CR, LF and CR LF as one line end each: "a\r\n\nb" gives "a", "" and "b". A break at the
// very end adds no empty line. The views point into the text, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string readWholeFile(const std::filesystem::path& fileName) {
  // Binary mode keeps the byte order mark and line ends exactly as stored.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + fileName.string() + "\". " + std::strerror(errno));
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

}  // namespace

// Anything but big-endian gives little-endian, so the result means something only for the two
// UTF-16 encodings.
Utf16Order IniFile::OrderOf(Encoding encoding) {
  return encoding == Encoding::Utf16Be ? Utf16Order::BigEndian : Utf16Order::LittleEndian;
}

// Puts the matching byte order mark in front, by which the constructor recognises the encoding at
// the next read. Cp1252 has no mark and leaves the switch for the last line.
std::string IniFile::Encoded(Encoding encoding, std::string_view utf8) {
  switch (encoding) {
    case Encoding::Utf8: return std::string(kUtf8Bom) + std::string(utf8);
    case Encoding::Utf16Le: return std::string(kUtf16LeBom) + Utf8ToUtf16(utf8, OrderOf(encoding));
    case Encoding::Utf16Be: return std::string(kUtf16BeBom) + Utf8ToUtf16(utf8, OrderOf(encoding));
    case Encoding::Cp1252: break;
  }
  return Utf8ToCp1252(utf8);
}

IniRangeError::IniRangeError(std::string section, std::string key)
    : std::range_error("Range check error"), section_(std::move(section)), key_(std::move(key)) {}

// Accepts decimal, "$" and "0x" numbers with an optional sign in front: "-$10" gives -16. Text
// that is empty, has trailing characters or does not fit 32 bits gives no value, which ReadInteger
// turns into its default.
std::optional<int32_t> ParseIniInteger(std::string_view text) {
  text = trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  // Uses 64 bits so that negation and full 32-bit hex patterns fit before the range check.
  // "$FFFFFFFF" is read as 4294967295 and becomes -1 below.
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text has to be consumed, so "12a" is rejected rather than read as 12.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  // Hex texts may give the full 32-bit pattern, as the original's conversion allows.
  if (base == 16 && value > INT32_MAX && value <= UINT32_MAX) value -= (int64_t{1} << 32);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

IniFile::IniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
  std::error_code error;
  // With the error code, a check that fails counts as a missing file instead of throwing.
  if (std::filesystem::exists(fileName_, error)) {
    const std::string raw = readWholeFile(fileName_);
    const std::string_view text(raw);
    if (text.starts_with(kUtf8Bom)) {
      encoding_ = Encoding::Utf8;
      SetText(text.substr(kUtf8Bom.size()));  // invalid bytes stay as they are
    } else if (text.starts_with(kUtf16LeBom) || text.starts_with(kUtf16BeBom)) {
      encoding_ = text.starts_with(kUtf16LeBom) ? Encoding::Utf16Le : Encoding::Utf16Be;
      const std::string_view units = text.substr(2);
      // UTF-16 units take two bytes. A single byte left at the end is set aside, and UpdateFile
      // appends it again.
      if (units.size() % 2 != 0) oddByte_ = units.substr(units.size() - 1);
      SetText(Utf16ToUtf8(units, OrderOf(encoding_)));
    } else {
      SetText(Cp1252ToUtf8(raw));
    }
  }
}

void IniFile::SetText(std::string_view utf8Text) {
  // Starts with one unnamed section for the lines before the first header, so sections_.back() is
  // valid from the first line on.
  sections_.assign(1, Section{});
  for (std::string_view raw : splitLines(utf8Text)) {
    const std::string_view line = trim(raw);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // "[]" leads back to the lines before any header.
      sections_.push_back(Section{std::string(trim(line.substr(1, line.size() - 2))), std::string(raw), {}});
      continue;
    }
    auto& lines = sections_.back().lines;
    const size_t eq = line.find('=');
    // Blank lines, comments and lines without a usable key are stored with an empty key. Lookups
    // skip them, but GetText still writes them out.
    if (line.empty() || line.front() == ';' || line.front() == '#' || eq == std::string_view::npos || eq == 0) {
      lines.push_back(Line{{}, std::string(line), std::string(raw)});
      continue;
    }
    // Splits at the first equals sign only, so "a=b=c" gives key "a" and value "b=c".
    lines.push_back(
        Line{std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))), std::string(raw)});
  }
}

// Lines that still have their raw text come out unchanged, and changed or new ones as key=value.
// Each line ends in a line feed, including a last one that had none; UpdateFile turns these into
// CR LF.
std::string IniFile::GetText() const {
  std::string text;
  for (const Section& section : sections_) {
    if (section.header) {
      text += *section.header + "\n";
    } else if (!section.name.empty()) {
      // A section the program added stands apart from what comes before it.
      if (!text.empty() && !text.ends_with("\n\n")) text += '\n';
      text += "[" + section.name + "]\n";
    }
    for (const Line& line : section.lines)
      text += line.raw ? *line.raw + "\n" : line.key.empty() ? line.value + "\n" : line.key + "=" + line.value + "\n";
  }
  return text;
}

// Writes a temporary file first and renames it over the old one, so a failed write leaves the
// existing settings untouched.
void IniFile::UpdateFile() const {
  if (fileName_.empty()) throw std::logic_error("INI file without a name");
  const std::string bytes = Encoded(encoding_, ToCrLf(GetText())) + oddByte_;
  std::filesystem::path temporary = fileName_;
  // Appended to the full name, "a.ini" becoming "a.ini.new", so both lie in the same directory and
  // the rename stays within one file system.
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot create file \"" + fileName_.string() + "\". " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, as buffered bytes may fail only when they are flushed.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      throw std::runtime_error("Cannot write file \"" + fileName_.string() + "\".");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, fileName_, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw std::runtime_error("Cannot create file \"" + fileName_.string() + "\". " + error.message());
  }
}

// The empty name stands for the lines before the first section header.
std::vector<const IniFile::Section*> IniFile::appearances(std::string_view name) const {
  // A section header may occur more than once in a file. The matches are returned in file order,
  // and the pointers hold only until sections_ changes.
  std::vector<const Section*> found;
  for (const Section& s : sections_)
    if (equalsNoCase(s.name, name)) found.push_back(&s);
  return found;
}

std::vector<IniFile::Section*> IniFile::appearances(std::string_view name) {
  std::vector<Section*> found;
  for (Section& s : sections_)
    if (equalsNoCase(s.name, name)) found.push_back(&s);
  return found;
}

// The line that holds the key's value: the last of its lines, as the later key wins.
const IniFile::Line* IniFile::findLine(std::string_view section, std::string_view key) const {
  const Line* found = nullptr;
  for (const Section* s : appearances(section))
    for (const Line& line : s->lines)
      if (!line.key.empty() && equalsNoCase(line.key, key)) found = &line;
  return found;
}

IniFile::Line* IniFile::findLine(std::string_view section, std::string_view key) {
  // Casting const away is sound here because this overload runs on a non-const object.
  return const_cast<Line*>(std::as_const(*this).findLine(section, key));
}

// New keys go to the first appearance of the section. The returned reference holds only until
// sections_ changes.
IniFile::Section& IniFile::sectionForWriting(std::string_view name) {
  if (auto found = appearances(name); !found.empty()) return *found.front();
  // The unnamed section has to be in front: it is written without a header, so anywhere else its
  // lines would fall under the section before it.
  if (name.empty()) return *sections_.insert(sections_.begin(), Section{});
  sections_.push_back(Section{std::string(name), std::nullopt, {}});
  return sections_.back();
}

bool IniFile::SectionExists(std::string_view section) const { return !appearances(section).empty(); }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return findLine(section, key) != nullptr;
}

// Repeated sections are listed once, in the spelling of their first header.
std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_)
    if (!s.name.empty() &&
        std::none_of(names.begin(), names.end(), [&](const std::string& n) { return equalsNoCase(n, s.name); }))
      names.push_back(s.name);
  return names;
}

// Gathers the keys of all appearances of the section, each once and in order of first occurrence,
// although the value read for a repeated key is that of its last line.
std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  for (const Section* s : appearances(section))
    for (const Line& line : s->lines)
      if (!line.key.empty() &&
          std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return equalsNoCase(k, line.key); }))
        keys.push_back(line.key);
  return keys;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  if (const Line* line = findLine(section, key)) return line->value;
  return std::nullopt;
}

// The default stands in only for a missing key; a key with nothing after the equals sign gives an
// empty string.
std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  auto value = Find(section, key);
  return value ? *value : std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  auto value = Find(section, key);
  if (!value) return def;
  // Text that is not an integer gives the default, just like a missing key.
  return ParseIniInteger(*value).value_or(def);
}

// Any number other than 0 counts as true. Words such as "yes" are not integers and give the
// default.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// Separates two kinds of bad value: text that ParseIniInteger rejects gives the default, while a
// readable number outside 0 to max throws. For ReadByte, "abc" gives the default and "300" raises
// IniRangeError.
int64_t IniFile::readRanged(std::string_view section, std::string_view key, int64_t def, int64_t max) const {
  const int64_t value = ReadInteger(section, key, static_cast<int32_t>(def));
  if (value < 0 || value > max) throw IniRangeError(std::string(section), std::string(key));
  return value;
}

uint16_t IniFile::ReadWord(std::string_view section, std::string_view key, uint16_t def) const {
  return static_cast<uint16_t>(readRanged(section, key, def, UINT16_MAX));
}

uint8_t IniFile::ReadByte(std::string_view section, std::string_view key, uint8_t def) const {
  return static_cast<uint8_t>(readRanged(section, key, def, UINT8_MAX));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Changes the last matching line, the one the reads use, so the new value takes effect even when
  // the key is repeated.
  if (Line* line = findLine(section, key)) {
    // Dropping the raw text makes GetText rebuild the line. Writing an equal value keeps the
    // line's own spacing.
    if (line->value != value) line->raw.reset();
    line->value = std::string(value);
    return;
  }
  // A new key goes before the blank lines that part the section from the next.
  auto& lines = sectionForWriting(section).lines;
  auto at = lines.end();
  while (at != lines.begin() && std::prev(at)->blank()) --at;
  lines.insert(at, Line{std::string(key), std::string(value), std::nullopt});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Removes the key from every appearance of the section; otherwise an earlier duplicate would
// become the value after the last one is gone.
void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  for (Section* s : appearances(section))
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.empty() && equalsNoCase(l.key, key); });
}

void IniFile::EraseSection(std::string_view section) {
  if (section.empty()) {
    // The unnamed section is emptied rather than removed, so its place at the front stays for
    // later keys.
    for (Section* s : appearances(section)) s->lines.clear();
    return;
  }
  // Takes out all appearances of the section together with their comments.
  std::erase_if(sections_, [&](const Section& s) { return equalsNoCase(s.name, section); });
}

// Loads the file, applies the change and saves it. An exception from the change is passed on after
// the save, so the caller learns of it although the file was written.
void UpdateIniFile(const std::filesystem::path& fileName, const std::function<void(IniFile&)>& change) {
  IniFile ini(fileName);
  try {
    change(ini);
  } catch (...) {
    // Written back in any case, as the settings read or changed so far must not be lost.
    const std::exception_ptr first = std::current_exception();
    try {
      ini.UpdateFile();
    } catch (const std::exception& writeError) {
      const std::string text = writeError.what();
      try {
        // Makes the first exception the current one again, so that throw_with_nested attaches it
        // to the write error and neither is lost.
        std::rethrow_exception(first);
      } catch (...) {
        std::throw_with_nested(std::runtime_error(text));
      }
    }
    throw;
  }
  // Stands outside the try block, so a failed write here goes straight to the caller and is not
  // attempted twice.
  ini.UpdateFile();
}

}  // namespace velmora::platform
