#include "platform/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/text_codec.h"

namespace velmora::platform {
namespace {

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
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + fileName.string() + "\". " + std::strerror(errno));
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

IniRangeError::IniRangeError(std::string section, std::string key)
    : std::range_error("Range check error"), section_(std::move(section)), key_(std::move(key)) {}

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
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  // Hex texts may give the full 32-bit pattern, as the original's conversion allows.
  if (base == 16 && value > INT32_MAX && value <= UINT32_MAX) value -= (int64_t{1} << 32);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

IniFile::IniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
  std::error_code error;
  if (std::filesystem::exists(fileName_, error)) {
    std::string raw = readWholeFile(fileName_);
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    utf8_ = raw.starts_with(kUtf8Bom);
    if (utf8_)
      SetText(std::string_view(raw).substr(kUtf8Bom.size()));  // invalid bytes stay as they are
    else
      SetText(Cp1252ToUtf8(raw));
  }
}

void IniFile::SetText(std::string_view utf8Text) {
  sections_.assign(1, Section{});
  size_t current = 0;
  for (std::string_view raw : splitLines(utf8Text)) {
    const std::string_view line = trim(raw);
    if (line.empty()) continue;  // blank lines are laid out anew on writing
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string_view name = trim(line.substr(1, line.size() - 2));
      if (name.empty()) {
        current = 0;
        continue;
      }
      // A section that appears twice continues its first appearance.
      auto found = std::find_if(sections_.begin() + 1, sections_.end(),
                                [&](const Section& s) { return equalsNoCase(s.name, name); });
      if (found == sections_.end()) found = sections_.insert(sections_.end(), Section{std::string(name), {}});
      current = static_cast<size_t>(found - sections_.begin());
      continue;
    }
    auto& lines = sections_[current].lines;
    const size_t eq = line.find('=');
    if (line.front() == ';' || line.front() == '#' || eq == std::string_view::npos || eq == 0) {
      lines.push_back(Line{{}, std::string(line), std::string(raw)});
      continue;
    }
    const std::string key(trim(line.substr(0, eq)));
    const std::string value(trim(line.substr(eq + 1)));
    auto existing = std::find_if(lines.begin(), lines.end(),
                                 [&](const Line& l) { return !l.key.empty() && equalsNoCase(l.key, key); });
    if (existing != lines.end()) {  // the later of two equal keys wins
      existing->value = value;
      existing->raw.clear();
    } else {
      lines.push_back(Line{key, value, std::string(raw)});
    }
  }
}

std::string IniFile::GetText() const {
  std::string text;
  bool first = true;
  for (const Section& section : sections_) {
    if (section.name.empty() && section.lines.empty()) continue;
    if (!first) text += '\n';
    first = false;
    if (!section.name.empty()) text += "[" + section.name + "]\n";
    for (const Line& line : section.lines)
      text += !line.raw.empty() ? line.raw + "\n" : line.key.empty() ? line.value + "\n" : line.key + "=" + line.value + "\n";
  }
  return text;
}

void IniFile::UpdateFile() const {
  if (fileName_.empty()) throw std::logic_error("INI file without a name");
  const std::string bytes = utf8_ ? "\xEF\xBB\xBF" + ToCrLf(GetText()) : ToCrLf(Utf8ToCp1252(GetText()));
  std::filesystem::path temporary = fileName_;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot create file \"" + fileName_.string() + "\". " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
const IniFile::Section* IniFile::findSection(std::string_view name) const {
  if (name.empty()) return !sections_.empty() && sections_.front().name.empty() ? &sections_.front() : nullptr;
  for (const Section& s : sections_)
    if (equalsNoCase(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section& IniFile::sectionForWriting(std::string_view name) {
  if (auto* found = findSection(name)) return const_cast<Section&>(*found);
  if (name.empty()) return *sections_.insert(sections_.begin(), Section{});
  sections_.push_back(Section{std::string(name), {}});
  return sections_.back();
}

bool IniFile::SectionExists(std::string_view section) const { return findSection(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Find(section, key).has_value();
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_)
    if (!s.name.empty()) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = findSection(section))
    for (const Line& line : s->lines)
      if (!line.key.empty()) keys.push_back(line.key);
  return keys;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  if (const Section* s = findSection(section))
    for (const Line& line : s->lines)
      if (!line.key.empty() && equalsNoCase(line.key, key)) return line.value;
  return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  auto value = Find(section, key);
  return value ? *value : std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  auto value = Find(section, key);
  if (!value) return def;
  return ParseIniInteger(*value).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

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
  auto& lines = sectionForWriting(section).lines;
  for (Line& line : lines)
    if (!line.key.empty() && equalsNoCase(line.key, key)) {
      if (line.value != value) line.raw.clear();
      line.value = std::string(value);
      return;
    }
  lines.push_back(Line{std::string(key), std::string(value), {}});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  if (auto* s = const_cast<Section*>(findSection(section)))
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.empty() && equalsNoCase(l.key, key); });
}

void IniFile::EraseSection(std::string_view section) {
  if (auto* s = const_cast<Section*>(findSection(section))) {
    if (section.empty()) s->lines.clear();
    else sections_.erase(sections_.begin() + (s - sections_.data()));
  }
}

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
        std::rethrow_exception(first);
      } catch (...) {
        std::throw_with_nested(std::runtime_error(text));
      }
    }
    throw;
  }
  ini.UpdateFile();
}

}  // namespace velmora::platform
