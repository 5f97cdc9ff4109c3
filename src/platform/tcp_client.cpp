/*
 * Opens a TCP connection and moves whole buffers over it with blocking calls. Connect tries the
 * resolved addresses in order and keeps the first that accepts; SendAll and ReceiveExact then loop
 * until their span is used up. Abort works through the two atomics and a socket shutdown, so it
 * can reach a thread that is blocked in one of those loops.
 */
#include "platform/tcp_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace velmora::platform {

namespace {

UniqueFd ConnectOne(const addrinfo& address, int timeoutMs) {
  UniqueFd fd(socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol));
  if (!fd) return {};
  // Non-blocking mode lets poll bound the connect; the saved flags are put back afterwards because
  // the transfers rely on blocking calls.
  const int flags = fcntl(fd.get(), F_GETFL);
  fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK);
  if (connect(fd.get(), address.ai_addr, address.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) return {};
    pollfd p{fd.get(), POLLOUT, 0};
    if (poll(&p, 1, timeoutMs) != 1) return {};
    int error = 0;
    socklen_t length = sizeof error;
    // POLLOUT is also raised when the connect failed, so SO_ERROR tells which it was.
    if (getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
  }
  fcntl(fd.get(), F_SETFL, flags);
  return fd;
}

}  // namespace

bool TcpClient::Connect(const std::string& host, uint16_t port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
  for (const addrinfo* a = found; a; a = a->ai_next) {
    fd_ = ConnectOne(*a, timeoutMs);
    if (fd_) {
      // live_ is set before aborted_ is read, while Abort sets aborted_ before reading live_, so
      // at least one side notices the other.
      live_ = fd_.get();
      if (aborted_) throw std::runtime_error("Abort");
      return true;
    }
  }
  return false;
}

void TcpClient::SendAll(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Tested before n, so that a call broken off by Abort is not reported as a lost connection.
    if (aborted_) throw std::runtime_error("Abort");
    if (n <= 0) throw std::runtime_error("The connection to the server was lost");
    bytes = bytes.subspan(std::size_t(n));
  }
}

void TcpClient::ReceiveExact(std::span<uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = recv(fd_.get(), bytes.data(), bytes.size(), 0);
    if (aborted_) throw std::runtime_error("Abort");
    if (n <= 0) throw std::runtime_error("The server closed the connection");
    bytes = bytes.subspan(std::size_t(n));
  }
}

void TcpClient::Abort() {
  aborted_ = true;
  const int fd = live_;
  if (fd >= 0) shutdown(fd, SHUT_RDWR);  // wakes a blocking send or receive
}

}  // namespace velmora::platform
