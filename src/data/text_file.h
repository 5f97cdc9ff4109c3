#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace velmora {

// A file written through a large buffer; closes itself. Errors raise DataFileError with the
// file's name.
class OutputFile {
 public:
  enum class Mode { Create, Append };
  OutputFile(const std::string& path, Mode mode);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  // Writes the buffer out once it holds more than a block.
  void WriteWhenFull(std::string& buffer);
  void Close();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

bool FileExists(const std::string& path);
// Whether the file's first block is text: no control bytes but tab, line ends, form feed
// and the end-of-file mark. A file that cannot be read counts as text.
bool LooksLikeText(const std::string& path);

}  // namespace velmora
