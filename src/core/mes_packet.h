#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// One 6-byte telemetry packet, decoded.
struct TMesPacket {
  uint8_t RecId = 0;
  uint16_t MeasId = 0;
  uint16_t Temp = 0;           // 11 bits shifted left by one
  uint16_t Press = 0;          // 11 bits shifted left by one
  std::array<bool, 6> Mark{};  // Mark0 .. Mark5
  std::array<uint8_t, 6> Raw{};
};

TMesPacket DecodeMesPacket(std::span<const uint8_t, 6> bytes);

// The six raw bytes as 12 upper-case hexadecimal digits, last byte first.
std::string MesPacketToHex(const TMesPacket& packet);

}  // namespace velmora
