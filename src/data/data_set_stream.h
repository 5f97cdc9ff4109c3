#pragma once
#include <sys/types.h>

#include <future>
#include <span>
#include <string>

#include "data/data_row_text.h"
#include "data/data_set.h"
#include "core/cache_line.h"

namespace velmora {

// Writes a data set's file while its rows are still being made, so that a long conversion
// holds two blocks of rows rather than all of them. A full block becomes text on a thread of
// its own while the next block fills; the text waits in a file beside the data file
// until Finish, which writes the head (it counts the rows and names the first and last date)
// and then the rows behind it. The file is the one WriteToFile would write from all the rows.
// The rows are written behind room for the head as it is expected to be: when the head comes
// out that long, it goes into that room and the rows file becomes the data file, uncopied.
class alignas(kCacheLine) DataSetStream {
 public:
  static constexpr int kBlockRows = 1 << 16;

  // `set` gives the meta lines, the series and the file path, and holds the block being filled.
  DataSetStream(TData& set, std::string_view fieldSeparator, int blockRows = kBlockRows);
  ~DataSetStream();
  DataSetStream(const DataSetStream&) = delete;
  DataSetStream& operator=(const DataSetStream&) = delete;

  void Add(Cell number, TDateTime date, std::span<const Cell> values);
  void AddNumbers(double number, TDateTime date, std::span<const double> values);
  // Hands the last block to its writer: sets that end together then write their last rows
  // side by side.
  void EndRows() { HandOver(); }
  // About how many rows the set will hold: the room left for the head before the rows is
  // sized for that count, so that the head can be put in place rather than the rows copied.
  void ExpectRows(long long rows) { expectedRows_ = rows; }
  // True once the first block went to the writer: the room for the head is set.
  bool HeadRoomSet() const { return written_ > 0; }
  // Writes the data file at the set's path; errors raise DataFileError.
  void Finish();
  long long RowCount() const { return written_ + set_.DataCount(); }
  // Replaces a value of row `row` (counted from the first row of the file) while its block is
  // still held; false for a row already handed to the writer or not yet added.
  bool SetValue(long long row, int series, double value);

 private:
  void HandOver();
  void Wait();
  bool HeadInPlace(const std::string& head);
  void HeadAndCopy(const std::string& head);

  TData& set_;
  std::string separator_;
  int blockRows_;
  TDataOld spare_;  // the block being written while the set fills the next
  DataRowText text_;
  std::future<void> writing_;
  std::string rowsPath_;
  int rowsFd_ = -1;
  bool rowsNamed_ = false;  // the rows file became the data file
  long long expectedRows_ = 0;
  off_t rowsAt_ = 0;  // where the rows begin in the rows file: the room for the head
  long long written_ = 0;
  TDateTime first_ = 0, last_ = 0;
};

}  // namespace velmora
