// A listening socket on 127.0.0.1 for the tests' local servers: it accepts connections on a
// thread of its own, one at a time, hands each to the server's handler and closes it, and
// ends when the test ends it or after a bounded number of connections.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace velmora::test {

class LocalListener {
 public:
  using Handler = std::function<void(int client)>;

  LocalListener(std::string name, int maxConnections, Handler handler) : handler_(std::move(handler)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listen_, 8) != 0 || getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (listen_ >= 0) close(listen_);
      throw std::runtime_error(name + " cannot listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, maxConnections] { Run(maxConnections); });
  }
  ~LocalListener() {
    shutdown(listen_, SHUT_RDWR);  // wakes the accept
    thread_.join();
    close(listen_);
  }
  LocalListener(const LocalListener&) = delete;
  LocalListener& operator=(const LocalListener&) = delete;

  int port() const { return port_; }

 private:
  void Run(int maxConnections) {
    for (int n = 0; n < maxConnections; ++n) {
      const int client = accept(listen_, nullptr, nullptr);
      if (client < 0) return;
      handler_(client);
      close(client);
    }
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace velmora::test
