#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

namespace echo_detail {
// Every value below 1000 right-aligned in three characters.
struct Table {
  char text[1000][3];
  constexpr Table() : text{} {
    for (unsigned v = 0; v < 1000; ++v) {
      text[v][0] = v >= 100 ? static_cast<char>('0' + v / 100) : ' ';
      text[v][1] = v >= 10 ? static_cast<char>('0' + v / 10 % 10) : ' ';
      text[v][2] = static_cast<char>('0' + v % 10);
    }
  }
};
inline constexpr Table kRightAligned3{};
}  // namespace echo_detail

// The echo of a record's raw values: appended to for every value read, so it writes into a
// buffer that only ever grows, without a library call per value.
class EchoText {
 public:
  EchoText() : buffer_(256, ' ') {}

  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {buffer_.data(), size_}; }
  std::string str() const { return std::string(view()); }
  bool operator==(std::string_view text) const { return view() == text; }

  // Appends text already echoed (a record read before the one in hand).
  void AppendText(std::string_view text) {
    if (size_ + text.size() > buffer_.size()) buffer_.resize(size_ + text.size() + buffer_.size(), ' ');
    std::memcpy(buffer_.data() + size_, text.data(), text.size());
    size_ += text.size();
  }

  // Appends `lead` blanks (at most 4) and the value right-aligned in three characters.
  void AppendValue(size_t lead, unsigned value) {
    if (value >= 1000) {
      AppendWide(lead, value);
      return;
    }
    if (size_ + 8 > buffer_.size()) buffer_.resize(buffer_.size() * 2, ' ');
    char* out = buffer_.data() + size_;
    std::memcpy(out, "    ", 4);
    // From a table: digit counts vary at random in raw data, so no branch per digit.
    std::memcpy(out + lead, echo_detail::kRightAligned3.text[value], 3);
    size_ += lead + 3;
  }

 private:
  void AppendWide(size_t lead, unsigned value) {
    std::string text(lead, ' ');
    text += std::to_string(value);
    if (size_ + text.size() > buffer_.size()) buffer_.resize((size_ + text.size()) * 2, ' ');
    text.copy(buffer_.data() + size_, text.size());
    size_ += text.size();
  }

  std::string buffer_;
  size_t size_ = 0;
};

}  // namespace velmora
