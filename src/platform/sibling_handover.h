#pragma once
// Hand-over of a file to a sibling application of the same maker (Dulse,
// Tessaro, ...): each running application listens on a Unix-domain socket of
// its own in $XDG_RUNTIME_DIR, readable and writable by its user only. A
// message is a tag and a UTF-8 text; the receiver answers one byte.
//
//   message: tag (uint32, little-endian), length (uint32, little-endian), the text
//   answer:  1 taken, 0 refused
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace velmora::platform {

// The tag of a group or data file handed over.
inline constexpr uint32_t kHandoverFileTag = 51;
inline constexpr std::chrono::milliseconds kHandoverTimeout{2000};
inline constexpr uint32_t kHandoverMaxText = 65536;

// $XDG_RUNTIME_DIR/brinmoor-<application>.sock; none without a runtime folder.
std::optional<std::filesystem::path> HandoverSocketPath(std::string_view applicationName);

enum class HandoverResult {
  Delivered,   // the receiver took the message
  NoReceiver,  // no application of that name listens (or its socket is not this user's)
  NoAnswer,    // it did not take the message within the time-out
};

// Connects to the application's socket; none when no running instance listens there.
UniqueFd ConnectToSibling(std::string_view applicationName);
// Sends one message over a connection and waits for the answer at most `timeout`.
HandoverResult SendOverConnection(UniqueFd& connection, uint32_t tag, std::string_view text,
                                  std::chrono::milliseconds timeout);
// Both in one.
HandoverResult SendToSibling(std::string_view applicationName, uint32_t tag, std::string_view text,
                             std::chrono::milliseconds timeout = kHandoverTimeout);

struct HandoverMessage {
  uint32_t tag = 0;
  std::string text;
};

// The listening side: the application's socket, created with mode 0600 and removed again.
// Only connections of the same user are read.
class HandoverReceiver {
 public:
  // Throws std::system_error when the socket cannot be made (also when another instance
  // listens there already).
  explicit HandoverReceiver(std::string_view applicationName);
  ~HandoverReceiver();
  HandoverReceiver(const HandoverReceiver&) = delete;
  HandoverReceiver& operator=(const HandoverReceiver&) = delete;

  int fd() const { return listener_.get(); }
  const std::filesystem::path& path() const { return path_; }

  // Accepts one connection (waiting at most `timeout`), reads its message and answers what
  // `take` returns. None when nothing came, the peer is another user or the message is bad.
  std::optional<HandoverMessage> ReceiveOne(std::chrono::milliseconds timeout,
                                            const std::function<bool(const HandoverMessage&)>& take);

 private:
  std::filesystem::path path_;
  UniqueFd listener_;
};

// A regular file the user may execute.
bool IsExecutableFile(const std::filesystem::path& file);
// Starts a program without waiting for it (no shell; `workingFolder` when not empty);
// 0 or the errno of the failure.
int StartDetached(const std::filesystem::path& program, std::span<const std::string> arguments,
                  const std::filesystem::path& workingFolder = {});

}  // namespace velmora::platform
