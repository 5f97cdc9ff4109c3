#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The default name "Save Window Data" offers for a data file: the numbered copy n$name.ext in the
// file's folder, or in a subfolder named by the leading number of a name that is not numbered
// yet (15T1234.DAT -> 15/1$15T1234.DAT). `folder` is where the copy goes; the caller creates it.
struct WindowDataName {
  std::filesystem::path folder;
  std::filesystem::path file;
};
WindowDataName DefaultWindowDataName(const std::filesystem::path& dataFile);

// The name the CSV export offers: the data file's path without the dot of its extension,
// followed by ".CSV" (15T1234.DAT -> 15T1234DAT.CSV).
std::filesystem::path DefaultCsvName(const std::filesystem::path& dataFile);

// The visible rows, counted from 0 in file order. Data lines are matched to them by their place
// among the file's data lines (blank lines, which the data set passes over, are no rows): the
// measurement numbers repeat in the buffer files (.HAT, .ACT), so they cannot tell the rows apart.
struct RowRange {
  long long first = 0;
  long long last = -1;  // first > last: no row
  bool Holds(long long row) const { return row >= first && row <= last; }
};

// Copies the data file's header and the data lines of `rows` to `target` (replaced when it
// exists). A header line holding "#0" and a tab becomes "#0\tDate-time:\t" + `savedAt`.
// DataFileError when either file cannot be opened or written.
void SaveWindowData(const std::filesystem::path& source, const std::filesystem::path& target, RowRange rows,
                    std::string_view savedAt);

// Writes the data lines of `rows` as a semicolon-separated file with a column header of the time
// part and the `captions`; missing values (underscores) become empty fields.
void ExportWindowCsv(const std::filesystem::path& source, const std::filesystem::path& target, RowRange rows,
                     const std::vector<std::string>& captions);

}  // namespace velmora
