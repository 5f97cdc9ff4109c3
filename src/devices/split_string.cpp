#include "devices/split_string.h"

namespace velmora {

namespace {

// One field from `pos` on; `pos` ends on the delimiter after it (or past the end).
std::string TakeField(char delimiter, std::string_view s, std::size_t& pos) {
  std::string field;
  if (pos < s.size() && s[pos] == '"') {
    ++pos;
    while (pos < s.size()) {
      if (s[pos] == '"') {
        if (pos + 1 < s.size() && s[pos + 1] == '"') {  // a doubled quote is one quote
          field += '"';
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      field += s[pos++];
    }
  }
  while (pos < s.size() && s[pos] != delimiter) field += s[pos++];
  return field;
}

}  // namespace

void TSplitString::Split(char Delimiter, std::string_view Str, std::vector<std::string>& ListOfStrings) const {
  ListOfStrings.clear();
  if (Str.empty()) return;
  std::size_t pos = 0;
  for (;;) {
    ListOfStrings.push_back(TakeField(Delimiter, Str, pos));
    if (pos >= Str.size()) return;
    ++pos;                    // the delimiter
    if (pos == Str.size()) {  // a delimiter at the end leaves an empty last field
      ListOfStrings.emplace_back();
      return;
    }
  }
}

}  // namespace velmora
