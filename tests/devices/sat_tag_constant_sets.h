// Register images of the satellite tag with known constant sets, for the live
// measurement tests: their conversions are worked out by hand in the tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/register_image.h"

namespace velmora::test {

// Writes `values` as 4-byte floats from register `firstRegister` on.
inline void PutSingles(RegisterImage& image, std::size_t firstRegister, std::initializer_list<float> values) {
  std::size_t reg = firstRegister;
  for (float v : values) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &v, sizeof bytes);
    for (std::uint8_t b : bytes) image[reg++] = b;
  }
}

// Temperature -5 + c/128, pressure -10 + c/64 (bar), inner temperature c/1024 and the light's
// exponent c/16384 + c²/2^30 (light = 10^exponent lux).
inline void PutSatTagConstantSets(RegisterImage& rid) {
  PutSingles(rid, 401, {-5.0f, 1.0f / 128, 0, 0, 0, 0});
  PutSingles(rid, 329, {-10.0f, 1.0f / 64, 0, 0, 0, 0});
  PutSingles(rid, 501, {0, 1.0f / 1024, 0, 0, 0, 0});
  PutSingles(rid, 601, {0, 1.0f / 16384, 1.0f / 1073741824, 0, 0, 0});
}

}  // namespace velmora::test
