#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "conversion/calibration_polynomial.h"

namespace velmora {

// Outcome of reading a constant set from a register image.
enum class ConstantsRead {
  Ok,            // every value was a usable number
  Invalid,       // at least one value was not a number or infinite; it reads as 0
  OutsideImage,  // the set does not lie wholly inside the image; nothing was read
};

// Reads `count` (at most 12) 10-byte extended values lying one after another from
// `firstRegister` on; the image is indexed from register 1. Entries from `count` on are 0.
ConstantsRead ReadExtendedConstants(std::span<const uint8_t> image, uint16_t firstRegister,
                                    int count, THC& out);

// The same for 8-byte doubles, at most 6.
ConstantsRead ReadDoubleConstants(std::span<const uint8_t> image, uint16_t firstRegister,
                                  int count, std::array<double, 6>& out);

}  // namespace velmora
