/*
 * Turns the UTF-16 text of a firmware file into binary records and refuses the whole file at the
 * first defect it meets. ReadFirmwareFile loads the bytes and passes them to ParseFirmwareText,
 * which draws records from one RecordReader until the end-of-file type turns up. The reader's
 * position is the only state, and each character read moves it on. Failures leave as
 * FirmwareFileError, so a caller gets either the complete list or nothing.
 */
#include "devices/boot_loader_records.h"

#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>

#include "core/text_pad.h"

namespace velmora {

namespace {

constexpr char16_t kStart = u':';
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

std::optional<int> RecordHexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return std::nullopt;
}

// Reads the UTF-16 characters of one record after another.
class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t> text) : text_(text) {}

  // A character takes two bytes, so a single odd byte left over counts as the end. Adding to pos_
  // avoids text_.size() - 1, which would wrap round for an empty text.
  bool AtEnd() const { return pos_ + 1 >= text_.size(); }

  BootRecord Next(int number) {
    const std::string where = "Record " + std::to_string(number) + " of the firmware file ";
    if (Char() != kStart) throw FirmwareFileError(where + "does not start with ':'");
    const int count = Byte(where);
    if (count > kMaxBootRecordData)
      throw FirmwareFileError(where + "holds more than " + std::to_string(kMaxBootRecordData) + " data bytes");
    // The count goes in first because the checksum covers it. The braces make one element with
    // this value; parentheses would make a vector of that length.
    BootRecord record{std::uint8_t(count)};
    // Two address bytes, the type and the checksum come on top of the data: a count of 16 reads 20
    // more bytes, 21 in all.
    for (int i = 0; i < count + 4; ++i) record.push_back(std::uint8_t(Byte(where)));
    if (Char() != kCr || Char() != kLf) throw FirmwareFileError(where + "does not end in a line end");
    if (!BootRecordIntact(record)) throw FirmwareFileError(where + "has a wrong checksum");
    return record;
  }

 private:
  char16_t Char() {
    // At the end 0 is returned, which is no ':', hexadecimal digit or line end, so a record cut
    // short fails in the caller's own check.
    if (AtEnd()) return 0;
    const auto c = char16_t(text_[pos_] | (text_[pos_ + 1] << 8));
    pos_ += 2;
    return c;
  }
  int Byte(const std::string& where) {
    // The declarators are initialised from left to right, so the first character is the high
    // digit: "1A" gives 1 * 16 + 10 = 26.
    const auto high = RecordHexDigit(Char()), low = RecordHexDigit(Char());
    if (!high || !low) throw FirmwareFileError(where + "holds a character that is no hexadecimal digit");
    return *high * 16 + *low;
  }

  std::span<const std::uint8_t> text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool BootRecordIntact(std::span<const std::uint8_t> record) {
  // An empty record sums to 0 and passes, so the length has to be checked separately.
  return std::accumulate(record.begin(), record.end(), 0u) % 256 == 0;
}

bool IsBootEndOfFile(std::span<const std::uint8_t> record) {
  // The size tests stand first so that bytes 0 and 3 are read only when they exist.
  return record.size() >= 5 && record.size() == std::size_t(record[0]) + 5 && record[3] == kBootEndOfFileType &&
         BootRecordIntact(record);
}

std::vector<BootRecord> ParseFirmwareText(std::span<const std::uint8_t> text) {
  RecordReader reader(text);
  std::vector<BootRecord> records;
  while (!reader.AtEnd()) {
    records.push_back(reader.Next(int(records.size()) + 1));
    // Index 3 exists because Next returns at least 5 bytes. Text after the end-of-file record is
    // not looked at.
    if (records.back()[3] == kBootEndOfFileType) return records;
  }
  throw FirmwareFileError("The firmware file ends without an end-of-file record");
}

std::vector<BootRecord> ReadFirmwareFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FirmwareFileError("Cannot read " + file.string());
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ParseFirmwareText(bytes);
}

std::string BootRecordNumbers(std::span<const std::uint8_t> record) {
  std::string line;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (i > 0) line += ' ';
    line += PadLeftSpaces(3, std::to_string(record[i]));
  }
  return line;
}

}  // namespace velmora
