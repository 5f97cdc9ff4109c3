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

}  // namespace velmora::test
