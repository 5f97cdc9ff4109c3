#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The integer before the first "-", or when there is none before the first "$"; -1 when neither
// exists, the name is empty or the prefix is not a number. Numbered copies are named "12-NAME".
int LeadingFileNumber(std::string_view name);

// Names of the files (not folders) in `folder` matching the wildcard mask ("*", "?"), compared
// without regard to case as masks were on the original's file system; in name order.
std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view mask);

// The same, ordered by LeadingFileNumber when `sort` is set (equal numbers keep name order).
std::vector<std::string> ListFilesSortedByNumber(const std::filesystem::path& folder, std::string_view mask, bool sort);

// The file name with its extension replaced by `extension` (which carries its dot, or is empty).
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);

// The companion of `fileName` with the extension `extension` as it stands on disk: that name when
// it exists, else the first file (in name order) of the same folder and name whose extension
// differs only in case, as a file copied from a system that ignores case may be; empty when none.
std::string ExistingWithExtension(std::string_view fileName, std::string_view extension);

}  // namespace velmora
