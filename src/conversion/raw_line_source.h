#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "core/cache_line.h"

namespace velmora {

class LineReadAhead;

// Reads a raw data file strictly in order, one decimal value per line, through one fixed
// buffer: no allocation per line.
class alignas(kCacheLine) RawLineSource {
 public:
  enum class Line { Value, NotANumber, End };

  // Throws std::runtime_error naming the file when it cannot be opened.
  explicit RawLineSource(const std::filesystem::path& path);
  // Reads from a copy of text held in memory.
  struct InMemory {
    std::string text;
  };
  explicit RawLineSource(InMemory memory);
  // Reads and splits the lines on a thread of its own, ahead of the caller (see LineReadAhead);
  // what the caller gets is the same. Blocks of zero lines are the default size; the hook runs
  // on the reading thread before each block.
  struct ReadAhead {
    size_t blockLines = 0;
    std::function<void(size_t block)> beforeBlock;
  };
  RawLineSource(const std::filesystem::path& path, ReadAhead readAhead);
  ~RawLineSource();
  RawLineSource(const RawLineSource&) = delete;
  RawLineSource& operator=(const RawLineSource&) = delete;

  Line Next(int64_t& value);
  // True when no byte is left to read.
  bool AtEnd();
  // The bytes of the source and those read so far (the lines handed out).
  uint64_t TotalBytes() const { return total_; }
  uint64_t BytesTaken() const;
  const std::string& Name() const { return name_; }
  // The read-ahead the lines come from, if any: a reader that takes many lines takes them from
  // it without a call through this source.
  LineReadAhead* Ahead() const { return ahead_.get(); }

 private:
  bool Refill();
  bool FastLine(int64_t& value);
  static Line Parse(const char* begin, const char* end, int64_t& value);

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string name_;
  std::string text_;
  std::vector<char> buffer_;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  bool eof_ = false;
  uint64_t total_ = 0;
  uint64_t read_ = 0;  // into the buffer so far
  std::unique_ptr<LineReadAhead> ahead_;  // when set, the lines come from it
};

}  // namespace velmora
