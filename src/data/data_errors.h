#pragma once
#include <stdexcept>
#include <string>

namespace velmora {

// A text that does not convert to the number, colour or Boolean a field needs.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside the arrays of a data set or workbook.
class RangeError : public std::out_of_range {
 public:
  explicit RangeError(const std::string& what = "Range check error") : std::out_of_range(what) {}
};

// A data file that cannot be opened, read or written, or whose content is not a data file.
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velmora
