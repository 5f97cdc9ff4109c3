#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace velmora {

// Whole-file reads and writes of byte buffers. Buffers "from index 1" leave element 0 unused so
// that element i holds byte or register number i, as the register images do.
// Files that cannot be opened or read raise std::runtime_error with the system's reason.

// False when the file does not exist. Otherwise the buffer grows to hold the file from index 1
// when it is not larger than the file, and `count` receives the bytes read.
bool ReadBinaryFileToBufferStartingFromIndex1(const std::filesystem::path& file, std::vector<uint8_t>& buffer,
                                              size_t& count);

// Creates or truncates the file and writes buffer[1..] for min(count, size - 1) bytes; true when
// exactly `count` bytes were written. A buffer of fewer than 2 elements raises std::out_of_range
// after the file was created.
bool WriteBufferStartingFromIndex1ToBinaryFile(const std::filesystem::path& file, std::span<const uint8_t> buffer,
                                               size_t count);

// A text file of one decimal byte value per line (the raw data file); each value is truncated
// to 8 bits. False (bytes unchanged) when the file does not exist; a line that is not an
// integer raises std::invalid_argument, after the bytes read so far were stored.
bool ReadByteListFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes);

// Reads min(buffer size, file size) bytes and returns that count.
size_t ReadFileToBuffer(const std::filesystem::path& file, std::span<uint8_t> buffer);
std::vector<uint8_t> ReadFileToBytes(const std::filesystem::path& file);
// Creates or truncates the file and writes the bytes.
void WriteBufferToFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace velmora
