/*
 * Splits a path at its last slash or backslash, and builds window keys and captions from the
 * pieces. The other functions depend on NameStart for the split, so both separators work on either
 * platform.
 */
#include "data/tabular_window_key.h"

#include <cctype>

namespace velmora {
namespace {

size_t NameStart(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string FileNameOf(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string FolderOf(std::string_view path) {
  const size_t start = NameStart(path);
  // A file directly under the root, such as "/a.dat", also gives an empty folder.
  return start == 0 ? std::string() : std::string(path.substr(0, start - 1));
}

std::string TabularWindowKey(std::string_view path, bool keyByExtension) {
  const std::string name = FileNameOf(path);
  const size_t dot = name.find_last_of('.');
  std::string key;
  if (keyByExtension) {
    // A name without a dot leaves the key empty here.
    if (dot != std::string::npos)
      for (char c : name.substr(dot)) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else {
    key = dot == std::string::npos ? name : name.substr(0, dot);
  }
  for (size_t i = 0; i < key.size(); ++i)
    if (key[i] >= 'A' && key[i] <= 'Z') return key.substr(i);
  // Reached when the key has no capital A to Z; it is then used whole.
  return key;
}

std::string FileWindowCaption(std::string_view kind, std::string_view path) {
  return std::string(kind) + " \"" + FileNameOf(path) + " (" + FolderOf(path) + ")\"";
}

}  // namespace velmora
