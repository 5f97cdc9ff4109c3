#pragma once
// A text report collected in memory and written whole: Windows-1252, CR LF
// line ends, an existing file replaced.
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

class ReportFile {
 public:
  explicit ReportFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& path() const { return path_; }
  void line(std::string text = {}) { lines_.push_back(std::move(text)); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Deletes an existing file first; false when the file could not be deleted,
  // created or written completely.
  bool save() const;

 private:
  std::filesystem::path path_;
  std::vector<std::string> lines_;
};

}  // namespace velmora
