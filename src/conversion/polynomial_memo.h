#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "conversion/calibration_polynomial.h"

namespace velmora {

// Remembers the values of one calibration polynomial by their argument. A conversion gives the
// formulas few distinct counts and temperatures again and again, and a value looked up is the
// very one the formula gives: the memo holds the bits of the argument and of the constants it
// was worked out with, and works a value out afresh for anything else.
class PolynomialMemo {
 public:
  using Formula = long double (*)(const THC&, int, long double);

  explicit PolynomialMemo(Formula formula) : formula_(formula), slots_(kSlots) {}

  long double At(const THC& coefficients, int degree, long double x);

 private:
  static constexpr int kSlotBits = 12;
  static constexpr size_t kSlots = size_t(1) << kSlotBits;
  // The bytes that hold a value: an x87 extended value's ten, the rest of its storage padding
  // that copies need not keep; every byte of another format.
  static constexpr size_t kValueBytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
  static_assert(kValueBytes > 8 && kValueBytes <= 16);
  using Bits = std::array<unsigned char, kValueBytes>;
  struct Slot {
    Bits x;
    uint32_t generation = 0;  // 0: never filled
    long double value = 0;
  };
  static Bits BitsOf(long double x);
  bool SameConstants(const THC& coefficients, int degree) const;

  Formula formula_;
  std::vector<Slot> slots_;
  THC coefficients_{};
  int degree_ = -1;
  uint32_t generation_ = 0;  // bumped when the constants change: every slot is stale then
};

// The memos of one conversion's formulas; used by one thread at a time.
struct FormulaMemos {
  PolynomialMemo temperature{CalibrationPolynomial};  // the temperature of a count
  PolynomialMemo pressureCorrection{PolynomialWithoutConstant};  // a pressure count's temperature terms
};

}  // namespace velmora
