/*
 * Shifts each byte through the polynomial bit by bit, highest bit first, without a table; empty
 * data gives 0.
 */
#include "link/block_crc.h"

namespace velmora {

std::uint16_t BlockCrc16(std::span<const std::uint8_t> data) {
  std::uint16_t crc = 0;
  for (std::uint8_t b : data) {
    crc ^= static_cast<std::uint16_t>(b << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1);
  }
  return crc;
}

}  // namespace velmora
