#pragma once
// The temperature load correction coefficient that a recorder or its backup keeps in its
// register image, for the start and sleep that carry it into new settings, the calibration
// report that shows it and the conversion that applies it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// Registers 24..27 of an image: a single-precision value, low byte first.
inline constexpr std::size_t kRegTlcCoefficient = 24;

// The coefficient stored in `registers` (register 1 first). True when it is usable: not 0 and
// below 0.5; only then is it put into `calVersionValue`, so a refused value never replaces the
// one in use. Four zero bytes, or registers too few to hold it, are no coefficient.
bool ReadTlcCoefficient(std::span<const uint8_t> registers, float& calVersionValue);

// Stores `calVersionValue` at registers 24..27 of `settingsRegisters` (register 1 first);
// std::out_of_range when they are too few.
void WriteTlcCoefficient(std::span<uint8_t> settingsRegisters, float calVersionValue);

}  // namespace velmora
