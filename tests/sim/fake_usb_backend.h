/*
 * Declares a USB device and a bus whose answers are public fields, so a test can script them and
 * look at the outcome without a real recorder. The bus hands out the devices it holds as shared
 * pointers, so the test keeps its own pointer and can change a device while the program uses it.
 */
#pragma once
#include "platform/usb_backend.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace velmora::sim {

// A scripted USB recorder: bytes queued for the byte-stream endpoint come one per
// transfer, packets queued for the packet endpoint one per transfer; every
// transfer is recorded.
class FakeUsbDevice : public UsbBusDevice {
 public:
  static constexpr std::uint8_t kIn1 = 0x81, kOut1 = 0x01, kIn64 = 0x82, kOut64 = 0x02;

  struct Transfer {
    std::uint8_t endpoint;
    // The size asked for; transferred holds what really moved, 0 on a read that timed out.
    std::size_t length;
    unsigned timeoutMs;
    int transferred;
  };

  FakeUsbDevice();

  // Set-up.
  UsbDeviceDescriptor desc{0x04D8, 0xF647, 1234};
  // In the result fields 0 lets the call succeed; another value is returned to the caller as it
  // is.
  int descriptorResult = 0;
  int openResult = 0;
  int configurationResult = 0;
  int configurationValue = 1;
  int configurationDescriptorResult = 0;
  std::vector<UsbInterfaceInfo> interfaces;
  int claimResult = 0;
  int resetResult = 0;
  std::string product = "Tarvik TD USB";
  int productResult = 0;
  // Reads take from the front of both queues, so refill them for a second run.
  std::deque<std::uint8_t> streamIn;
  std::deque<std::vector<std::uint8_t>> packetsIn;

  // What happened.
  std::vector<Transfer> transfers;
  std::vector<std::uint8_t> written;
  int opens = 0;
  bool isOpen = false;
  bool claimed = false;
  // Stays -1 until a configuration is asked for.
  int configurationIndexAsked = -1;

  int descriptor(UsbDeviceDescriptor& out) override;
  int open() override;
  void close() override;
  int activeConfiguration(int& value) override;
  int configurationInterfaces(int index, std::vector<UsbInterfaceInfo>& out) override;
  int claimInterface(int number) override;
  int releaseInterface(int number) override;
  int bulkTransfer(std::uint8_t endpoint, std::span<std::uint8_t> data, int& transferred, unsigned timeoutMs) override;
  int resetDevice() override;
  int stringDescriptor(std::uint8_t index, std::string& out) override;

  std::size_t transfersOn(std::uint8_t endpoint) const;
};

class FakeUsbBackend : public UsbBackend {
 public:
  // Builds a new list of base-class pointers that share ownership with the test's.
  std::vector<std::shared_ptr<UsbBusDevice>> devices() override { return {all.begin(), all.end()}; }
  std::vector<std::shared_ptr<FakeUsbDevice>> all;
};

}  // namespace velmora::sim
