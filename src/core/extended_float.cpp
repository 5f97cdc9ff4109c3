/*
 * Converts between long double and the 10-byte extended format through integer shifts, frexp and
 * ldexp, so the host's own long double layout does not matter. Both directions treat special
 * values, denormals and normal numbers separately.
 */
#include "core/extended_float.h"

#include <cmath>
#include <limits>

namespace velmora {
namespace {
constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
}  // namespace

long double DecodeExtended(std::span<const uint8_t, 10> b) {
  uint64_t mantissa = 0;
  // Byte 7 is the most significant, so the loop runs downwards.
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | b[static_cast<size_t>(i)];
  const int signExp = b[8] | (b[9] << 8);
  const bool negative = (signExp & 0x8000) != 0;
  const int exponent = signExp & 0x7FFF;
  long double value;
  if (exponent == kMaxExponent) {
    const bool fractionZero = (mantissa & 0x7FFFFFFFFFFFFFFFull) == 0;
    value = fractionZero ? std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::quiet_NaN();
  } else if (exponent == 0) {
    // Denormal: no implicit scaling of the integer bit.
    value = std::ldexp(static_cast<long double>(mantissa), 1 - kBias - 63);
  } else if ((mantissa & 0x8000000000000000ull) == 0) {
    // An unnormal (integer bit clear) is an invalid operand on the x87.
    value = std::numeric_limits<long double>::quiet_NaN();
  } else {
    // The mantissa is read as an integer, 2^63 times too large, hence the 63: for 1.0 it is 2^63
    // with exponent 16383, giving 2^63 * 2^-63.
    value = std::ldexp(static_cast<long double>(mantissa), exponent - kBias - 63);
  }
  return negative ? -value : value;
}

ExtendedBytes EncodeExtended(long double value) {
  ExtendedBytes out{};
  uint64_t mantissa = 0;
  int exponent = 0;
  const bool negative = std::signbit(value);
  if (std::isnan(value)) {
    exponent = kMaxExponent;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    exponent = kMaxExponent;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    const long double fraction = std::frexp(std::fabs(value), &e);  // [0.5, 1)
    // The fraction from frexp is half the stored 1.x form, so the exponent drops by one: 1.0 gives
    // 0.5 and e = 1, stored as 16383.
    exponent = e - 1 + kBias;
    if (exponent <= 0) {
      // Too small for a normal exponent: scale by the fixed denormal weight, dropping any bits
      // below it.
      mantissa = static_cast<uint64_t>(std::ldexp(std::fabs(value), kBias - 1 + 63));
      exponent = 0;
    } else {
      mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    }
  }
  for (size_t i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const int signExp = exponent | (negative ? 0x8000 : 0);
  out[8] = static_cast<uint8_t>(signExp);
  out[9] = static_cast<uint8_t>(signExp >> 8);
  return out;
}

}  // namespace velmora
