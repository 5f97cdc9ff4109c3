/*
 * Splits a file into lines through one buffer that grows for long lines. The unread bytes lie
 * between begin_ and end_, and scanned_ counts those already searched for a line end. The returned
 * line points into the buffer, so it must be used or copied before the next call.
 */
#include "data/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/data_errors.h"

namespace velmora {

LineReader::LineReader(const std::string& path, size_t blockSize)
    : path_(path), capacity_(std::max<size_t>(blockSize, 1)) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw DataFileError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) fileSize_ = st.st_size;
  // A small file needs no more buffer than its own size.
  if (fileSize_ > 0) capacity_ = std::min(capacity_, static_cast<size_t>(fileSize_) + 1);
  // The byte beyond the file size leaves room for the read that reports the end, so the buffer
  // need not double for it.
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
#ifdef POSIX_FADV_SEQUENTIAL
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

void LineReader::Fill() {
  const size_t tail = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, tail);
    begin_ = 0;
    end_ = tail;
  }
  // A read into no free space would return 0 and pass for the end of the file.
  if (end_ == capacity_) {
    // One line fills the whole buffer: make room for the rest of it.
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
    std::memcpy(bigger.get(), buffer_.get(), end_);
    buffer_ = std::move(bigger);
    capacity_ *= 2;
  }
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
    if (n > 0) {
      end_ += static_cast<size_t>(n);
      return;
    }
    if (n == 0) {
      atEnd_ = true;
      return;
    }
    if (errno != EINTR) throw DataFileError("Cannot read file \"" + path_ + "\".");
  }
}

bool LineReader::Next(std::string_view& line) {
  for (;;) {
    const char* from = buffer_.get() + begin_;
    const size_t available = end_ - begin_;
    const void* lf = available > scanned_ ? std::memchr(from + scanned_, '\n', available - scanned_) : nullptr;
    size_t length;
    size_t taken;
    if (lf) {
      length = static_cast<size_t>(static_cast<const char*>(lf) - from);
      taken = length + 1;
    } else {
      // The count is relative to begin_, so it stays valid when Fill moves the bytes, and only new
      // ones are searched.
      scanned_ = available;
      if (!atEnd_) {
        Fill();  // may move the unread bytes: search again from the top
        continue;
      }
      if (available == 0) return false;
      length = taken = available;  // the last line has no line end
    }
    line = std::string_view(from, length);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    begin_ += taken;
    scanned_ = 0;
    // Counts the line end as well, including a CR cut from the returned text.
    consumed_ += static_cast<int64_t>(taken);
    ++number_;
    return true;
  }
}

}  // namespace velmora
