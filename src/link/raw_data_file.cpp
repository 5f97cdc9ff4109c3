#include "link/raw_data_file.h"

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace velmora {

namespace {

constexpr std::size_t kBufferBytes = std::size_t(1) << 18;
// 64 packets of 256 bytes: the writer wakes once a batch, not once a packet.
constexpr std::size_t kBatchBytes = std::size_t(1) << 14;

// "0\r\n" .. "255\r\n" for every byte value, so writing is a table look-up.
// Each entry is padded to 8 bytes, so that a line is copied whole and the end moved by its length.
struct TLineTable {
  char text[256][8];
  uint8_t len[256];
  TLineTable() {
    for (int v = 0; v < 256; ++v) {
      const int n = std::snprintf(text[v], sizeof text[v], "%d", v);
      text[v][n] = '\r';
      text[v][n + 1] = '\n';
      len[v] = uint8_t(n + 2);
    }
  }
};

const TLineTable& Lines() {
  static const TLineTable table;
  return table;
}

}  // namespace

TRawDataFile::TRawDataFile(const std::filesystem::path& path, Mode mode) {
  if (mode == Mode::Create) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  file_ = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
  if (!file_) return;
  // A batch's lines are about 64 KiB: stdio's few kilobytes would cost many write calls a batch.
  buffer_ = std::make_unique<char[]>(kBufferBytes);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferBytes);
  pending_.reserve(kBatchBytes);
  queued_.reserve(kBatchBytes);
  try {
    writer_ = std::thread([this] { WriterLoop(); });
  } catch (...) {
    std::fclose(file_);
    file_ = nullptr;
    throw;
  }
}

// A file not closed by its owner still gets every byte it was given.
TRawDataFile::~TRawDataFile() {
  if (file_) Close();
}

void TRawDataFile::Write(std::span<const uint8_t> bytes) {
  if (!file_ || bytes.empty()) return;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  if (pending_.size() >= kBatchBytes) HandOver();
}

// Waits while the writer still has a batch waiting, then queues the caller's.
void TRawDataFile::HandOver() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queued_.empty(); });
  std::swap(pending_, queued_);
  lock.unlock();
  changed_.notify_all();
}

void TRawDataFile::StopWriter() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

void TRawDataFile::WriterLoop() {
  std::vector<uint8_t> batch;
  batch.reserve(kBatchBytes);
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !queued_.empty() || closing_; });
      if (queued_.empty()) return;
      std::swap(batch, queued_);
    }
    changed_.notify_all();
    WriteLines(batch);
    batch.clear();
  }
}

void TRawDataFile::WriteLines(std::span<const uint8_t> bytes) {
  const auto& t = Lines();
  line_.resize(bytes.size() * 5 + sizeof t.text[0]);
  char* out = line_.data();
  for (uint8_t b : bytes) {
    std::memcpy(out, t.text[b], sizeof t.text[b]);
    out += t.len[b];
  }
  const std::size_t n = std::size_t(out - line_.data());
  if (std::fwrite(line_.data(), 1, n, file_) != n) failed_ = true;
}

bool TRawDataFile::Close() {
  if (!file_) return false;
  if (!pending_.empty()) HandOver();
  StopWriter();
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed && !failed_.load();
}

std::vector<uint8_t> ReadRawDataFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open " + path.string());
  std::vector<uint8_t> bytes;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.size() > 3) throw std::runtime_error("Bad raw data line: " + line);
    int v = 0;
    for (char c : line) {
      if (c < '0' || c > '9') throw std::runtime_error("Bad raw data line: " + line);
      v = v * 10 + (c - '0');
    }
    if (v > 255) throw std::runtime_error("Bad raw data line: " + line);
    bytes.push_back(uint8_t(v));
  }
  return bytes;
}

}  // namespace velmora
