#include "core/calibration_constants.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/extended_float.h"

namespace velmora {
namespace {

constexpr int kModelTarvikCtd = 21;

template <typename T>
bool keepPlausible(T v, T& dest) {
  if (std::isnan(v)) {
    dest = 0;
    return false;
  }
  const T a = std::fabs(v);
  dest = (a >= T(1e-50) && a <= T(1e50)) ? v : T(0);
  return true;
}

}  // namespace

bool ReadExtendedConstants(const RegisterImage& image, int reg, int count, ExtendedConstants& dest) {
  dest.fill(0);
  if (count > 12) count = 12;
  if (count < 0) count = 0;
  // Both ends must lie inside the image: a short or damaged file is reported, not read past.
  image.at(static_cast<size_t>(reg));
  image.at(static_cast<size_t>(reg + std::max(count * 10, 1) - 1));
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    std::array<uint8_t, 10> bytes;
    for (size_t b = 0; b < 10; ++b) bytes[b] = image[static_cast<size_t>(reg + 10 * i) + b];
    ok = keepPlausible(DecodeExtended(bytes), dest[static_cast<size_t>(i)]) && ok;
  }
  return ok;
}

bool ReadDoubleConstants(const RegisterImage& image, int reg, int count, DoubleConstants& dest) {
  dest.fill(0);
  if (count > 6) count = 6;
  if (count < 0) count = 0;
  image.at(static_cast<size_t>(reg));
  image.at(static_cast<size_t>(reg + std::max(count * 8, 1) - 1));
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    uint64_t bits = 0;
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | image[static_cast<size_t>(reg + 8 * i + b)];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    ok = keepPlausible(v, dest[static_cast<size_t>(i)]) && ok;
  }
  return ok;
}

bool ReadCalibrationConstants12(const RegisterImage& image, ExtendedConstants& gCalCond) {
  return ReadExtendedConstants(image, kCondConstantsRegister, 12, gCalCond);
}

CountPair UnpackCountPair(uint8_t b0, uint8_t b1, uint8_t b2) {
  return {static_cast<uint16_t>((b1 >> 4) * 256 + b2), static_cast<uint16_t>((b1 & 0x0F) * 256 + b0)};
}

namespace {

bool plausible(int e, int d) {
  return e - d > 0 && e - d < 4085 && d > 10 && e > 20 && d < 4085 && e <= 4095;
}

}  // namespace

uint8_t DecodeCalibrationCountRanges(const RegisterImage& image, int loggerType, uint8_t selector,
                                     BinRanges& out) {
  int e = 0, d = 0, g = 0, f = 0;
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
    if (e != 0) {
      out = {static_cast<uint16_t>(g), static_cast<uint16_t>(f), static_cast<uint16_t>(e),
             static_cast<uint16_t>(d)};
      return selector;
    }
    out = {14200, 10200, 8300, 12800};
    return 3;
  }
  if (plausible(e, d) && plausible(g, f)) {
    out = {static_cast<uint16_t>(e), static_cast<uint16_t>(d), static_cast<uint16_t>(g),
           static_cast<uint16_t>(f)};
    return selector;
  }
  out = {1500, 500, 3500, 2500};
  return 3;
}

uint16_t RangeMidpoint(WordRange r) {
  return static_cast<uint16_t>(r.Lo + (static_cast<int>(r.Hi) - static_cast<int>(r.Lo)) / 2);
}

}  // namespace velmora
