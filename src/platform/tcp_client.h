#pragma once
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "platform/unique_fd.h"

namespace velmora::platform {

// A TCP connection with a connect time-out. Abort (from any thread) ends a blocking send or
// receive at once; they then throw. Errors throw std::runtime_error.
class TcpClient {
 public:
  TcpClient() = default;
  // Connects to host:port within `timeoutMs`; false when it could not.
  bool Connect(const std::string& host, uint16_t port, int timeoutMs);
  bool Connected() const { return fd_.valid(); }
  void SendAll(std::span<const uint8_t> bytes);
  void ReceiveExact(std::span<uint8_t> bytes);
  void Disconnect() {
    live_ = -1;
    fd_.reset();
  }
  void Abort();

 private:
  UniqueFd fd_;
  std::atomic<bool> aborted_{false};
  std::atomic<int> live_{-1};
};

}  // namespace velmora::platform
