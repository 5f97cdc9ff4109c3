/*
 * Unpacks a zip archive into a folder in two passes. The first turns the entry names into relative
 * paths through SafeEntryPath and collects them; the second creates the folders and copies the
 * data block by block. A refused name therefore throws before the target folder is even created,
 * whereas a read or write error in the second pass leaves the files extracted so far.
 */
#include "platform/zip_reader.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora::platform {

std::filesystem::path SafeEntryPath(std::string_view entryName) {
  std::string name(entryName);
  for (char& c : name)
    if (c == '\\') c = '/';
  // Refuses rooted names and drive letters such as "C:x"; the backslashes are already slashes
  // here, so "\\server" is caught too.
  if (name.empty() || name.front() == '/' || (name.size() > 1 && name[1] == ':')) return {};
  std::filesystem::path path;
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "..") return {};
    // A trailing slash yields an empty last part: "a/./b/" becomes a/b.
    if (part.empty() || part == ".") continue;
    path /= part;
  }
  return path;
}

void ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& target) {
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error),
                                                     &zip_discard);
  if (!zip) throw std::runtime_error("The archive " + archive.filename().string() + " cannot be read");
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  struct Entry {
    zip_uint64_t index;
    std::filesystem::path path;
    bool folder;
  };
  std::vector<Entry> entries;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    const std::filesystem::path path = name ? SafeEntryPath(name) : std::filesystem::path();
    // A name that reduces to nothing, such as "./", is refused as well.
    if (path.empty())
      throw std::runtime_error("The archive " + archive.filename().string() + " holds the entry \"" +
                               (name ? name : "") + "\" outside its folder");
    const std::string_view text(name);
    // The folder mark is read from the raw name, since SafeEntryPath drops the trailing slash. The
    // text is not empty here, so back() is valid.
    entries.push_back({zip_uint64_t(i), path, text.back() == '/' || text.back() == '\\'});
  }
  std::filesystem::create_directories(target);
  std::vector<char> block(1 << 16);
  for (const Entry& entry : entries) {
    const std::filesystem::path out = target / entry.path;
    if (entry.folder) {
      std::filesystem::create_directories(out);
      continue;
    }
    std::filesystem::create_directories(out.parent_path());
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(zip.get(), entry.index, 0), &zip_fclose);
    if (!in) throw std::runtime_error("The archive " + archive.filename().string() + " cannot be read");
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("Cannot create " + out.string());
    for (;;) {
      const zip_int64_t n = zip_fread(in.get(), block.data(), block.size());
      if (n < 0) throw std::runtime_error("The archive " + archive.filename().string() + " is damaged");
      if (n == 0) break;
      file.write(block.data(), std::streamsize(n));
    }
    // A failed write stays in the stream's state, so this one test covers the whole copy as well
    // as the data still buffered.
    if (!file.flush()) throw std::runtime_error("Cannot write " + out.string());
  }
}

}  // namespace velmora::platform
