#include "link/raw_data_file.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace velmora {

namespace {

constexpr std::size_t kBufferBytes = std::size_t(1) << 18;

// "0\r\n" .. "255\r\n" for every byte value, so writing is a table look-up.
struct TLineTable {
  char text[256][5];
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
  // A packet's lines are about a kilobyte: stdio's few kilobytes would cost a write call every
  // few packets, in the middle of the exchange with the recorder.
  if (file_) {
    buffer_ = std::make_unique<char[]>(kBufferBytes);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferBytes);
  }
}

TRawDataFile::~TRawDataFile() {
  if (file_) std::fclose(file_);
}

void TRawDataFile::Write(std::span<const uint8_t> bytes) {
  if (!file_ || bytes.empty()) return;
  const auto& t = Lines();
  line_.resize(bytes.size() * 5);
  char* out = line_.data();
  for (uint8_t b : bytes) {
    for (int i = 0; i < t.len[b]; ++i) *out++ = t.text[b][i];
  }
  const std::size_t n = std::size_t(out - line_.data());
  if (std::fwrite(line_.data(), 1, n, file_) != n) failed_ = true;
}

bool TRawDataFile::Close() {
  if (!file_) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed && !failed_;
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
