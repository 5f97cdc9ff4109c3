#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "conversion/block_queue.h"
#include "conversion/raw_line_source.h"
#include "core/cache_line.h"

namespace velmora {

// Reads and splits the lines of a raw data file on a thread of its own, a few blocks of lines
// ahead of the record loop, which takes them one by one as if it read them itself: the same
// values, the same lines that are not a number, the same bytes taken after each line.
//
// The first error of the reading side stops it; the reader gets it (the same exception) once it
// has taken the lines read before it. The destructor ends the reading thread wherever it is, so
// a pass that stops early or fails does not wait for the rest of the file.
class alignas(kCacheLine) LineReadAhead {
 public:
  static constexpr size_t kBlockLines = 4096;  // 64 KiB a block: the memory stays flat
  static constexpr size_t kBlocks = 4;
  struct Options {
    size_t blockLines = kBlockLines;
    // Runs on the reading thread before each block is read, with the block's index from 0.
    std::function<void(size_t)> beforeBlock;
  };

  LineReadAhead(std::unique_ptr<RawLineSource> source, Options options);
  ~LineReadAhead();
  LineReadAhead(const LineReadAhead&) = delete;
  LineReadAhead& operator=(const LineReadAhead&) = delete;

  RawLineSource::Line Next(int64_t& value) {
    if (at_ == reading_->lines.size() && !NextBlock()) return RawLineSource::Line::End;
    const Entry e = reading_->lines[at_++];
    int64_t v = e.value;
    if (e.value >= 0) {
      taken_ = reading_->taken + e.taken;
    } else {
      const Wide& w = reading_->wide[static_cast<size_t>(kWide - e.value)];
      v = w.value;
      taken_ = w.taken;
    }
    if (v == kNotANumber) return RawLineSource::Line::NotANumber;
    value = v;
    return RawLineSource::Line::Value;
  }
  // The next N lines when the block in hand holds them all as values of 16 bits: taken at once,
  // as Next takes them one by one. False, with none taken, otherwise.
  template <size_t N>
  bool TakeWords(uint16_t* words) {
    if (reading_->lines.size() - at_ < N) return false;
    const Entry* e = reading_->lines.data() + at_;
    uint32_t wide = 0;
    for (size_t i = 0; i < N; ++i) wide |= static_cast<uint32_t>(e[i].value);  // a whole form is negative
    if (wide > 0xFFFF) return false;
    for (size_t i = 0; i < N; ++i) words[i] = static_cast<uint16_t>(e[i].value);
    at_ += N;
    taken_ = reading_->taken + e[N - 1].taken;
    return true;
  }
  bool AtEnd() { return at_ == reading_->lines.size() && !NextBlock(); }
  uint64_t BytesTaken() const { return taken_; }

 private:
  // A line that is not a number; no line of at most twelve digits reads as this.
  static constexpr int64_t kNotANumber = std::numeric_limits<int64_t>::min();
  // A line in eight bytes, since every line crosses from the reading thread to the reader: its
  // value and the source's bytes taken after it since the block began; a line whose value or
  // count does not fit (and one that is not a number) has the index of its whole form instead.
  static constexpr int32_t kWide = -1;  // kWide - i: the whole form at index i
  struct Entry {
    int32_t value;
    uint32_t taken;
  };
  struct Wide {
    int64_t value;
    uint64_t taken;
  };
  struct Block {
    uint64_t taken = 0;  // the source's bytes taken before the block's first line
    std::vector<Entry> lines;
    std::vector<Wide> wide;
    void Clear() {
      lines.clear();
      wide.clear();
    }
  };
  using BlockPtr = std::unique_ptr<Block>;

  bool NextBlock();
  void Run();
  bool Fill(Block& block);
  void Stop();

  std::unique_ptr<RawLineSource> source_;  // read by the reading thread only
  Options options_;
  BlockQueue<BlockPtr> full_{kBlocks};
  BlockQueue<BlockPtr> free_{kBlocks + 1};
  BlockPtr reading_;
  size_t at_ = 0;
  uint64_t taken_ = 0;
  std::exception_ptr error_;  // written by the reading thread before it closes the queue
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace velmora
