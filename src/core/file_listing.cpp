/*
 * Lists and matches file names on disk and takes names apart into number, base and extension.
 * ListFiles is the base of the numbered listing, which only reorders its result, while
 * ExistingWithExtension builds the wanted name with ChangeFileExt and scans the folder itself when
 * that exact name is absent. Folders that cannot be opened give empty results.
 */
#include "core/file_listing.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velmora {

int LeadingFileNumber(std::string_view name) {
  size_t end = name.find('-');
  // The "$" counts only without any "-": "12$A" gives 12, but "12$A-3" is cut at the "-" and gives
  // -1, as "12$A" is no number.
  if (end == std::string_view::npos) end = name.find('$');
  if (end == std::string_view::npos || end == 0) return -1;
  std::string_view prefix = name.substr(0, end);
  // from_chars accepts no plus sign, so it is dropped first; a lone "+" leaves an empty prefix and
  // gives -1.
  if (prefix.front() == '+') prefix.remove_prefix(1);
  int value = 0;
  const auto [stop, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), value);
  if (prefix.empty() || error != std::errc() || stop != prefix.data() + prefix.size()) return -1;
  return value;
}

namespace {
// A file mask knows only "*" and "?": a "[" or a "\\" of a recorder's name stands for itself.
std::string MaskPattern(std::string_view mask) {
  std::string pattern;
  // "[[]" is a bracket expression matching just "[". The backslash needs no such treatment because
  // ListFiles passes FNM_NOESCAPE.
  for (const char c : mask) pattern += c == '[' ? std::string_view("[[]") : std::string_view(&c, 1);
  return pattern;
}
}  // namespace

std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view mask) {
  std::vector<std::string> names;
  const std::string pattern = MaskPattern(mask);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code typeError;
    if (entry.is_directory(typeError)) continue;
    const std::string name = entry.path().filename().string();
    // FNM_PERIOD keeps a leading "*" or "?" from matching names that start with a dot.
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD | FNM_NOESCAPE) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ListFilesSortedByNumber(const std::filesystem::path& folder, std::string_view mask,
                                                 bool sort) {
  auto names = ListFiles(folder, mask);
  if (sort)
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      // Names without a number count as -1 and so come first.
      return LeadingFileNumber(a) < LeadingFileNumber(b);
    });
  return names;
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder: "a.b/NAME" gains the extension instead of
  // being cut to "a".
  const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(fileName.substr(0, hasExtension ? dot : fileName.size())) + std::string(extension);
}

std::string ExistingWithExtension(std::string_view fileName, std::string_view extension) {
  namespace fs = std::filesystem;
  const std::string exact = ChangeFileExt(fileName, extension);
  std::error_code error;
  if (fs::exists(exact, error)) return exact;
  const fs::path wanted(exact);
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  const std::string stem = wanted.stem().string();
  const std::string ext = wanted.extension().string();
  const auto sameIgnoringCase = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
             return std::tolower(x) == std::tolower(y);
           });
  };
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code typeError;
    if (entry.is_directory(typeError)) continue;
    const fs::path& path = entry.path();
    // Only the extension ignores case; the stem must match exactly.
    if (path.stem().string() == stem && sameIgnoringCase(path.extension().string(), ext))
      found.push_back(path.filename().string());
  }
  if (found.empty()) return {};
  // Directory order is unspecified, so the smallest name is picked to give the same answer each
  // time.
  const std::string& first = *std::min_element(found.begin(), found.end());
  return wanted.has_parent_path() ? (folder / first).string() : first;
}

}  // namespace velmora
