#pragma once
#include <functional>
#include <string_view>

#include "data/dat_header.h"
#include "data/data_set.h"

namespace velmora {

// What the data lines of a file are read with.
struct DataLinesFormat {
  const TDatHeader& header;
  const FormatSettings& settings;
  int currentYear = 0;
  TDateTime now = 0;  // the time of a row whose date and time cannot be read
};

// Reads the data lines of `text` (whose first line is line `firstLineNumber` of its file) into
// rows after those `data` holds, on up to `threads` threads, each taking a run of whole lines.
// The rows, unreadable lines and errors come out as one reader in file order gives them: a
// value that is not a number raises the error of the first such line. `progress` is called on
// the calling thread with the count of lines read so far. Returns the count of lines read.
int ReadDataLinesInParallel(std::string_view text, int firstLineNumber, const DataLinesFormat& format, TData& data,
                            unsigned threads, const std::function<void(int)>& progress);

}  // namespace velmora
