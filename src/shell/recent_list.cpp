/*
 * Keeps a most-recent-first list without duplicates and converts its entries to menu captions and
 * back.
 */
#include "shell/recent_list.h"

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

void AddRecentEntry(std::vector<std::string>& list, std::string_view entry) {
  if (entry.empty()) return;
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const std::string& e) { return SameIgnoringCase(e, entry); });
  if (found != list.end()) {
    // Moves the match to the front and keeps the order of the rest: A B C with C found becomes C A
    // B. The stored spelling stays, not that of the new entry.
    std::rotate(list.begin(), found, found + 1);
    return;
  }
  list.insert(list.begin(), std::string(entry));
  if (list.size() > std::size_t(kRecentListMax)) list.resize(kRecentListMax);
}

// Index 0 gives "&1 ", index 9 "1&0 " and index 10 "11 " without an access key.
std::string RecentItemCaption(int index, std::string_view entry) {
  std::string caption;
  if (index < 9)
    caption = "&" + std::to_string(index + 1) + " ";
  else if (index == 9)
    caption = "1&0 ";
  else
    caption = std::to_string(index + 1) + " ";
  for (char c : entry) {
    caption += c;
    if (c == '&') caption += '&';
  }
  return caption;
}

// Cuts at the first blank, which ends the number, so blanks inside the path survive; each doubled
// "&" becomes one again.
std::string RecentItemPath(std::string_view caption) {
  const auto blank = caption.find(' ');
  if (blank == std::string_view::npos) return {};
  std::string path;
  for (std::size_t i = blank + 1; i < caption.size(); ++i) {
    path += caption[i];
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') ++i;
  }
  return path;
}

}  // namespace velmora
