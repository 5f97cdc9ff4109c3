#include "data/pasteurisation_header.h"

#include "core/file_listing.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace velmora {
namespace {

constexpr size_t kValueWidth = 7;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The value of a report line: seven characters from the second after its colon, trimmed. A line
// without a colon leaves the value as it was.
void TakeValue(const std::vector<std::string>& lines, size_t index, std::string& value) {
  if (index >= lines.size()) return;
  const std::string& line = lines[index];
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  const size_t from = colon + 2;
  value = from < line.size() ? Trimmed(line.substr(from, kValueWidth)) : std::string();
}

}  // namespace

void ReadPasteurisationHeader(const std::string& dataFileName, PuHeader& pu) {
  // The report may come from a system that ignores case, with its extension in another case.
  const std::string report = ExistingWithExtension(dataFileName, ".CIT");
  if (report.empty()) {
    pu.flag1 = false;
    return;
  }
  std::ifstream in(report, std::ios::binary);
  if (!in) return;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  pu.flag1 = false;
  pu.flag2 = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("#Pasteurisation data") != std::string::npos) {
      TakeValue(lines, i + 2, pu.totalText);
      TakeValue(lines, i + 3, pu.timeText);
      TakeValue(lines, i + 4, pu.tempRefText);
      pu.flag1 = true;
    } else if (lines[i].find("#Co2 data") != std::string::npos) {
      TakeValue(lines, i + 2, pu.maxCo2Text);
      pu.flag2 = true;
    }
  }
}

}  // namespace velmora
