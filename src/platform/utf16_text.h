#pragma once
// UTF-16 text as Windows writes it (Notepad's "Unicode" files), to and from the program's UTF-8.
#include <string>
#include <string_view>

namespace velmora::platform {

enum class Utf16Order { LittleEndian, BigEndian };

// The bytes of UTF-16 text (no byte-order mark) as UTF-8. A lone surrogate keeps its code unit
// as a three-byte sequence, so that Utf8ToUtf16 gives the same bytes back; a last odd byte is
// left out.
std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order);
// UTF-8 as UTF-16 bytes (no byte-order mark); a byte that starts no valid sequence becomes U+FFFD.
std::string Utf8ToUtf16(std::string_view utf8, Utf16Order order);

}  // namespace velmora::platform
