#include "conversion/raw_line_source.h"

#include "conversion/line_read_ahead.h"

#include <sys/stat.h>

#include <bit>
#include <cstring>
#include <stdexcept>

namespace velmora {
namespace {
constexpr size_t kBufferSize = 1 << 16;
constexpr int kMaxDigits = 12;
}  // namespace

RawLineSource::RawLineSource(const std::filesystem::path& path)
    : file_(std::fopen(path.c_str(), "rb")), name_(path.filename().string()), buffer_(kBufferSize) {
  if (!file_) throw std::runtime_error(name_ + " File Not Found");
  pos_ = end_ = buffer_.data();
  struct stat st {};
  if (::fstat(::fileno(file_.get()), &st) == 0 && st.st_size > 0) total_ = static_cast<uint64_t>(st.st_size);
}

RawLineSource::RawLineSource(InMemory memory)
    : name_("memory"),
      text_(std::move(memory.text)),
      pos_(text_.data()),
      end_(text_.data() + text_.size()),
      eof_(true),
      total_(text_.size()),
      read_(text_.size()) {}

RawLineSource::RawLineSource(const std::filesystem::path& path, ReadAhead readAhead) {
  auto direct = std::make_unique<RawLineSource>(path);
  name_ = direct->Name();
  total_ = direct->TotalBytes();
  LineReadAhead::Options options;
  if (readAhead.blockLines > 0) options.blockLines = readAhead.blockLines;
  options.beforeBlock = std::move(readAhead.beforeBlock);
  ahead_ = std::make_unique<LineReadAhead>(std::move(direct), std::move(options));
}

RawLineSource::~RawLineSource() = default;

uint64_t RawLineSource::BytesTaken() const {
  if (ahead_) return ahead_->BytesTaken();
  return read_ - static_cast<uint64_t>(end_ - pos_);
}

bool RawLineSource::AtEnd() {
  if (ahead_) return ahead_->AtEnd();
  while (pos_ == end_)
    if (!Refill()) return true;
  return false;
}

bool RawLineSource::Refill() {
  if (eof_ || !file_) return false;
  // Keep the unfinished line at the front of the buffer.
  const size_t kept = static_cast<size_t>(end_ - pos_);
  const size_t keptAt = static_cast<size_t>(pos_ - buffer_.data());  // the resize moves the buffer
  if (kept == buffer_.size()) buffer_.resize(buffer_.size() * 2);   // a very long line
  std::memmove(buffer_.data(), buffer_.data() + keptAt, kept);
  const size_t got = std::fread(buffer_.data() + kept, 1, buffer_.size() - kept, file_.get());
  if (got == 0) eof_ = true;
  read_ += got;
  pos_ = buffer_.data();
  end_ = buffer_.data() + kept + got;
  return got > 0;
}

// Up to six digits and CR LF (or LF) within the next eight bytes, parsed eight bytes at a
// time: the digit count of raw bytes varies at random, so per-digit branches mispredict.
bool RawLineSource::FastLine(int64_t& value) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  uint64_t w;
  std::memcpy(&w, pos_, 8);
  // A byte is a digit when its high nibble is 3 and its low nibble at most 9.
  const uint64_t notDigit =
      ((w & (0xF0 * kOnes)) ^ (0x30 * kOnes)) | (((w & (0x0F * kOnes)) + 0x06 * kOnes) & (0xF0 * kOnes));
  const uint64_t nonZero = (((notDigit & (0x7F * kOnes)) + 0x7F * kOnes) | notDigit) & (0x80 * kOnes);
  if (nonZero == 0) return false;
  const int n = std::countr_zero(nonZero) / 8;  // digits before the first other byte
  if (n == 0 || n > 6) return false;
  const unsigned next = static_cast<unsigned>(w >> (8 * n)) & 0xFF;
  const unsigned after = static_cast<unsigned>(w >> (8 * n + 8)) & 0xFF;
  int lineLength;
  if (next == '\r' && after == '\n')
    lineLength = n + 2;
  else if (next == '\n')
    lineLength = n + 1;
  else
    return false;
  // Digits in the low bytes; shifting out the rest leaves leading zeros.
  uint64_t d = (w - 0x30 * kOnes) << (64 - 8 * n);
  d = d * 10 + (d >> 8);
  d = (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
      32;
  value = static_cast<int64_t>(d);
  pos_ += lineLength;
  return true;
}

RawLineSource::Line RawLineSource::Next(int64_t& value) {
  if (ahead_) return ahead_->Next(value);
  if (end_ - pos_ >= 8 && FastLine(value)) return Line::Value;
  for (;;) {
    const char* newline = static_cast<const char*>(std::memchr(pos_, '\n', static_cast<size_t>(end_ - pos_)));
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
