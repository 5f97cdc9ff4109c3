#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {

// Builds a zip archive in memory, item by item, and hands back its bytes. Items are deflated;
// "\" in an item name is stored as "/". Errors raise std::runtime_error with libzip's text.
class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void Add(std::string_view name, std::string_view bytes);
  // Closes the archive and returns it; the writer takes no more items afterwards.
  std::string Finish();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace velmora::platform
