#pragma once
#include "platform/serial_port.h"
#include "sim/fake_usb_backend.h"

#include <cstdint>
#include <string>

namespace velmora::sim {

// A USB recorder whose byte-stream endpoints reach the simulated recorder on its
// pseudo-terminal, at the line rate the recorder hears: the program talks to it through
// its USB device as to a recorder on the USB cable.
class SimUsbBridge : public FakeUsbDevice {
 public:
  SimUsbBridge(const std::string& device, std::uint32_t baud);

  int bulkTransfer(std::uint8_t endpoint, std::span<std::uint8_t> data, int& transferred, unsigned timeoutMs) override;

 private:
  SerialPort port_;
};

}  // namespace velmora::sim
