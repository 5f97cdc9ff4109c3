#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf16_text.h"

namespace velmora::platform {

// A stored value that does not fit the field it is read into (a word or byte setting).
class IniRangeError : public std::range_error {
 public:
  IniRangeError(std::string section, std::string key);
  const std::string& section() const { return section_; }
  const std::string& key() const { return key_; }

 private:
  std::string section_, key_;
};

// An INI file handled in memory: loaded whole, changed, written back whole.
// Section and key names match without regard to case and keep the spelling they have in the
// file; keys the program does not know stay where they are, in their order. On disk the text is
// Windows-1252 with CR LF line ends (a file that starts with the UTF-8 mark stays UTF-8, its
// bytes as they were, and one that starts with a UTF-16 mark, as Windows writes them, stays
// UTF-16 of its byte order); in memory it is UTF-8. A line the program did not change is written
// back as it was read, blank lines and a section that appears twice included: a section read
// twice is one section whose later key wins, and a new key joins the section's first appearance.
class IniFile {
 public:
  IniFile() = default;
  // Loads the file when it exists; a missing file reads as empty and is created by the first write.
  explicit IniFile(std::filesystem::path fileName);

  const std::filesystem::path& FileName() const { return fileName_; }

  // Writes the whole file back (replacing it at once, so a failed write leaves the old file).
  void UpdateFile() const;

  void SetText(std::string_view utf8Text);
  std::string GetText() const;  // UTF-8, LF line ends

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names in order
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // A value that is not an integer (decimal, "$" or "0x" hex) reads as the default.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  // Any non-zero integer is true.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // For 16- and 8-bit settings: a stored integer outside the field raises IniRangeError.
  uint16_t ReadWord(std::string_view section, std::string_view key, uint16_t def) const;
  uint8_t ReadByte(std::string_view section, std::string_view key, uint8_t def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"

  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

 private:
  struct Line {
    std::string key;                 // empty for a comment or a blank line
    std::string value;               // the value, or the whole comment line
    std::optional<std::string> raw;  // the line as read; none once the program changed it
    bool blank() const { return key.empty() && value.empty(); }
  };
  // One appearance of a section in the file.
  struct Section {
    std::string name;
    std::optional<std::string> header;  // the header line as read; none for a new section
    std::vector<Line> lines;
  };

  // The appearances of a section, in file order.
  std::vector<const Section*> appearances(std::string_view name) const;
  std::vector<Section*> appearances(std::string_view name);
  Line* findLine(std::string_view section, std::string_view key);
  const Line* findLine(std::string_view section, std::string_view key) const;
  Section& sectionForWriting(std::string_view name);
  int64_t readRanged(std::string_view section, std::string_view key, int64_t def, int64_t max) const;

  std::filesystem::path fileName_;
  // The encoding the file was read in, which it is written back in.
  enum class Encoding { Cp1252, Utf8, Utf16Le, Utf16Be };
  Encoding encoding_ = Encoding::Cp1252;
  std::string oddByte_;  // a UTF-16 file's last byte that makes no code unit, written back as it was
  static Utf16Order OrderOf(Encoding encoding);
  static std::string Encoded(Encoding encoding, std::string_view utf8);
  // Every appearance of a section in file order; the first, without a header, holds the lines
  // before any header.
  std::vector<Section> sections_;
};

// Loads the file, lets `change` read and write it, and writes the whole file back afterwards,
// also when `change` throws. The error of `change` then reaches the caller; when the write
// fails as well, the write error is thrown with the first one nested in it.
void UpdateIniFile(const std::filesystem::path& fileName, const std::function<void(IniFile&)>& change);

// The text of an integer as the original reads it: decimal with a sign, or "$" / "0x" hex.
std::optional<int32_t> ParseIniInteger(std::string_view text);

}  // namespace velmora::platform
