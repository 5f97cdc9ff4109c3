#pragma once
#include <cstdint>
#include <span>

namespace velmora {

// A byte-stream link to a recorder in place of the serial port (the USB recorders).
class ICommunicationDevice {
 public:
  virtual ~ICommunicationDevice() = default;
  // Writes the bytes; returns the count transferred (0 on an error).
  virtual int Write(std::span<const std::uint8_t> Data) = 0;
  // Reads up to Data.size() bytes; returns the count.
  virtual int Read(std::span<std::uint8_t> Data) = 0;
  // Resets the device on the bus; throws on failure.
  virtual void ResetDevice() = 0;
  // Drains pending input; returns the bytes drained.
  virtual int ClearBuffer() = 0;
  // Reads one retrieval packet (256 or 65,536 bytes); returns the count.
  virtual int ReadByte(std::span<std::uint8_t> Data) = 0;
};

}  // namespace velmora
