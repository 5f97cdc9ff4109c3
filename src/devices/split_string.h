#pragma once
// The line splitter of the Argos import: fields end at the delimiter only (blanks stay in
// the field); a field in double quotes loses its quotes and may hold the delimiter.
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ISplitString {
 public:
  virtual ~ISplitString() = default;
  // Clears `ListOfStrings` and fills it with the fields of `Str`.
  virtual void Split(char Delimiter, std::string_view Str, std::vector<std::string>& ListOfStrings) const = 0;
};

class TSplitString : public ISplitString {
 public:
  void Split(char Delimiter, std::string_view Str, std::vector<std::string>& ListOfStrings) const override;
};

}  // namespace velmora
