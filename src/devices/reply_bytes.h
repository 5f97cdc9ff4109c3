#pragma once
// The bytes of a recorder's answer as the live readers take them from the link's buffer
// (byte 0 is the command's echo).
#include <cstdint>
#include <vector>

#include "link/link_session.h"

namespace velmora {

// The word whose low byte is at firstByte.
inline uint16_t ReplyWord(const LinkSession& link, int firstByte) {
  return static_cast<uint16_t>(link.gIoBuffer[firstByte] | (link.gIoBuffer[firstByte + 1] << 8));
}

// The count bytes after the echo.
inline std::vector<uint8_t> ReplyBytes(const LinkSession& link, int count) {
  return {link.gIoBuffer.begin() + 1, link.gIoBuffer.begin() + 1 + count};
}

}  // namespace velmora
