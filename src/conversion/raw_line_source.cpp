#include "conversion/raw_line_source.h"

#include <cstring>
#include <stdexcept>

namespace velmora {
namespace {
constexpr size_t kBufferSize = 1 << 16;
constexpr int kMaxDigits = 12;
}  // namespace

RawLineSource::RawLineSource(const std::filesystem::path& path)
    : file_(std::fopen(path.c_str(), "rb")), name_(path.filename().string()),
      buffer_(kBufferSize) {
  if (!file_) throw std::runtime_error(name_ + " File Not Found");
  pos_ = end_ = buffer_.data();
}

RawLineSource::RawLineSource(InMemory memory)
    : name_("memory"), text_(std::move(memory.text)), pos_(text_.data()),
      end_(text_.data() + text_.size()), eof_(true) {}

bool RawLineSource::Refill() {
  if (eof_ || !file_) return false;
  // Keep the unfinished line at the front of the buffer.
  const size_t kept = static_cast<size_t>(end_ - pos_);
  if (kept == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a very long line
  std::memmove(buffer_.data(), pos_, kept);
  const size_t got = std::fread(buffer_.data() + kept, 1, buffer_.size() - kept, file_.get());
  if (got == 0) eof_ = true;
  pos_ = buffer_.data();
  end_ = buffer_.data() + kept + got;
  return got > 0;
}

RawLineSource::Line RawLineSource::Next(int64_t& value) {
  for (;;) {
    const char* newline =
        static_cast<const char*>(std::memchr(pos_, '\n', static_cast<size_t>(end_ - pos_)));
    if (newline != nullptr) {
      const char* begin = pos_;
      pos_ = newline + 1;
      return Parse(begin, newline, value);
    }
    if (!Refill()) {
      if (pos_ == end_) return Line::End;
      const char* begin = pos_;  // last line without a line end
      pos_ = end_;
      return Parse(begin, end_, value);
    }
  }
}

RawLineSource::Line RawLineSource::Parse(const char* p, const char* end, int64_t& value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (p < end && blank(*p)) ++p;
  while (end > p && blank(end[-1])) --end;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || end - p > kMaxDigits) return Line::NotANumber;
  int64_t v = 0;
  for (; p < end; ++p) {
    if (*p < '0' || *p > '9') return Line::NotANumber;
    v = v * 10 + (*p - '0');
  }
  value = negative ? -v : v;
  return Line::Value;
}

}  // namespace velmora
