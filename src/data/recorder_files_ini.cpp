/*
 * Parses an INI text in one pass into sections that hold their entries in file order, then answers
 * lookups by scanning those lists from the front. The constructor does all the parsing and the
 * queries only read. Find picks the section for the other queries; of repeated keys in a section,
 * ReadString gives the first one's value while ReadSection lists them all.
 */
#include "data/recorder_files_ini.h"

#include <cctype>

#include "resources/recorder_files_setup.h"

namespace velmora {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view TrimLine(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

MemIniText::MemIniText(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    // The CR has to go from `raw` too, since the value below is cut from `raw` and not from the
    // trimmed line.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = TrimLine(raw);
    if (line.empty()) continue;
    // One character cannot be both brackets, so the line has at least two here and size() - 2
    // cannot wrap; "[]" gives a section with an empty name.
    if (line.front() == '[' && line.back() == ']') {
      sections_.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    if (sections_.empty()) continue;  // the leading description
    // Values keep their tabs: only the key is trimmed.
    const size_t eq = raw.find('=');
    if (eq == std::string_view::npos) continue;
    // Only the first "=" splits: " DAT = a=b" is stored as key "DAT" and value " a=b".
    sections_.back().entries.push_back({std::string(TrimLine(raw.substr(0, eq))), std::string(raw.substr(eq + 1))});
  }
}

const MemIniText::Section* MemIniText::Find(std::string_view section) const {
  for (const Section& s : sections_)
    if (SameNoCase(s.name, section)) return &s;
  return nullptr;
}

std::vector<std::string> MemIniText::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section))
    for (const Entry& e : s->entries) keys.push_back(e.key);
  return keys;
}

std::string MemIniText::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  if (const Section* s = Find(section))
    for (const Entry& e : s->entries)
      if (SameNoCase(e.key, key)) return e.value;
  return std::string(fallback);
}

bool MemIniText::ValueExists(std::string_view section, std::string_view key) const {
  if (const Section* s = Find(section))
    for (const Entry& e : s->entries)
      if (SameNoCase(e.key, key)) return true;
  return false;
}

const MemIniText& gRecorderFilesSetup() {
  // Built on the first call; C++ runs this initialisation once even when several threads arrive
  // together.
  static const MemIniText setup(RecorderFilesSetupText());
  return setup;
}

}  // namespace velmora
