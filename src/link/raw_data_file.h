#pragma once
// The raw data file (.DAD): one data byte per line, in decimal without
// leading zeros, lines ended by CR LF, in memory order.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

// The lines are made and written on the file's own thread, a batch of bytes at a time, so that
// a transfer hands over a packet's bytes and goes straight back to the recorder. At most two
// batches wait for that thread; a caller ahead of it waits, so memory stays bounded.
class TRawDataFile {
 public:
  enum class Mode { Rewrite, Append, Create };

  // Create deletes an existing file first; Rewrite truncates; Append keeps
  // what is there. ok() is false when the file could not be opened.
  TRawDataFile(const std::filesystem::path& path, Mode mode);
  ~TRawDataFile();
  TRawDataFile(const TRawDataFile&) = delete;
  TRawDataFile& operator=(const TRawDataFile&) = delete;

  bool ok() const { return file_ != nullptr && !failed_.load(); }
  // Takes the bytes; they reach the file in the order given, at the latest on Close.
  void Write(std::span<const uint8_t> bytes);
  // Writes what is left, flushes and closes; false when any write or the close failed.
  bool Close();

 private:
  void HandOver();
  void StopWriter();
  void WriterLoop();
  void WriteLines(std::span<const uint8_t> bytes);

  std::unique_ptr<char[]> buffer_;  // the file's buffer: it outlives the file, closed first
  std::FILE* file_ = nullptr;
  std::atomic<bool> failed_{false};
  std::vector<uint8_t> pending_;  // the caller's batch
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<uint8_t> queued_;  // handed over, not yet taken by the writer (under mutex_)
  bool closing_ = false;         // under mutex_
  std::vector<char> line_;       // the writer's
  std::thread writer_;           // last: starts once everything above is there
};

// Reads a raw data file back; throws std::runtime_error on a line that is not
// a byte value.
std::vector<uint8_t> ReadRawDataFile(const std::filesystem::path& path);

}  // namespace velmora
