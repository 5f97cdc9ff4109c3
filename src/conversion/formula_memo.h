#pragma once
#include <cstdint>
#include <vector>

#include "conversion/calibration_polynomial.h"
#include "core/cache_line.h"

namespace velmora {

// What a pass's formulas would otherwise work out again for every measurement from constants
// that stay the same all pass long: the temperature polynomial of each raw count (a pass meets
// few distinct counts many times) and the pressure correction's term at the calibration
// temperature. Each value is worked out the first time it is needed, by the same function, so
// it is the same to the last bit. One thread at a time.
class alignas(kCacheLine) FormulaMemo {
 public:
  // CalibrationPolynomial(coefficients, degree, count). Counts of 12 bits only: a table of every
  // 16-bit count would not stay in the cache, and a wider count is worked out sooner than it
  // is fetched from memory.
  long double PolynomialOfCount(const THC& coefficients, int degree, uint16_t count) {
    if (count >= kCounts) return CalibrationPolynomial(coefficients, degree, count);
    if (&coefficients != coefficients_ || degree != degree_) Restart(coefficients, degree);
    if (!known_[count]) {
      value_[count] = CalibrationPolynomial(coefficients, degree, count);
      known_[count] = 1;
    }
    return value_[count];
  }
  // CorrectionPolynomial(constants, degree, at).
  long double CorrectionAt(const THC& constants, int degree, long double at) {
    if (&constants != termConstants_ || degree != termDegree_ || at != termAt_) {
      term_ = CorrectionPolynomial(constants, degree, at);
      termConstants_ = &constants;
      termDegree_ = degree;
      termAt_ = at;
    }
    return term_;
  }

 private:
  static constexpr uint16_t kCounts = 4096;

  void Restart(const THC& coefficients, int degree) {
    coefficients_ = &coefficients;
    degree_ = degree;
    value_.assign(kCounts, 0.0L);
    known_.assign(kCounts, 0);
  }

  const THC* coefficients_ = nullptr;
  int degree_ = -1;
  std::vector<long double> value_;
  std::vector<uint8_t> known_;
  const THC* termConstants_ = nullptr;
  int termDegree_ = -1;
  long double termAt_ = 0, term_ = 0;
};

}  // namespace velmora
