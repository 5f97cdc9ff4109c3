/*
 * Decodes calibration constants and sensor count ranges from a recorder's register bytes, where
 * registers are numbered from 1. The constant readers check the whole span first, then decode
 * value by value through keepPlausible, which zeroes unusable ones; the RegisterImage overloads
 * only forward to the span versions. Count ranges are unpacked, tested and, when unusable,
 * replaced by defaults, which the return value 3 signals.
 */
#include "core/calibration_constants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/extended_float.h"

namespace velmora {
namespace {

constexpr int kModelTarvikCtd = 21;

template <typename T>
bool keepPlausible(T v, T& dest) {
  // A stored infinity is as damaged as a NaN: it reads as 0 and the set is reported.
  if (!std::isfinite(v)) {
    dest = 0;
    return false;
  }
  const T a = std::fabs(v);
  // A finite value of unlikely size becomes 0 without failing the set, so a stored 0 or 1e-60
  // still returns true.
  dest = (a >= T(1e-50) && a <= T(1e50)) ? v : T(0);
  return true;
}

// Both ends of the set must lie inside the image: a short or damaged file is reported, not
// read past.
void requireInside(std::span<const uint8_t> registers, int reg, int bytes) {
  // 12 extended values from register 530 take 120 bytes, so the last is 649. At least one byte is
  // assumed, so reg itself must be valid even for a count of 0. The 64-bit sum cannot overflow.
  const int64_t last = int64_t{reg} + std::max(bytes, 1) - 1;
  for (const int64_t r : {int64_t{reg}, last})
    if (r < 1 || static_cast<uint64_t>(r) > registers.size())
      throw std::out_of_range("Register " + std::to_string(r) + " outside the register image (1.." +
                              std::to_string(registers.size()) + ")");
}

uint8_t registerAt(std::span<const uint8_t> registers, int reg) { return registers[static_cast<size_t>(reg - 1)]; }

}  // namespace

bool ReadExtendedConstants(std::span<const uint8_t> registers, int reg, int count, ExtendedConstants& dest) {
  count = std::clamp(count, 0, 12);
  requireInside(registers, reg, count * 10);
  // Cleared only after the bounds check, so a throw leaves the caller's old constants in place.
  dest.fill(0);
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    std::array<uint8_t, 10> bytes;
    for (int b = 0; b < 10; ++b) bytes[static_cast<size_t>(b)] = registerAt(registers, reg + 10 * i + b);
    // keepPlausible stands before ok so that it still runs, and stores its value, after an earlier
    // one has failed.
    ok = keepPlausible(DecodeExtended(bytes), dest[static_cast<size_t>(i)]) && ok;
  }
  return ok;
}

bool ReadDoubleConstants(std::span<const uint8_t> registers, int reg, int count, DoubleConstants& dest) {
  count = std::clamp(count, 0, 6);
  requireInside(registers, reg, count * 8);
  dest.fill(0);
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    uint64_t bits = 0;
    // The lowest register holds the least significant byte, so the bytes are shifted in from the
    // highest register down.
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | registerAt(registers, reg + 8 * i + b);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    ok = keepPlausible(v, dest[static_cast<size_t>(i)]) && ok;
  }
  return ok;
}

bool ReadExtendedConstants(const RegisterImage& image, int reg, int count, ExtendedConstants& dest) {
  return ReadExtendedConstants(image.registers(), reg, count, dest);
}

bool ReadDoubleConstants(const RegisterImage& image, int reg, int count, DoubleConstants& dest) {
  return ReadDoubleConstants(image.registers(), reg, count, dest);
}

bool ReadCalibrationConstants12(const RegisterImage& image, ExtendedConstants& gCalCond) {
  return ReadExtendedConstants(image, kCondConstantsRegister, 12, gCalCond);
}

CountPair UnpackCountPair(uint8_t b0, uint8_t b1, uint8_t b2) {
  // The bytes 0xAC, 0x1D, 0xF4 give Bin1 = 1 * 256 + 244 = 500 and Bin2 = 13 * 256 + 172 = 3500.
  return {static_cast<uint16_t>((b1 >> 4) * 256 + b2), static_cast<uint16_t>((b1 & 0x0F) * 256 + b0)};
}

namespace {

// e is the upper and d the lower count, both within 12 bits: 3500 over 500 passes, the reverse
// fails. Unread zeros fail on d > 10.
bool plausible(int e, int d) { return e - d > 0 && e - d < 4085 && d > 10 && e > 20 && d < 4085 && e <= 4095; }

}  // namespace

uint8_t DecodeCalibrationCountRanges(const RegisterImage& image, int loggerType, uint8_t selector, BinRanges& out) {
  int e = 0, d = 0, g = 0, f = 0;
  // A selector above 2 reads no registers; the counts stay 0 and both model branches below end in
  // their defaults.
  if (selector <= 2) {
    if (loggerType == kModelTarvikCtd) {
      e = image.wordAt(452);
      d = image.wordAt(454);
      g = image.wordAt(524);
      f = image.wordAt(526);
    } else {
      const auto first = UnpackCountPair(image.at(457), image.at(458), image.at(459));
      const auto second = UnpackCountPair(image.at(520), image.at(521), image.at(522));
      e = first.Bin2;
      d = first.Bin1;
      g = second.Bin2;
      f = second.Bin1;
    }
  }
  if (loggerType == kModelTarvikCtd) {
    // Only a zero e is refused here. This model's counts are whole words, and values like the
    // default 14200 would fail the 12-bit limits of plausible.
    if (e != 0) {
      out = {static_cast<uint16_t>(g), static_cast<uint16_t>(f), static_cast<uint16_t>(e), static_cast<uint16_t>(d)};
      return selector;
    }
    out = {14200, 10200, 8300, 12800};
    return 3;
  }
  if (plausible(e, d) && plausible(g, f)) {
    out = {static_cast<uint16_t>(e), static_cast<uint16_t>(d), static_cast<uint16_t>(g), static_cast<uint16_t>(f)};
    return selector;
  }
  out = {1500, 500, 3500, 2500};
  return 3;
}

uint16_t RangeMidpoint(WordRange r) {
  // The signed difference also copes with Hi below Lo. An odd distance rounds towards Lo: 500 and
  // 1501 give 1000.
  return static_cast<uint16_t>(r.Lo + (static_cast<int>(r.Hi) - static_cast<int>(r.Lo)) / 2);
}

}  // namespace velmora
