#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// One data-file kind: its extension (upper case, no dot) and kind number.
struct FileKind {
  std::string_view extension;
  uint8_t number;
  std::string_view description;
};

std::span<const FileKind> FileKinds();

// ".DAT" -> 1 ... exact comparison (callers upper-case the extension); 1 for any other text.
uint8_t ExtToTrendTypeNr(std::string_view extensionWithDot);
// 1 -> "DAT" ...; 60 also gives "CBT"; "DAT" for any other number.
std::string TrendTypeNrToExt(int number);

}  // namespace velmora
