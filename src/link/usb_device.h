#pragma once
#include "link/communication_device.h"
#include "platform/usb_backend.h"

#include <memory>
#include <mutex>
#include <stdexcept>

namespace velmora {

inline constexpr std::uint16_t gUsbVendorId = 0x04D8;
inline constexpr std::uint16_t gUsbProductId = 0xF647;

// Transfer time-outs of the USB link in ms.
struct UsbTimeouts {
  unsigned gUsbReadTimeout = 100;
  unsigned gUsbWriteTimeout = 100;
  unsigned gUsbDrainTimeout = 10;
};

class UsbDeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A USB recorder: a byte-stream pair of bulk endpoints with 1- or 8-byte packets
// and a packet pair with 64-byte packets. Every transfer runs under one lock so
// that a worker and the GUI thread never interleave on the endpoints.
class TUsbDevice : public ICommunicationDevice {
 public:
  // Opens the device and claims its first interface; throws UsbDeviceError.
  explicit TUsbDevice(std::shared_ptr<UsbBusDevice> ADevice, UsbTimeouts timeouts = {});
  ~TUsbDevice() override;
  TUsbDevice(const TUsbDevice&) = delete;
  TUsbDevice& operator=(const TUsbDevice&) = delete;

  int Write(std::span<const std::uint8_t> Data) override;
  int Read(std::span<std::uint8_t> Data) override;
  void ResetDevice() override;
  int ClearBuffer() override;
  int ReadByte(std::span<std::uint8_t> Data) override;

 private:
  int transfer(std::uint8_t endpoint, std::span<std::uint8_t> data, unsigned timeoutMs);
  int drain(std::uint8_t endpoint, std::size_t chunk);
  void findEndpoints();

  std::shared_ptr<UsbBusDevice> FDevice;
  UsbTimeouts timeouts_;
  int FInterfaceId = 0;
  bool FInterfaceClaimed = false;
  std::uint8_t FEndpointInput_1b = 0;
  std::uint8_t FEndpointOutput_1b = 0;
  std::uint8_t FEndpointInput_64b = 0;
  std::uint8_t FEndpointOutput_64b = 0;
  std::mutex FCritical;
};

}  // namespace velmora
