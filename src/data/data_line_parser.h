#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "data/dat_header.h"
#include "data/data_set.h"
#include "data/date_time_text.h"

namespace velmora {

// Blanks and control characters off both ends.
std::string_view TrimControls(std::string_view s);

// One data line's fields into a row, in one pass and without allocating. One parser per
// thread: it keeps the last date it read to read the next line's date faster.
class DataLineParser {
 public:
  // kUnreadable: a row whose date and time could not be read; it takes `now` as its time.
  enum class Outcome { kBlank, kUnreadable, kRow };

  DataLineParser(const TDatHeader& header, const FormatSettings& fs, int currentYear, TDateTime now)
      : h_(header), fs_(fs), dates_(fs, currentYear), now_(now) {}

  // A value that is not a number raises ConvertError naming the line.
  Outcome Parse(std::string_view line, int lineNumber);

  // The row of the last line that gave kRow or kUnreadable.
  Cell Number() const { return number_; }
  TDateTime When() const { return when_; }
  std::span<const Cell> Values() const { return values_; }
  // The last line as it was read, without its outer blanks and line end.
  std::string_view Line() const { return line_; }

 private:
  class FieldCutter;
  bool ReadDateTime(FieldCutter& fields, TDateTime& when);
  Cell Value(std::string_view f, int lineNumber) const;

  const TDatHeader& h_;
  const FormatSettings& fs_;
  DataDateTimeReader dates_;
  TDateTime now_;
  std::string_view line_;
  Cell number_;
  TDateTime when_ = 0;
  std::vector<Cell> values_;
  std::string joined_;
};

}  // namespace velmora
