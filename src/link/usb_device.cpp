/*
 * Turns an attached USB device into the recorder's byte link. The constructor opens the device,
 * sorts the bulk endpoints of its first interface by packet size and claims that interface; the
 * destructor releases and closes in the reverse order. Read and ReadByte choose endpoint and
 * time-out by the size of the caller's buffer, so changing a buffer size changes the kind of
 * transfer. The public methods take FCritical and the private helpers rely on it being held; as
 * the mutex is not recursive, a helper must not call a public method.
 */
#include "link/usb_device.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr std::uint8_t kEndpointIn = 0x80;
constexpr std::uint8_t kTransferTypeMask = 0x03;
constexpr std::uint8_t kTransferTypeBulk = 0x02;
// A 256-byte block that the serial link sends with a number byte and a CRC-16.
constexpr std::size_t kNumberedBlock = 259;
constexpr std::size_t kBlock = 256;
constexpr std::size_t kLargePacket = 65536;

}  // namespace

TUsbDevice::TUsbDevice(std::shared_ptr<UsbBusDevice> ADevice, UsbTimeouts timeouts)
    : FDevice(std::move(ADevice)), timeouts_(timeouts) {
  if (!FDevice) throw UsbDeviceError("USB device not found");
  if (int r = FDevice->open(); r != 0) throw UsbDeviceError("Unable to open USB device: " + std::to_string(r));
  // A constructor that throws gets no destructor call, so the device opened above has to be closed
  // here.
  try {
    findEndpoints();
    if (FDevice->claimInterface(FInterfaceId) != 0) throw UsbDeviceError("Unable to claim USB interface");
    FInterfaceClaimed = true;
  } catch (...) {
    FDevice->close();
    throw;
  }
}

void TUsbDevice::findEndpoints() {
  int configuration = 0;
  if (FDevice->activeConfiguration(configuration) != 0) throw UsbDeviceError("Unable to get USB configuration ID");
  std::vector<UsbInterfaceInfo> interfaces;
  // The active configuration's value less one serves as the index: value 1 reads entry 0.
  if (FDevice->configurationInterfaces(configuration - 1, interfaces) != 0)
    throw UsbDeviceError("Unable to get USB configuration descriptor");
  if (interfaces.empty()) throw UsbDeviceError("No USB interface available");
  const UsbInterfaceInfo& first = interfaces.front();
  FInterfaceId = first.number;
  for (const UsbEndpointInfo& ep : first.endpoints) {
    if ((ep.attributes & kTransferTypeMask) != kTransferTypeBulk) continue;
    const bool in = (ep.address & kEndpointIn) != 0;
    // Address 0x81 carries the direction bit and becomes an input, 0x01 an output. A later
    // endpoint of the same kind replaces an earlier one.
    if (ep.maxPacketSize == 1 || ep.maxPacketSize == 8)
      (in ? FEndpointInput_1b : FEndpointOutput_1b) = ep.address;
    else if (ep.maxPacketSize == 64)
      (in ? FEndpointInput_64b : FEndpointOutput_64b) = ep.address;
  }
  // Zero stands for "not found". Only the byte pair is required here; drain skips an endpoint that
  // stayed zero.
  if (FEndpointInput_1b == 0 || FEndpointOutput_1b == 0) throw UsbDeviceError("Unable to find endpoints");
}

TUsbDevice::~TUsbDevice() {
  std::lock_guard lock(FCritical);
  if (FInterfaceClaimed) FDevice->releaseInterface(FInterfaceId);
  FDevice->close();
}

int TUsbDevice::transfer(std::uint8_t endpoint, std::span<std::uint8_t> data, unsigned timeoutMs) {
  int transferred = 0;
  FDevice->bulkTransfer(endpoint, data, transferred, timeoutMs);
  // A time-out may still have moved some bytes; the count tells.
  return transferred;
}

int TUsbDevice::Write(std::span<const std::uint8_t> Data) {
  std::lock_guard lock(FCritical);
  // The transfer takes a writable span, hence the copy. On an error the count is dropped and 0
  // returned, even if some bytes went out.
  std::vector<std::uint8_t> copy(Data.begin(), Data.end());
  int transferred = 0;
  if (FDevice->bulkTransfer(FEndpointOutput_1b, copy, transferred, timeouts_.gUsbWriteTimeout) != 0) return 0;
  return transferred;
}

int TUsbDevice::Read(std::span<std::uint8_t> Data) {
  std::lock_guard lock(FCritical);
  const unsigned t = timeouts_.gUsbReadTimeout;
  if (Data.size() == kNumberedBlock) {
    // No number byte and no checksum on USB: the last three bytes are zero and
    // the count still says 259, so callers skip those checks.
    std::fill(Data.begin() + kBlock, Data.end(), std::uint8_t{0});
    // The result is the bytes moved plus three: 256 give 259, 100 give 103.
    return transfer(FEndpointInput_64b, Data.first(kBlock), 4 * t) + 3;
  }
  if (Data.size() == kLargePacket) return transfer(FEndpointInput_64b, Data, 1024 * t);

  // With the default 100 ms this is 30, so the 31st empty read in a row, after about 3.1 s of
  // silence, ends the loop; a received byte restarts the count. With a time-out of 0 the first
  // empty read ends it.
  const unsigned maxEmpty = t == 0 ? 0 : 3000 / t;
  unsigned empty = 0;
  std::size_t got = 0;
  while (got < Data.size()) {
    if (transfer(FEndpointInput_1b, Data.subspan(got, 1), t) > 0) {
      ++got;
      empty = 0;
    } else if (++empty > maxEmpty) {
      break;
    }
  }
  return static_cast<int>(got);
}

// Takes whole blocks only, without the three added bytes of Read; another size returns 0 and
// starts no transfer.
int TUsbDevice::ReadByte(std::span<std::uint8_t> Data) {
  std::lock_guard lock(FCritical);
  const unsigned t = timeouts_.gUsbReadTimeout;
  if (Data.size() == kBlock) return transfer(FEndpointInput_64b, Data, 10 * t);
  if (Data.size() == kLargePacket) return transfer(FEndpointInput_64b, Data, 1024 * t);
  return 0;
}

int TUsbDevice::drain(std::uint8_t endpoint, std::size_t chunk) {
  if (endpoint == 0) return 0;
  std::vector<std::uint8_t> buffer(chunk);
  int total = 0;
  for (;;) {
    int n = transfer(endpoint, buffer, timeouts_.gUsbDrainTimeout);
    if (n <= 0) return total;
    total += n;
  }
}

int TUsbDevice::ClearBuffer() {
  std::lock_guard lock(FCritical);
  // Each chunk is a whole multiple of its endpoint's packet size (8 of 1 or 8, 512 of 64), so a
  // packet cannot overrun the buffer.
  return drain(FEndpointInput_1b, 8) + drain(FEndpointInput_64b, 512);
}

void TUsbDevice::ResetDevice() {
  std::lock_guard lock(FCritical);
  if (FDevice->resetDevice() != 0) throw UsbDeviceError("Unable to reset USB device");
}

}  // namespace velmora
