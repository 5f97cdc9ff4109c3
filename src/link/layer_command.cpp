/*
 * Runs one-byte recorder commands over a TLayerConnection. Handshake writes the command and checks
 * its echo, and the three commands then read their own answer. The first step that fails ends the
 * command with false, without a retry.
 */
#include "link/layer_command.h"

namespace velmora {

bool TLayerCommand::readByte(std::uint8_t& b) { return FConnection.Read(std::span<std::uint8_t>(&b, 1)); }

bool TLayerCommand::Handshake(std::uint8_t ACommand, bool ASendAckAfterEcho) {
  if (!FConnection.Write(std::span<const std::uint8_t>(&ACommand, 1))) return false;
  std::uint8_t echo = 0;
  if (!readByte(echo) || echo != ACommand) return false;
  if (!ASendAckAfterEcho) return true;
  const std::uint8_t ack = cAck;
  return FConnection.Write(std::span<const std::uint8_t>(&ack, 1));
}

bool TLayerCommand::ID(TID& ATID) {
  if (!Handshake(cIdCommand, true)) return false;
  std::uint8_t answer[4] = {};
  // ATID is filled only after all four bytes have arrived, so a failed call leaves it unchanged.
  // Serial bytes 0x34, 0x12 give 0x1234.
  if (!FConnection.Read(answer)) return false;
  ATID.RecorderTypeNumber = answer[0];
  ATID.ProductionNumber = answer[1];
  ATID.SerialNumber = static_cast<std::uint16_t>(answer[2] | (answer[3] << 8));
  return true;
}

bool TLayerCommand::PcMode() {
  std::uint8_t answer = 0;
  return Handshake(cPcModeCommand, false) && readByte(answer) && answer == cPcModeAnswer;
}

bool TLayerCommand::TestConnection() {
  std::uint8_t answer = 0;
  return Handshake(cTestCommand, false) && readByte(answer) && answer == cAck;
}

void TLoggerConfigFactory::GetConfig(int, int, std::shared_ptr<ILoggerConfig>& AConfig) { AConfig.reset(); }

}  // namespace velmora
