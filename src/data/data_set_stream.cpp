#include "data/data_set_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/data_errors.h"

namespace velmora {
namespace {

std::string CannotWrite(const std::string& path) {
  return "Cannot write file \"" + path + "\". " + std::strerror(errno);
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw DataFileError(CannotWrite(path));
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Copies `from` from `offset` on behind what `to` holds; the kernel copies where it can.
void CopyAll(int from, off_t offset, int to, const std::string& path) {
  if (::lseek(from, offset, SEEK_SET) < 0) throw DataFileError(CannotWrite(path));
  for (;;) {
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, size_t(1) << 30, 0);
    if (n > 0) continue;
    if (n == 0) return;
    if (errno == EINTR) continue;
    break;  // not across these files: copy through a buffer from where it stopped
  }
  std::vector<char> buffer(size_t(1) << 20);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DataFileError(CannotWrite(path));
    if (n == 0) return;
    WriteAll(to, {buffer.data(), static_cast<size_t>(n)}, path);
  }
}

}  // namespace

DataSetStream::DataSetStream(TData& set, std::string_view fieldSeparator, int blockRows)
    : set_(set),
      separator_(fieldSeparator),
      blockRows_(blockRows),
      spare_(set.Environment()),
      text_(set, fieldSeparator, set.Environment().datFormatSettings) {
  spare_.SetSeriesCount(set.SeriesCount());
  // The two blocks trade their rooms at each hand-over: the spare gets the set's room so that
  // the set never fills from an empty one. The USB line's sets are sized once for the row
  // limit and must not grow.
  spare_.SetArrays(set.Capacity());
  // The rows wait beside the data file until Finish; a stream that does not finish removes
  // them (a conversion writes to staged files, which go the same way).
  rowsPath_ = set.FilePath() + ".rows";
  rowsFd_ = ::open(rowsPath_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (rowsFd_ < 0) throw DataFileError("Cannot create file \"" + rowsPath_ + "\". " + std::strerror(errno));
}

DataSetStream::~DataSetStream() {
  if (writing_.valid()) writing_.wait();
  if (rowsFd_ >= 0) ::close(rowsFd_);
  if (!rowsNamed_) ::unlink(rowsPath_.c_str());
}

void DataSetStream::Add(Cell number, TDateTime date, std::span<const Cell> values) {
  set_.Add(number, date, values);
  if (set_.DataCount() >= blockRows_) HandOver();
}

void DataSetStream::AddNumbers(double number, TDateTime date, std::span<const double> values) {
  set_.AddNumbers(number, date, values);
  if (set_.DataCount() >= blockRows_) HandOver();
}

bool DataSetStream::SetValue(long long row, int series, double value) {
  if (row < written_ || row >= RowCount()) return false;
  set_.SetValue(series, static_cast<int>(row - written_), value);
  return true;
}

void DataSetStream::Wait() {
  if (writing_.valid()) writing_.get();  // passes on the writer's error
}

void DataSetStream::HandOver() {
  Wait();
  const int rows = set_.DataCount();
  if (rows == 0) return;
  last_ = set_.XValue()[static_cast<size_t>(rows) - 1];
  if (written_ == 0) {
    first_ = set_.XValue()[0];
    // Room for the head as it will be if the expected count holds (the dates of a head keep
    // their length in the usual formats).
    const long long expected = std::max<long long>(expectedRows_, rows);
    rowsAt_ = static_cast<off_t>(
        DataFileHead(set_, separator_, set_.Environment().datFormatSettings, expected, first_, last_).size());
    if (::lseek(rowsFd_, rowsAt_, SEEK_SET) < 0) throw DataFileError(CannotWrite(set_.FilePath()));
    // The spare's room becomes the set's: sized for a whole block at once, so that the next
    // block does not grow it row by row (and move it each time).
    spare_.ReserveRows(rows);
  }
  written_ += rows;
  // The set takes the spare's room, emptied; the full block goes to the writer.
  set_.SwapRows(spare_);
  set_.ClearDataCount();
  const std::string path = set_.FilePath();
  writing_ = std::async(std::launch::async, [this, path] {
    text_.Write(spare_, [this, &path](std::string_view bytes) { WriteAll(rowsFd_, bytes, path); });
  });
}

void DataSetStream::Finish() {
  HandOver();
  Wait();
  const std::string head =
      DataFileHead(set_, separator_, set_.Environment().datFormatSettings, written_, first_, last_);
  if (!HeadInPlace(head)) HeadAndCopy(head);
}

// The head fills the room before the rows, and the rows file takes the data file's name.
// False, with nothing changed at the path, when the head has another length or the file
// cannot be renamed.
bool DataSetStream::HeadInPlace(const std::string& head) {
  if (written_ == 0 || static_cast<off_t>(head.size()) != rowsAt_) return false;
  const std::string& path = set_.FilePath();
  if (::pwrite(rowsFd_, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()))
    throw DataFileError(CannotWrite(path));
  if (::rename(rowsPath_.c_str(), path.c_str()) != 0) return false;
  rowsNamed_ = true;
  return true;
}

void DataSetStream::HeadAndCopy(const std::string& head) {
  const std::string& path = set_.FilePath();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw DataFileError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  try {
    WriteAll(fd, head, path);
    CopyAll(rowsFd_, rowsAt_, fd, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) throw DataFileError(CannotWrite(path));
}

}  // namespace velmora
