#pragma once
// Recent lists in INI files: one key per entry, the key being a prefix and the
// entry's position from 1.
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace platform {
class IniFile;
}

// Writes the non-empty entries under prefix + position and removes the keys of
// the positions up to `maxEntries` that no longer hold an entry, so a shorter
// list does not read back with the old entries after it.
void WriteRecentList(platform::IniFile& ini, std::string_view section, std::string_view prefix,
                     const std::vector<std::string>& entries, int maxEntries);

// The non-empty values of prefix + 1 .. prefix + maxEntries, in order.
std::vector<std::string> ReadRecentList(const platform::IniFile& ini, std::string_view section, std::string_view prefix,
                                        int maxEntries);

}  // namespace velmora
