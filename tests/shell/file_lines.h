// The lines of a file the program wrote, as the tests read them back.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::test {

// Every line of `file`, without its line end (CR LF or LF); none when the file is missing.
inline std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The data lines of `file`: every line but the header lines ("#...") and the empty ones.
inline std::vector<std::string> DataLines(const std::filesystem::path& file) {
  std::vector<std::string> rows;
  for (const std::string& line : FileLines(file))
    if (!line.empty() && line[0] != '#') rows.push_back(line);
  return rows;
}

// The value cells (those after the number and the time) of each data line of `file`; header
// lines ("#...") and empty lines are passed over.
inline std::vector<std::vector<std::string>> DataCells(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : FileLines(file)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
      cells.push_back(line.substr(at, tab - at));
    cells.push_back(line.substr(at));
    rows.emplace_back(cells.size() > 2 ? cells.begin() + 2 : cells.end(), cells.end());
  }
  return rows;
}

}  // namespace velmora::test
