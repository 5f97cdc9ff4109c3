#include "data/text_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "data/data_errors.h"

namespace velmora {
namespace {
constexpr size_t kBlock = 1 << 20;
}

OutputFile::OutputFile(const std::string& path, Mode mode) : path_(path) {
  file_ = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
  if (!file_) throw DataFileError("Cannot create file \"" + path + "\". " + std::strerror(errno));
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

void OutputFile::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw DataFileError("Cannot write file \"" + path_ + "\". " + std::strerror(errno));
}

void OutputFile::WriteWhenFull(std::string& buffer) {
  if (buffer.size() < kBlock) return;
  Write(buffer);
  buffer.clear();
}

void OutputFile::Close() {
  if (!file_) return;
  const int rc = std::fclose(file_);
  file_ = nullptr;
  if (rc != 0) throw DataFileError("Cannot write file \"" + path_ + "\". " + std::strerror(errno));
}

std::string ReadWholeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw DataFileError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  std::string bytes;
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw DataFileError("Cannot read file \"" + path + "\".");
  return bytes;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace velmora
