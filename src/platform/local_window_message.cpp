#include "platform/local_window_message.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/unique_fd.h"

namespace velmora::platform {

std::string LocalWindowAddress(std::string_view windowClass) { return "velmora-window-" + std::string(windowClass); }

bool SendCopyData(std::string_view windowClass, uint32_t tag, std::span<const uint8_t> data, int timeoutMs) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = LocalWindowAddress(windowClass);
  const std::size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);  // abstract: the path starts with a zero byte
  const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), size) != 0) return false;
  std::vector<uint8_t> message{uint8_t(tag), uint8_t(tag >> 8), uint8_t(tag >> 16), uint8_t(tag >> 24)};
  message.insert(message.end(), data.begin(), data.end());
  return ::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
}

}  // namespace velmora::platform
