#pragma once
// The raw data file (.DAD): one data byte per line, in decimal without
// leading zeros, lines ended by CR LF, in memory order.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class TRawDataFile {
 public:
  enum class Mode { Rewrite, Append, Create };

  // Create deletes an existing file first; Rewrite truncates; Append keeps
  // what is there. ok() is false when the file could not be opened.
  TRawDataFile(const std::filesystem::path& path, Mode mode);
  ~TRawDataFile();
  TRawDataFile(const TRawDataFile&) = delete;
  TRawDataFile& operator=(const TRawDataFile&) = delete;

  bool ok() const { return file_ != nullptr && !failed_; }
  void Write(std::span<const uint8_t> bytes);
  // Flushes and closes; false when any write or the close failed.
  bool Close();

 private:
  std::unique_ptr<char[]> buffer_;  // the file's buffer: it outlives the file, closed first
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::vector<char> line_;
};

// Reads a raw data file back; throws std::runtime_error on a line that is not
// a byte value.
std::vector<uint8_t> ReadRawDataFile(const std::filesystem::path& path);

}  // namespace velmora
