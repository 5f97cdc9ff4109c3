#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A whole file mapped read-only into memory, unmapped once. A file that cannot be opened or
// mapped (or is empty) gives an invalid map: callers then read it the ordinary way.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool valid() const { return data_ != nullptr; }
  std::string_view Text() const { return {data_, size_}; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace velmora
