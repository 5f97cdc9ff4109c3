#pragma once
// The File menu's recent lists: full paths, newest first, at most 20, compared
// without regard to case; each entry has a numbered menu item.
#include <string>
#include <string_view>
#include <vector>

#include "shell/type_ini.h"

namespace velmora {

// kRecentListMax (20) comes from the type INI, which stores the lists.

// Puts the entry at the top (moving it there when the list holds it already) and
// drops the oldest entries beyond the maximum. An empty entry changes nothing.
void AddRecentEntry(std::vector<std::string>& list, std::string_view entry);

// Caption of menu item `index` (from 0): "&1 " .. "&9 ", "1&0 ", then "11 " ..,
// followed by the entry with every "&" doubled so it shows as written.
std::string RecentItemCaption(int index, std::string_view entry);
// The entry a caption shows: the text after the first blank, "&&" back to "&".
std::string RecentItemPath(std::string_view caption);

}  // namespace velmora
