#pragma once
#include "link/layer_connection.h"

#include <cstdint>
#include <memory>

namespace velmora {

// The 4-byte answer of the identity command.
struct TID {
  std::uint8_t RecorderTypeNumber = 0;
  std::uint8_t ProductionNumber = 0;
  std::uint16_t SerialNumber = 0;  // least significant byte first on the wire
};

// Recorder commands on a connection layer: the handshake and three commands.
// No waits, no buffer clearing, no result codes.
class TLayerCommand {
 public:
  static constexpr std::uint8_t cAck = 0x55;
  static constexpr std::uint8_t cPcModeAnswer = 2;
  static constexpr std::uint8_t cIdCommand = 10;
  static constexpr std::uint8_t cPcModeCommand = 12;
  static constexpr std::uint8_t cTestCommand = 0;

  explicit TLayerCommand(TLayerConnection& AConnection) : FConnection(AConnection) {}

  // Writes the command, expects it echoed, then acknowledges when asked to.
  bool Handshake(std::uint8_t ACommand, bool ASendAckAfterEcho);
  bool ID(TID& ATID);
  bool PcMode();
  bool TestConnection();

 private:
  bool readByte(std::uint8_t& b);
  TLayerConnection& FConnection;
};

// Per-model configurations of the layered stack; none exist yet.
class ILoggerConfig {
 public:
  virtual ~ILoggerConfig() = default;
};

class TLoggerConfigFactory {
 public:
  // Always leaves AConfig empty.
  static void GetConfig(int AType, int AVersion, std::shared_ptr<ILoggerConfig>& AConfig);
};

}  // namespace velmora
