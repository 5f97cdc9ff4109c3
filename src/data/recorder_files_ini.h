#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// An INI text held in memory: sections of key=value lines, names compared without regard to
// case. A section named twice answers from its first occurrence.
class MemIniText {
 public:
  explicit MemIniText(std::string_view text);
  // The keys of a section in file order (empty when there is no such section).
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The value, or `fallback` when the section or key does not exist.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* Find(std::string_view section) const;
  std::vector<Section> sections_;
};

// The recorder-files setup, loaded once from the embedded text (gRecorderFilesSetup).
const MemIniText& gRecorderFilesSetup();

}  // namespace velmora
