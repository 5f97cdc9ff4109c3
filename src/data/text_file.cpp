/*
 * Writes output files through an owning wrapper around a C stream, and tests paths for existence
 * and text content. A caller may collect text in its own string and pass it to WriteWhenFull
 * repeatedly, but must hand the remainder to Write before Close. The destructor closes silently,
 * so only an explicit Close reports a failure in the final flush.
 */
#include "data/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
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
  // Cleared before the result is checked, so the destructor does not close the stream again when
  // this throws.
  file_ = nullptr;
  if (rc != 0) throw DataFileError("Cannot write file \"" + path_ + "\". " + std::strerror(errno));
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool LooksLikeText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char block[4096];
  in.read(block, sizeof block);
  const std::string_view head(block, static_cast<size_t>(in.gcount()));
  return std::none_of(head.begin(), head.end(), [](char c) {
    // Without the cast, a signed char of 0x80 or above would be negative and count as a control
    // byte.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != '\f' && b != 0x1A;
  });
}

}  // namespace velmora
