#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// The few libusb calls the recorder link needs, behind an interface so that
// tests can stand a scripted device in for the bus. Results are libusb error
// codes: 0 success, negative failure.
inline constexpr int kUsbSuccess = 0;
inline constexpr int kUsbErrorTimeout = -7;

struct UsbDeviceDescriptor {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t bcdDevice = 0;  // device release number; the recorders keep their serial here
};

struct UsbEndpointInfo {
  std::uint8_t address = 0;     // bit 7 set: IN
  std::uint8_t attributes = 0;  // low two bits: transfer type (2 bulk)
  std::uint16_t maxPacketSize = 0;
};

// The first alternate setting of one interface.
struct UsbInterfaceInfo {
  int number = 0;
  std::vector<UsbEndpointInfo> endpoints;
};

// One device of the bus; holds its reference while the object lives.
class UsbBusDevice {
 public:
  virtual ~UsbBusDevice() = default;
  virtual int descriptor(UsbDeviceDescriptor& out) = 0;
  virtual int open() = 0;
  virtual void close() = 0;
  virtual int activeConfiguration(int& value) = 0;
  // The interfaces of the configuration with this descriptor index.
  virtual int configurationInterfaces(int index, std::vector<UsbInterfaceInfo>& out) = 0;
  virtual int claimInterface(int number) = 0;
  virtual int releaseInterface(int number) = 0;
  virtual int bulkTransfer(std::uint8_t endpoint, std::span<std::uint8_t> data, int& transferred,
                           unsigned timeoutMs) = 0;
  virtual int resetDevice() = 0;
  // An ASCII string descriptor of an open device.
  virtual int stringDescriptor(std::uint8_t index, std::string& out) = 0;
};

class UsbBackend {
 public:
  virtual ~UsbBackend() = default;
  // Every device of the system list.
  virtual std::vector<std::shared_ptr<UsbBusDevice>> devices() = 0;
  // A count that grows whenever a device arrives or leaves, where the system tells; nothing
  // where it does not (the caller then compares device lists).
  virtual std::optional<std::uint64_t> deviceChanges() { return std::nullopt; }
};

// The system's libusb-1.0; throws std::runtime_error when it cannot start.
std::unique_ptr<UsbBackend> makeLibusbBackend();

}  // namespace velmora
