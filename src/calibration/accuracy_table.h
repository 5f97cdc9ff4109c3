#pragma once
// Accuracy tables (.LAP, .LAS in; .LP1, .LS1 out): one row per recorder, TAB-separated columns
// with the serial, the accuracy of its calibration and its coefficients.
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/calibration_polynomial.h"

namespace velmora {

class TLAP {
 public:
  TLAP() = default;
  explicit TLAP(std::vector<std::string> columns) : Columns(std::move(columns)) {}

  std::vector<std::string> Columns;

  const std::string& GetSerial() const { return Column(0); }
  void SetSerial(const std::string& serial) { Column(0) = serial; }
  void Accuracy(double value);   // column 5, largest error × 1000
  void Reference(double value, char decimalSeparator);  // column 6
  // Column 7, mean error × 1000, unless the row's coefficients of `degree` start there.
  void AccuracyAvg(double value, int degree);
  void HC(const THC& coefficients, int degree);  // the last degree + 1 columns but one
  void Date(double dateTime);                    // the last column, dd-mm-yyyy
  // The columns joined by TAB; "NA" for a row without columns.
  std::string ToString() const;

  // The first column of the coefficients of `degree` in this row.
  int FirstCoefficientColumn(int degree) const { return int(Columns.size()) - degree - 2; }

 private:
  std::string& Column(int index);
  const std::string& Column(int index) const;
};
using TLAPs = std::vector<TLAP>;

inline constexpr std::size_t kMaxLapRows = 1024;

// The rows of a table file, trimmed lines split at TAB; empty lines skipped. A missing file gives
// an empty table; more than 1024 rows raise std::out_of_range.
TLAPs ReadLapFile(const std::filesystem::path& file);
// One line per row.
void WriteLapFile(const std::filesystem::path& file, const TLAPs& table);

}  // namespace velmora
