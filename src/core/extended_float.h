#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace velmora {

// A 10-byte extended float as stored in register images and files: 64-bit mantissa with an
// explicit integer bit, then sign and a 15-bit exponent biased by 16383, least significant
// byte first. Decoded and encoded by arithmetic, never by the layout of long double.
using ExtendedBytes = std::array<uint8_t, 10>;

long double DecodeExtended(std::span<const uint8_t, 10> bytes);
ExtendedBytes EncodeExtended(long double value);

}  // namespace velmora
