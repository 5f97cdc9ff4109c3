#pragma once
#include "link/communication_device.h"
#include "link/delay.h"
#include "platform/serial_port.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

using ByteString = std::vector<std::uint8_t>;

// Where every recorder byte goes: to the attached USB device, or to the serial
// port when none is attached; the protocol above does not know which.
class TComHost {
 public:
  explicit TComHost(TDelay& delay);
  TComHost(const TComHost&) = delete;
  TComHost& operator=(const TComHost&) = delete;
  ~TComHost();

  SerialPort ComPort;

  bool UsbActive() const { return static_cast<bool>(FCommunicationDevice); }
  ICommunicationDevice* Device() const { return FCommunicationDevice.get(); }
  // Attaches a USB device (nullptr detaches); waits skip while one is attached.
  void AttachDevice(std::unique_ptr<ICommunicationDevice> device);
  void USB_DisconnectTarvik() { AttachDevice(nullptr); }

  // Drains input; returns the bytes that were pending.
  int ClearBuffer();
  void ComportWriteStr(std::span<const std::uint8_t> S);
  // Reads up to Count bytes into Str (Count 0 leaves Str alone); returns the count.
  int ComportReadStr(ByteString& Str, int Count);
  int ComportWriteBuffer(std::span<const std::uint8_t> ABuffer);
  int ComportReadBuffer(std::span<std::uint8_t> ABuffer);
  // One retrieval packet of the buffer's length from the USB device.
  int USBReadData(std::span<std::uint8_t> Data, int Count);

  // The "Communication Fault!" box for a result code with a context line,
  // shown through the program's message box; waits for the answer.
  static void ComErrorInfo(int code, std::string_view AErrorText);
  // The port's line-error event: reported only while gShowComErrors is set.
  void ComPortError(SerialLineError error);

  std::atomic<bool> gShowComErrors{false};

 private:
  TDelay& delay_;
  std::unique_ptr<ICommunicationDevice> FCommunicationDevice;
};

// The three lines of the "Communication Fault!" box.
std::string ComErrorText(int code, std::string_view AErrorText);

}  // namespace velmora
