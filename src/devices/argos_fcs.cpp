/*
 * Computes the 16-bit check of an Argos message bit by bit and compares it, as four hexadecimal
 * digits, with the two check bytes the message carries.
 */
#include "devices/argos_fcs.h"

#include <cstdio>
#include <stdexcept>

namespace velmora {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  throw std::runtime_error("'" + std::string(1, c) + "' is not a valid hexadecimal digit");
}

}  // namespace

std::uint16_t ArgosCrc16OfHexText(std::string_view hex) {
  std::uint16_t crc = 0;
  for (const char c : hex) {
    const int nibble = HexDigit(c);
    for (int bit = 3; bit >= 0; --bit) {
      const bool top = (crc & 0x8000) != 0;
      const bool in = ((nibble >> bit) & 1) != 0;
      crc = std::uint16_t(crc << 1);
      // Comparing the input bit with the top bit means no zero bits have to follow the message.
      // From crc 0, the three leading zeros of the digit '1' change nothing and its last bit gives
      // 0x1021.
      if (top != in) crc ^= 0x1021;
    }
  }
  return crc;
}

bool TFCSCheck::CheckFCS(std::span<const std::string> data, std::string_view hexID) const {
  if (data.size() < 32) throw std::runtime_error("An Argos message needs 31 bytes");
  const std::string expected = data[1] + data[2];
  std::string message(hexID);
  for (std::size_t i = 3; i <= 31; ++i) message += data[i];
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", unsigned(ArgosCrc16OfHexText(message)));
  return expected == digits;
}

}  // namespace velmora
