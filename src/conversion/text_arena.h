#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace velmora {

// Short texts side by side in one buffer that keeps its room when cleared: the texts a block of
// records hands to another thread (a record's date and time, its raw echo), each added without a
// library call.
class TextArena {
 public:
  // Where `text` starts in the arena.
  uint32_t Add(std::string_view text) {
    const size_t at = size_;
    if (at + text.size() + kSlack > buffer_.size()) buffer_.resize(2 * (at + text.size() + kSlack));
    Copy(buffer_.data() + at, text.data(), text.size());
    size_ += text.size();
    return static_cast<uint32_t>(at);
  }
  std::string_view At(uint32_t at, uint32_t length) const { return {buffer_.data() + at, length}; }
  void Clear() { size_ = 0; }

 private:
  static constexpr size_t kSlack = 32;
  // Up to 32 characters as two overlapping fixed-size copies, which read and write only the
  // text's own bytes; longer ones by the library.
  static void Copy(char* to, const char* from, size_t n) {
    if (n >= 16 && n <= 32) return Pair<16>(to, from, n);
    if (n >= 8 && n < 16) return Pair<8>(to, from, n);
    if (n >= 4 && n < 8) return Pair<4>(to, from, n);
    if (n > 32) return static_cast<void>(std::memcpy(to, from, n));
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
  template <size_t kWidth>
  static void Pair(char* to, const char* from, size_t n) {
    char head[kWidth], tail[kWidth];
    std::memcpy(head, from, kWidth);
    std::memcpy(tail, from + n - kWidth, kWidth);
    std::memcpy(to, head, kWidth);
    std::memcpy(to + n - kWidth, tail, kWidth);
  }

  std::vector<char> buffer_;
  size_t size_ = 0;
};

}  // namespace velmora
