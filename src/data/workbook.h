#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

// A cell of a workbook sheet: nothing, an integer, a real or a text (UTF-8).
using WorkbookCell = std::variant<std::monostate, int64_t, double, std::string>;

// One worksheet: cells by row and column, from 0.
class TExcelSheet {
 public:
  explicit TExcelSheet(std::string title);
  const std::string& Title() const { return FTitle; }
  // Rows are filled in ascending order: a row more than 10 beyond the rows so far, or a
  // negative index, raises RangeError.
  void SetValue(WorkbookCell value, int row, int column);
  int MaxRow() const { return FMaxRow; }
  int MaxCol() const { return FMaxCol; }
  // The worksheet part.
  std::string SaveToString() const;

  // "A" .. "Z", "AA" .. "ZZ", then three letters; a negative column raises RangeError.
  static std::string GetColText(int column);

 private:
  std::string FTitle;
  int FMaxRow = -1;
  int FMaxCol = -1;
  std::vector<std::vector<WorkbookCell>> FValues;
};

// A spreadsheet package (.xlsx) of sheets, written without any spreadsheet program.
class TExcelWorkBook {
 public:
  TExcelWorkBook();
  TExcelSheet& CreateSheet(std::string title);
  int SheetCount() const { return static_cast<int>(FSheets.size()); }
  // Replaces the file; DataFileError when it cannot be created or written.
  void SaveAs(const std::string& path) const;
  // The package's bytes.
  std::string SaveToString() const;

 private:
  std::vector<std::unique_ptr<TExcelSheet>> FSheets;
};

// Text for XML element content: "&", "<" and ">" as entities, control characters other than
// tab and line feed as "_xHHHH_", and a literal "_xHHHH_" protected by escaping its "_".
std::string EscapeCellText(std::string_view text);

}  // namespace velmora
