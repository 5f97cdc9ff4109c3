#pragma once
// A file's whole content as the tests compare it: bytes as written, no line-end translation.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace velmora::test {

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace velmora::test
