#pragma once
#include <cstdint>
#include <span>

namespace velmora {

class SerialPort;

// Moves bytes; knows nothing of recorder commands.
class TLayerConnection {
 public:
  virtual ~TLayerConnection() = default;
  // True only when exactly ABuffer.size() bytes were read or written.
  virtual bool Read(std::span<std::uint8_t> ABuffer) = 0;
  virtual bool Write(std::span<const std::uint8_t> ABuffer) = 0;
};

// The connection layer on a serial port that it does not own.
class TCom : public TLayerConnection {
 public:
  explicit TCom(SerialPort& AComPort) : FComPort(AComPort) {}
  bool Read(std::span<std::uint8_t> ABuffer) override;
  bool Write(std::span<const std::uint8_t> ABuffer) override;

 private:
  SerialPort& FComPort;
};

}  // namespace velmora
