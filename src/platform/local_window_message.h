#pragma once
// Messages to another program's window on the same machine, in place of
// finding a top-level window by its class and sending it a copy of some data:
// the receiving program listens on a local datagram socket named after its
// window class, in the user's own runtime folder: only the same user's programs
// receive it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora::platform {

// The socket path a program with the window class `windowClass` listens on:
// $XDG_RUNTIME_DIR/velmora-window-<class>.sock; empty without a runtime folder.
std::string LocalWindowAddress(std::string_view windowClass);

// Sends `tag` (4 bytes, least significant first) and `data` to the window's program; false when
// no such program listens, the socket is not this user's, or it does not take the message
// within `timeoutMs`.
bool SendCopyData(std::string_view windowClass, uint32_t tag, std::span<const uint8_t> data, int timeoutMs);

}  // namespace velmora::platform
