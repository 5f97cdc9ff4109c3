// A ticket server on 127.0.0.1 for the tests: takes one message per connection (the int64
// big-endian length and that many bytes), keeps it and answers with a 16-bit reply.
#pragma once
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "local_listener.h"

namespace velmora::test {

class LocalTicketServer {
 public:
  explicit LocalTicketServer(int16_t reply)
      : reply_(reply), listener_("local ticket server", 20, [this](int client) { Take(client); }) {}

  uint16_t port() const { return uint16_t(listener_.port()); }
  // Every byte received on each connection, the length field included.
  std::vector<std::string> Messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  void Take(int client) {
    std::string message;
    bool whole = false;
    if (Read(client, message, 8)) {
      uint64_t length = 0;
      for (int i = 0; i < 8; ++i) length = length << 8 | uint8_t(message[std::size_t(i)]);
      whole = length < (1u << 26) && Read(client, message, std::size_t(length));
    }
    {
      std::lock_guard lock(mutex_);  // kept before the reply, so the sender sees it once answered
      messages_.push_back(message);
    }
    if (whole) {
      const char reply[2] = {char(uint16_t(reply_) >> 8), char(reply_ & 0xFF)};
      send(client, reply, 2, MSG_NOSIGNAL);
    }
  }
  static bool Read(int fd, std::string& out, std::size_t count) {
    char buffer[4096];
    while (count > 0) {
      const ssize_t n = recv(fd, buffer, std::min(count, sizeof buffer), 0);
      if (n <= 0) return false;
      out.append(buffer, std::size_t(n));
      count -= std::size_t(n);
    }
    return true;
  }

  int16_t reply_;
  std::mutex mutex_;
  std::vector<std::string> messages_;
  LocalListener listener_;  // last: its thread stops before the messages go
};

}  // namespace velmora::test
