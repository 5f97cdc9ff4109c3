#pragma once
#include <array>
#include <cstdint>

#include "core/shared_records.h"

namespace velmora {

// The last two decimal digits of value as packed BCD (2024 gives 0x24).
constexpr uint8_t ByteToBcd(uint16_t value) { return uint8_t(((value / 10) % 10) << 4 | (value % 10)); }

// High nibble times ten plus low nibble; nibbles above 9 are not checked.
constexpr uint8_t BcdToByte(uint8_t value) { return uint8_t((value >> 4) * 10 + (value & 0x0F)); }

// Two-digit year, month, day, hour, minute as packed BCD (seconds dropped).
std::array<uint8_t, 5> DateTimeToBcd5(TDateTime value);

}  // namespace velmora
