#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::platform {

// The path an archive entry names below its target folder, "\" read as "/"; empty when the
// name is absolute or climbs out with "..", so the entry cannot land outside the folder.
std::filesystem::path SafeEntryPath(std::string_view entryName);

// Extracts the zip archive `archive` into `target` (created when missing), keeping the
// folders stored in the archive. All names are checked before anything is written: an entry
// that would land outside `target` refuses the whole archive. Throws std::runtime_error.
void ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& target);

}  // namespace velmora::platform
