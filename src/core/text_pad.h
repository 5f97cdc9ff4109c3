#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The filled-up texts of the text reports. A text already as long as asked stays unchanged.
std::string Spaces(size_t count);
std::string PadLeftZeros(size_t width, std::string_view text);
std::string PadLeftSpaces(size_t width, std::string_view text);
std::string PadRightSpaces(size_t width, std::string_view text);

// Only the characters of the letter set "a".."z", "A".."Z", "þæöÞÆÖ", in their order.
std::string KeepLetters(std::string_view text);

// True when every character, in Windows-1252, is defined there and is not a control character
// (tabs and line breaks count as control characters); an empty text is printable.
bool IsPrintableText(std::string_view text);

}  // namespace velmora
