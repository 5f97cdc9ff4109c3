/*
 * Decodes runs of calibration constants from a register image, as 10-byte extended or 8-byte
 * double values. Both readers check the count, then the bounds, and only then clear the output, so
 * a set outside the image leaves the caller's array untouched. Each value goes through Accept, and
 * one unusable value marks the whole set Invalid while the others are still stored.
 */
#include "conversion/image_constants.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "core/extended_float.h"

namespace velmora {
namespace {

// Register 1 is byte 0, and the test for it comes first so that the subtraction cannot go below
// zero. Six 10-byte values from register 41 just fit 100 bytes: 40 + 60.
bool SetInside(std::span<const uint8_t> image, uint16_t firstRegister, int count, int width) {
  return firstRegister >= 1 &&
         static_cast<size_t>(firstRegister - 1) + static_cast<size_t>(count) * width <= image.size();
}

// Applies the acceptance rule; false when the value is unusable (NaN or infinite).
bool Accept(long double raw, long double& value) {
  if (!std::isfinite(raw)) {
    value = 0.0L;
    return false;
  }
  value = AcceptCalibrationConstant(raw);
  return true;
}

}  // namespace

ConstantsRead ReadExtendedConstants(std::span<const uint8_t> image, uint16_t firstRegister,
                                    int count, THC& out) {
  if (count < 0 || count > 12) throw std::out_of_range("extended constant count above 12");
  if (!SetInside(image, firstRegister, count, 10)) return ConstantsRead::OutsideImage;
  out.fill(0.0L);
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    const auto bytes = image.subspan(static_cast<size_t>(firstRegister - 1 + 10 * i)).first<10>();
    // Accept stands before && so that a value is still decoded after an earlier one failed.
    ok = Accept(DecodeExtended(bytes), out[static_cast<size_t>(i)]) && ok;
  }
  return ok ? ConstantsRead::Ok : ConstantsRead::Invalid;
}

ConstantsRead ReadDoubleConstants(std::span<const uint8_t> image, uint16_t firstRegister,
                                  int count, std::array<double, 6>& out) {
  if (count < 0 || count > 6) throw std::out_of_range("double constant count above 6");
  if (!SetInside(image, firstRegister, count, 8)) return ConstantsRead::OutsideImage;
  out.fill(0.0);
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    uint64_t bits = 0;
    const size_t at = static_cast<size_t>(firstRegister - 1 + 8 * i);
    // The lowest byte comes first in the image, so the loop shifts bytes in from offset 7 down to
    // 0.
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | image[at + static_cast<size_t>(b)];
    long double value = 0.0L;
    ok = Accept(std::bit_cast<double>(bits), value) && ok;
    out[static_cast<size_t>(i)] = static_cast<double>(value);
  }
  return ok ? ConstantsRead::Ok : ConstantsRead::Invalid;
}

}  // namespace velmora
