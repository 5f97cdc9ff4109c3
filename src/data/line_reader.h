#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// Reads a text file line by line through one large buffer: a file of any size is read without
// holding it whole in memory and without an allocation per line. Lines end at LF; a CR before
// the LF is dropped; a last line without a line end is a line. Errors raise DataFileError with
// the file's name.
class LineReader {
 public:
  static constexpr size_t kDefaultBlock = size_t{4} << 20;

  explicit LineReader(const std::string& path, size_t blockSize = kDefaultBlock);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line; the view stays valid until the next call. False at the end of the file.
  bool Next(std::string_view& line);
  // The number of the line Next gave last, counted from 1.
  int Number() const { return number_; }
  // Bytes of the file taken by the lines given so far, their line ends included.
  int64_t Consumed() const { return consumed_; }
  int64_t FileSize() const { return fileSize_; }

 private:
  // Moves the unread tail to the front of the buffer (growing it for a line longer than the
  // buffer) and reads behind it; marks the end once the file has no more bytes.
  void Fill();

  std::string path_;
  int fd_ = -1;
  int64_t fileSize_ = 0;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t begin_ = 0;    // first unread byte
  size_t scanned_ = 0;  // bytes from begin_ already searched for a line end
  size_t end_ = 0;      // end of the bytes read
  bool atEnd_ = false;
  int number_ = 0;
  int64_t consumed_ = 0;
};

}  // namespace velmora
