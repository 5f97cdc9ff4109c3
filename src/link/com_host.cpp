/*
 * Passes the link's bytes to the attached communication device, or to the serial port when there
 * is none. Reads, writes and buffer clearing each make that choice per call, so attaching a device
 * redirects the traffic from then on. Serial line errors come back through a handler and end in a
 * message box.
 */
#include "link/com_host.h"

#include "core/message_box.h"
#include "link/com_error.h"

namespace velmora {

TComHost::TComHost(TDelay& delay) : delay_(delay) {
  delay_.SetAbortHandler([this] {
    if (!UsbActive()) ComPort.abortPendingIo();
  });
  ComPort.setErrorHandler([this](SerialLineError e) { ComPortError(e); });
}

// The abort handler captures this host, so it must be cleared here, or a delay that lives longer
// would call into a destroyed object.
TComHost::~TComHost() { delay_.SetAbortHandler(nullptr); }

void TComHost::AttachDevice(std::unique_ptr<ICommunicationDevice> device) {
  FCommunicationDevice = std::move(device);
  delay_.SetUsbActive(UsbActive());
}

int TComHost::ClearBuffer() {
  if (FCommunicationDevice) return FCommunicationDevice->ClearBuffer();
  // Counted before the clearing, as the number is lost afterwards.
  const int pending = static_cast<int>(ComPort.inputCount());
  // Only input: the acknowledge that ended the previous exchange may still be on its way.
  ComPort.clearInput();
  return pending;
}

void TComHost::ComportWriteStr(std::span<const std::uint8_t> S) { ComportWriteBuffer(S); }

// Sizes the string to `Count`, then cuts it to what arrived: 4 bytes of 10 leave a length of 4. A
// `Count` of 0 or less leaves `Str` untouched.
int TComHost::ComportReadStr(ByteString& Str, int Count) {
  if (Count <= 0) return 0;
  Str.assign(static_cast<std::size_t>(Count), 0);
  const int n = ComportReadBuffer(Str);
  Str.resize(static_cast<std::size_t>(n));
  return n;
}

int TComHost::ComportWriteBuffer(std::span<const std::uint8_t> ABuffer) {
  if (ABuffer.empty()) return 0;
  if (FCommunicationDevice) return FCommunicationDevice->Write(ABuffer);
  return static_cast<int>(ComPort.write(ABuffer));
}

int TComHost::ComportReadBuffer(std::span<std::uint8_t> ABuffer) {
  if (ABuffer.empty()) return 0;
  if (FCommunicationDevice) return FCommunicationDevice->Read(ABuffer);
  return static_cast<int>(ComPort.read(ABuffer));
}

int TComHost::USBReadData(std::span<std::uint8_t> Data, int Count) {
  if (Count == 0 || !FCommunicationDevice) return 0;
  return FCommunicationDevice->ReadByte(Data);
}

// An unknown code gives an empty name and hint, but both separators stay.
std::string ComErrorText(int code, std::string_view AErrorText) {
  std::string text(ComErrorName(code));
  text += '\r';
  text += ComErrorHint(code);
  text += '\r';
  text += AErrorText;
  return text;
}

void TComHost::ComErrorInfo(int code, std::string_view AErrorText) {
  ShowMessageBox("Communication Fault!", ComErrorText(code, AErrorText), MB_ICONERROR | MB_SETFOREGROUND);
}

void TComHost::ComPortError(SerialLineError error) {
  if (!gShowComErrors.load()) return;
  const char* text =
      error == SerialLineError::Overrun ? "An overrun has occured" : "An Input buffer overflow has occured";
  ShowMessageBox("Communication device error", text, MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace velmora
