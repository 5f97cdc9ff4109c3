// A ticket server on 127.0.0.1 for the tests: takes one message per connection (the int64
// big-endian length and that many bytes), keeps it and answers with a 16-bit reply. It runs on
// a thread of its own and ends when the test ends it or after a bounded number of connections.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velmora::test {

class LocalTicketServer {
 public:
  explicit LocalTicketServer(int16_t reply) : reply_(reply) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listen_, 4) != 0 || getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("local ticket server cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LocalTicketServer() {
    shutdown(listen_, SHUT_RDWR);
    thread_.join();
    close(listen_);
  }

  uint16_t port() const { return uint16_t(port_); }
  // Every byte received on each connection, the length field included.
  std::vector<std::string> Messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  void Run() {
    for (int n = 0; n < 20; ++n) {
      const int client = accept(listen_, nullptr, nullptr);
      if (client < 0) return;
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
      close(client);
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
  int listen_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> messages_;
  std::thread thread_;
};

}  // namespace velmora::test
