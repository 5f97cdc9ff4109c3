/*
 * Reads a set of calibration constants from a register image and evaluates it as a polynomial,
 * constant i multiplying the i-th power of the value. The constructor does all the reading and
 * settles whether the set is OK; later calls only use the stored constants. The logarithmic
 * variant raises ten to that polynomial.
 */
#include "conversion/constant_set.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace velmora {
namespace {

// Lowest byte first: 00 00 80 3F becomes 0x3F800000, which is 1.0. The caller must ensure that
// four bytes exist at the offset.
float ConstantSingleAt(std::span<const uint8_t> image, size_t offset) {
  const uint32_t bits = static_cast<uint32_t>(image[offset]) | (static_cast<uint32_t>(image[offset + 1]) << 8) |
                        (static_cast<uint32_t>(image[offset + 2]) << 16) |
                        (static_cast<uint32_t>(image[offset + 3]) << 24);
  return std::bit_cast<float>(bits);
}

}  // namespace

TConstantsSingle::TConstantsSingle(std::span<const uint8_t> image, uint16_t firstRegister, uint16_t count)
    : FConstants(count, 0.0f) {
  const size_t begin = firstRegister >= 1 ? firstRegister - 1u : 0;
  // Each constant takes four bytes, so three from register 1 need an image of at least 12. A count
  // of 0 is refused too, which keeps FConstants[0] below valid.
  const bool inside = firstRegister >= 1 && count >= 1 && begin + 4u * count <= image.size();
  if (!inside) {
    // A set that does not lie in the image cannot be read: all zeros, reported as faulty.
    FOK = false;
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const float c = ConstantSingleAt(image, begin + 4 * i);
    if (!std::isfinite(c)) {
      // Not a number or infinite: unusable, so the set is faulty.
      FConstants[i] = 0.0f;
      FOK = false;
    } else {
      FConstants[i] = static_cast<float>(AcceptCalibrationConstant(c));
    }
  }
  // The first constant serves as temperature reference until SetTReference replaces it.
  FTReference = FConstants[0];
}

double TConstantsSingle::Convert(double value) const {
  if (FConstants.empty() || FConstants.size() > 256) return 0.0;
  double sum = FConstants[0];
  for (size_t i = 1; i < FConstants.size(); ++i) {
    sum += static_cast<double>(FConstants[i]) * std::pow(value, static_cast<int>(i));
  }
  return std::isfinite(sum) ? sum : 0.0;
}

double TConstantsSingle::ConvertTCorrect(double value, double t) const {
  return static_cast<double>(TemperatureCorrectRawValue(FTReference, value, t, GetHC(), 5));
}

long double TConstantsSingle::Constant(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("constant index out of range");
  return FConstants[static_cast<size_t>(index)];
}

// Unused places stay zero. ConvertTCorrect comes through here, so it also throws for more than
// twelve constants.
THC TConstantsSingle::GetHC() const {
  if (FConstants.size() > 12) throw std::out_of_range("constant set larger than twelve");
  THC hc{};
  for (size_t i = 0; i < FConstants.size(); ++i) hc[i] = FConstants[i];
  return hc;
}

double TConstantsSingleLogarithm::Convert(double value) const {
  const double result = std::pow(10.0, TConstantsSingle::Convert(value));
  return std::isfinite(result) ? result : 0.0;
}

}  // namespace velmora
