/*
 * Keeps a list of strings under numbered INI keys. The writer leaves gaps where entries are empty
 * and the reader closes them, so positions are not preserved over a round trip.
 */
#include "shell/ini_lists.h"

#include "platform/ini_file.h"

namespace velmora {

namespace {
std::string Key(std::string_view prefix, int position) { return std::string(prefix) + std::to_string(position); }
}  // namespace

void WriteRecentList(platform::IniFile& ini, std::string_view section, std::string_view prefix,
                     const std::vector<std::string>& entries, int maxEntries) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].empty()) ini.WriteString(section, Key(prefix, int(i) + 1), entries[i]);
  // With "a", "" and "c" and a maximum of 4, keys 1 and 3 are written and 2 and 4 deleted; reading
  // back gives "a", "c".
  for (int position = 1; position <= maxEntries; ++position) {
    const std::size_t i = std::size_t(position - 1);
    if (i >= entries.size() || entries[i].empty()) ini.DeleteKey(section, Key(prefix, position));
  }
}

std::vector<std::string> ReadRecentList(const platform::IniFile& ini, std::string_view section, std::string_view prefix,
                                        int maxEntries) {
  std::vector<std::string> entries;
  for (int position = 1; position <= maxEntries; ++position) {
    std::string value = ini.ReadString(section, Key(prefix, position), "");
    if (!value.empty()) entries.push_back(std::move(value));
  }
  return entries;
}

}  // namespace velmora
