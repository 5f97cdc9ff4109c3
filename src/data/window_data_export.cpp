/*
 * Copies a range of rows from a text data file into a new data file or a CSV file, and proposes
 * names for both. SaveWindowData and ExportWindowCsv read line by line: leading lines that start
 * with '#' form the header, and from the first other line on, lines that are not blank count as
 * rows from 0. Files are opened in binary mode, so line ends are stripped and written by hand.
 * Failures to open, create or write throw DataFileError.
 */
#include "data/window_data_export.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "data/data_errors.h"
#include "platform/text_codec.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

// Removes the text up to and including the first `mark` when it stands at the second
// character or later; true when it did.
bool DropNumberPrefix(std::string& name, char mark) {
  const size_t at = name.find(mark);
  if (at == std::string::npos || at == 0) return false;
  name.erase(0, at + 1);
  return true;
}

std::ifstream OpenSource(const fs::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw DataFileError("Cannot open file " + source.string());
  return in;
}

std::ofstream CreateTarget(const fs::path& target) {
  std::error_code ignored;
  // A failed removal is ignored, because opening with trunc empties an old file anyway and reports
  // a target that can't be written.
  fs::remove(target, ignored);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) throw DataFileError("Cannot create file " + target.string());
  return out;
}

void Finish(std::ofstream& out, const fs::path& target) {
  // Closing flushes the last buffered output, so the stream is tested only afterwards; a full disk
  // may not show up earlier.
  out.close();
  if (!out) throw DataFileError("Cannot write file " + target.string());
}

bool GetLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// A data line of the data set: a line with more than blanks and control characters.
bool IsDataLine(std::string_view line) {
  // The cast matters where char is signed: code page bytes from 0x80 up would be negative and
  // count as blank.
  return std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

// The digit after "<label>:" and a tab in a header line.
int HeaderDigit(std::string_view line) {
  const size_t colon = line.find(':');
  // The length is tested before the characters are read. A header "#1", tab, "Field separation:",
  // tab, "1" gives 1.
  if (colon == std::string_view::npos || colon + 2 >= line.size() || line[colon + 1] != '\t' || line[colon + 2] < '0' ||
      line[colon + 2] > '9')
    throw DataFileError("Invalid header line in data file: " + std::string(line));
  return line[colon + 2] - '0';
}

}  // namespace

WindowDataName DefaultWindowDataName(const fs::path& dataFile) {
  const std::string ext = dataFile.extension().string();
  const std::string joined = (dataFile.parent_path() / dataFile.stem()).string() + (ext.empty() ? "" : ext.substr(1));
  // The last three characters become the extension, wherever the dot was: "ABC.dat" is joined to
  // "ABCdat" and split into "ABC" and "dat", and a bare "ABCDEF" gives "ABC" and "DEF".
  const size_t split = joined.size() >= 3 ? joined.size() - 3 : 0;
  const std::string e = joined.substr(split);
  const fs::path b = joined.substr(0, split);

  std::string name = b.filename().string();
  fs::path folder = b.parent_path();
  bool numbered = DropNumberPrefix(name, '$');
  // The call stands first so that it runs even when a '$' prefix was already dropped; "3$7-X"
  // becomes "X".
  numbered = DropNumberPrefix(name, '-') || numbered;

  size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  // "0012ABC.dat" goes to subfolder "12" as "1$0012ABC.dat". A name that had a prefix stays in its
  // folder, as does one made of digits alone.
  if (!numbered && digits > 0 && digits < name.size()) {
    std::string number = name.substr(0, digits);
    // Keeps the last digit when all are zeros, so "000" becomes "0".
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    folder /= number;
  }
  fs::path file;
  // Takes the first number not in use; neither the folder nor the file is created here.
  for (int n = 1;; ++n) {
    file = folder / (std::to_string(n) + "$" + name + "." + e);
    if (!fs::exists(file)) break;
  }
  return {folder, file};
}

fs::path DefaultCsvName(const fs::path& dataFile) {
  const std::string ext = dataFile.extension().string();
  // The old extension stays in the name, so "A.dat" gives "Adat.CSV" and files that differ only in
  // extension get different names.
  return (dataFile.parent_path() / dataFile.stem()).string() + (ext.empty() ? "" : ext.substr(1)) + ".CSV";
}

void SaveWindowData(const fs::path& source, const fs::path& target, RowRange rows, std::string_view savedAt) {
  std::ifstream in = OpenSource(source);
  std::ofstream out = CreateTarget(target);
  std::string line;
  bool header = true;
  long long row = 0;
  while (GetLine(in, line)) {
    if (header && !line.empty() && line[0] == '#') {
      if (line.find("#0\t") != std::string::npos) line = "#0\tDate-time:\t" + std::string(savedAt);
      out << line << "\r\n";
      continue;
    }
    // Even an empty line ends the header; a '#' line after it counts as a row.
    header = false;
    if (!IsDataLine(line)) continue;
    // Rows past the range end the reading early, which spares going through the rest of a long
    // file.
    if (row > rows.last) break;
    if (rows.Holds(row++)) out << line << "\r\n";
  }
  Finish(out, target);
}

void ExportWindowCsv(const fs::path& source, const fs::path& target, RowRange rows,
                     const std::vector<std::string>& captions) {
  std::ifstream in = OpenSource(source);
  std::string line;
  std::string timePart;
  // Stays empty when the header names no separator, and then no character is turned into ';'.
  std::optional<char> separator;
  std::vector<std::string> lines;
  bool header = true;
  long long dataRow = 0;
  while (GetLine(in, line)) {
    if (header && !line.empty() && line[0] == '#') {
      if (line.find("Field separation:") != std::string::npos)
        separator = HeaderDigit(line) == 1 ? ' ' : '\t';
      else if (line.find("Date & Time:") != std::string::npos || line.find("File Type:") != std::string::npos ||
               line.find("File type:") != std::string::npos)
        timePart = HeaderDigit(line) == 0 ? "Number;Date;Time" : "Number;Date-Time";
      continue;
    }
    header = false;
    if (!IsDataLine(line)) continue;
    if (dataRow > rows.last) break;
    if (!rows.Holds(dataRow++)) continue;
    std::string row;
    row.reserve(line.size());
    // Underscores vanish and each separator becomes one ';', so two in a row keep an empty field.
    // With tabs, "1", tab, "_2.5" becomes "1;2.5".
    for (char c : line) {
      if (c == '_') continue;
      row += separator && c == *separator ? ';' : c;
    }
    lines.push_back(std::move(row));
  }
  // The header was read whole before the target is touched, so a bad header leaves no file.
  std::ofstream out = CreateTarget(target);
  out << timePart;
  // The data lines come over in the file's own code page; the captions are turned back into it.
  for (const std::string& caption : captions) out << ';' << platform::Utf8ToCp1252(caption);
  out << "\r\n";
  for (const std::string& row : lines) out << row << "\r\n";
  Finish(out, target);
}

}  // namespace velmora
