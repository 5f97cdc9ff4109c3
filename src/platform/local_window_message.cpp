/*
 * Sends one tagged block of bytes as a single datagram to a socket whose path is built from the
 * receiver's window class. The path, the socket file and its owner are checked before connecting,
 * and each failure ends in false without a reason.
 */
#include "platform/local_window_message.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/unique_fd.h"

namespace velmora::platform {

std::string LocalWindowAddress(std::string_view windowClass) {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (!run || !*run) return {};
  return std::string(run) + "/velmora-window-" + std::string(windowClass) + ".sock";
}

bool SendCopyData(std::string_view windowClass, uint32_t tag, std::span<const uint8_t> data, int timeoutMs) {
  const std::string path = LocalWindowAddress(windowClass);
  sockaddr_un address{};
  // The path must leave room for its terminating zero, which the zeroed address supplies and the
  // length below counts.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  // Only a socket of this user's: another user's program never receives the data.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) return false;
  UniqueFd fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  // Split into seconds and microseconds: 1500 ms gives 1 and 500000.
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), size) != 0) return false;
  // Tag 0x01020304 goes out as 04 03 02 01, whatever the machine's byte order.
  std::vector<uint8_t> message{uint8_t(tag), uint8_t(tag >> 8), uint8_t(tag >> 16), uint8_t(tag >> 24)};
  message.insert(message.end(), data.begin(), data.end());
  return ::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
}

}  // namespace velmora::platform
