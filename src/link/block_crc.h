#pragma once
#include <cstdint>
#include <span>

namespace velmora {

// CRC-16 with polynomial 0x8005, initial value 0, no reflection, no final xor:
// the checksum the recorder returns for each uploaded 256-byte block.
std::uint16_t BlockCrc16(std::span<const std::uint8_t> data);

}  // namespace velmora
