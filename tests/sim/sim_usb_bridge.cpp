/*
 * Carries bulk USB transfers over a serial port, so that code written for a USB device reaches the
 * simulated recorder. Each transfer is logged before it runs, and its byte count is filled in
 * afterwards.
 */
#include "sim/sim_usb_bridge.h"

#include <algorithm>

namespace velmora::sim {

SimUsbBridge::SimUsbBridge(const std::string& device, std::uint32_t baud) { port_.open(device, baud); }

int SimUsbBridge::bulkTransfer(std::uint8_t endpoint, std::span<std::uint8_t> data, int& transferred,
                               unsigned timeoutMs) {
  transfers.push_back({endpoint, data.size(), timeoutMs, 0});
  // Bit 7 marks a USB IN endpoint: 0x02 writes, 0x81 reads.
  if ((endpoint & 0x80) == 0) {
    transferred = static_cast<int>(port_.write(data));
    transfers.back().transferred = transferred;
    return 0;
  }
  // Whatever the recorder has sent within the transfer's time.
  SerialTimeouts timeouts;
  timeouts.readIntervalMs = 0;
  timeouts.readTotalMultiplierMs = 0;
  timeouts.readTotalConstantMs = static_cast<int>(std::max(1u, timeoutMs));
  port_.setTimeouts(timeouts);
  transferred = static_cast<int>(port_.read(data));
  transfers.back().transferred = transferred;
  // A partly filled buffer counts as success; only an empty read is a timeout.
  return transferred > 0 ? 0 : kUsbErrorTimeout;
}

}  // namespace velmora::sim
