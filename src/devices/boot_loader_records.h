#pragma once
// The firmware file of the satellite tag's boot loader (Intel HEX records in UTF-16 text) and
// the binary records that travel over the link: count, address high, address low, record type,
// the data bytes, checksum.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

using BootRecord = std::vector<std::uint8_t>;

// The most data bytes a record of the boot loader carries.
inline constexpr int kMaxBootRecordData = 250;
inline constexpr std::uint8_t kBootEndOfFileType = 1;

// A firmware file that cannot be sent as it stands; the text names the record.
class FirmwareFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when the low 8 bits of the sum of all bytes are 0.
bool BootRecordIntact(std::span<const std::uint8_t> record);
// True for a whole, intact end-of-file record.
bool IsBootEndOfFile(std::span<const std::uint8_t> record);

// The records of the UTF-16 (little-endian) text `text`, up to and including the end-of-file
// record. Each record must start with ':', carry at most 250 data bytes, end in CR LF and pass
// its checksum; a file without an end-of-file record is refused too, so that nothing of a
// damaged file reaches the tag.
std::vector<BootRecord> ParseFirmwareText(std::span<const std::uint8_t> text);
std::vector<BootRecord> ReadFirmwareFile(const std::filesystem::path& file);

// The record's bytes as decimal numbers right-aligned in 3 characters, one blank between.
std::string BootRecordNumbers(std::span<const std::uint8_t> record);

}  // namespace velmora
