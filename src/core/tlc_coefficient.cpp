/*
 * Moves the load coefficient between a register image and a float. The bytes are shifted in and
 * out one by one, so the stored order does not depend on the machine's own byte order.
 */
#include "core/tlc_coefficient.h"

#include <bit>
#include <stdexcept>

namespace velmora {

bool ReadTlcCoefficient(std::span<const uint8_t> registers, float& calVersionValue) {
  // Register 24 sits at index 23, so the image needs at least 27 bytes.
  if (registers.size() < kRegTlcCoefficient - 1 + 4) return false;
  const auto b = registers.subspan(kRegTlcCoefficient - 1, 4);
  const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  if (bits == 0) return false;
  const float value = std::bit_cast<float>(bits);
  // The negated form also refuses NaN, for which the comparison with 0.5 is false. Negative zero
  // has a non-zero bit pattern and is caught here.
  if (!(value != 0.0f && value < 0.5f)) return false;
  calVersionValue = value;
  return true;
}

void WriteTlcCoefficient(std::span<uint8_t> settingsRegisters, float calVersionValue) {
  if (settingsRegisters.size() < kRegTlcCoefficient - 1 + 4)
    throw std::out_of_range("settings image too short for the load coefficient");
  const uint32_t bits = std::bit_cast<uint32_t>(calVersionValue);
  for (std::size_t i = 0; i < 4; ++i) settingsRegisters[kRegTlcCoefficient - 1 + i] = uint8_t(bits >> (8 * i));
}

}  // namespace velmora
