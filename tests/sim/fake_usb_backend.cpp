/*
 * Plays a USB recorder from preset results and queues. A test fills the result fields and input
 * queues, the code under test drives the bus calls, and the test then reads what was recorded. The
 * order of calls isn't checked: a transfer works before open or claim too. Nothing is locked, so
 * the test and the code under test must not touch a device at the same time.
 */
#include "sim/fake_usb_backend.h"

#include <algorithm>

namespace velmora::sim {

FakeUsbDevice::FakeUsbDevice() {
  // A recorder's interface: byte-stream endpoints with 8-byte packets, packet endpoints with 64.
  interfaces.push_back({0, {{kIn1, 2, 8}, {kOut1, 2, 8}, {kIn64, 2, 64}, {kOut64, 2, 64}}});
}

int FakeUsbDevice::descriptor(UsbDeviceDescriptor& out) {
  // On a failing result the caller's descriptor stays untouched.
  if (descriptorResult == 0) out = desc;
  return descriptorResult;
}

int FakeUsbDevice::open() {
  // Counted before the result is looked at, so failed attempts show up as well.
  ++opens;
  if (openResult == 0) isOpen = true;
  return openResult;
}

void FakeUsbDevice::close() { isOpen = false; }

int FakeUsbDevice::activeConfiguration(int& value) {
  value = configurationValue;
  return configurationResult;
}

int FakeUsbDevice::configurationInterfaces(int index, std::vector<UsbInterfaceInfo>& out) {
  configurationIndexAsked = index;
  if (configurationDescriptorResult != 0) return configurationDescriptorResult;
  // Configuration values count from 1 and indexes from 0: value 1 is found at index 0 only.
  if (index != configurationValue - 1) return -5;  // not found
  out = interfaces;
  return 0;
}

int FakeUsbDevice::claimInterface(int) {
  if (claimResult == 0) claimed = true;
  return claimResult;
}

int FakeUsbDevice::releaseInterface(int) {
  claimed = false;
  return 0;
}

int FakeUsbDevice::bulkTransfer(std::uint8_t endpoint, std::span<std::uint8_t> data, int& transferred,
                                unsigned timeoutMs) {
  transferred = 0;
  // Bit 7 of an endpoint address gives the direction: 0x01 sends to the device, 0x81 reads from
  // it.
  if ((endpoint & 0x80) == 0) {
    written.insert(written.end(), data.begin(), data.end());
    transferred = static_cast<int>(data.size());
  } else if (endpoint == kIn1) {
    // A byte-stream endpoint hands over what it has, up to the request.
    while (static_cast<std::size_t>(transferred) < data.size() && !streamIn.empty()) {
      data[static_cast<std::size_t>(transferred++)] = streamIn.front();
      streamIn.pop_front();
    }
  } else if (endpoint == kIn64 && !packetsIn.empty()) {
    const auto& packet = packetsIn.front();
    const std::size_t n = std::min(packet.size(), data.size());
    std::copy_n(packet.begin(), n, data.begin());
    transferred = static_cast<int>(n);
    // The whole packet goes even when the buffer was smaller: reading 64 bytes into 16 loses 48.
    packetsIn.pop_front();
  }
  transfers.push_back({endpoint, data.size(), timeoutMs, transferred});
  // An empty read reports the timeout at once, without waiting; a write succeeds even with no
  // data.
  return transferred > 0 || (endpoint & 0x80) == 0 ? 0 : kUsbErrorTimeout;
}

int FakeUsbDevice::resetDevice() { return resetResult; }

int FakeUsbDevice::stringDescriptor(std::uint8_t index, std::string& out) {
  // A set productResult wins for whatever index is asked.
  if (index != 2 || productResult != 0) return productResult != 0 ? productResult : -2;
  out = product;
  return 0;
}

std::size_t FakeUsbDevice::transfersOn(std::uint8_t endpoint) const {
  return static_cast<std::size_t>(
      std::count_if(transfers.begin(), transfers.end(), [&](const Transfer& t) { return t.endpoint == endpoint; }));
}

}  // namespace velmora::sim
