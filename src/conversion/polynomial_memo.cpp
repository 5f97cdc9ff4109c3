/*
 * Remembers polynomial results so that a repeated x with the same coefficients skips the formula.
 * The table serves one coefficient set at a time: a change raises the generation, which makes the
 * filled slots stale without clearing them. An x has one possible slot, and a colliding x
 * overwrites it.
 */
#include "conversion/polynomial_memo.h"

#include <cstring>

namespace velmora {

// Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself.
PolynomialMemo::Bits PolynomialMemo::BitsOf(long double x) {
  Bits b;
  std::memcpy(b.data(), &x, b.size());
  return b;
}

bool PolynomialMemo::SameConstants(const THC& coefficients, int degree) const {
  if (degree != degree_) return false;
  for (int i = 0; i <= degree; ++i)
    if (BitsOf(coefficients[static_cast<size_t>(i)]) != BitsOf(coefficients_[static_cast<size_t>(i)])) return false;
  return true;
}

long double PolynomialMemo::At(const THC& coefficients, int degree, long double x) {
  if (generation_ == 0 || !SameConstants(coefficients, degree)) {
    coefficients_ = coefficients;
    degree_ = degree;
    if (++generation_ == 0) {  // wrapped: no slot may pass for filled
      for (Slot& s : slots_) s.generation = 0;
      generation_ = 1;
    }
  }
  const Bits b = BitsOf(x);
  uint64_t low = 0, high = 0;
  std::memcpy(&low, b.data(), sizeof low);
  std::memcpy(&high, b.data() + sizeof low, b.size() - sizeof low);
  uint64_t h = low ^ (high << 40) ^ (high >> 24);
  h ^= h >> 31;
  h *= 0x9E3779B97F4A7C15ull;
  Slot& slot = slots_[static_cast<size_t>(h >> (64 - kSlotBits))];
  // Different x can hash to the same slot, so a hit needs the full bits to agree as well as the
  // generation.
  if (slot.generation == generation_ && slot.x == b) return slot.value;
  // The formula checks the degree: a value it refuses leaves the slot as it was.
  slot.value = formula_(coefficients, degree, x);
  slot.x = b;
  slot.generation = generation_;
  return slot.value;
}

}  // namespace velmora
