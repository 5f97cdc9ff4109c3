/*
 * Checks the calibration arithmetic in its two forms: free functions working on a THC coefficient
 * array, and set objects that read singles from a register image. Both evaluate a polynomial and
 * shift a value by the difference of a correction polynomial between two temperatures. The set
 * tests build their images with SingleImage, and GetHC links the two forms by handing out a set's
 * constants as an array.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "conversion/calibration_polynomial.h"
#include "conversion/constant_set.h"
#include "core/extended_float.h"

using namespace velmora;

namespace {

// An image of `size` registers with singles written from register `first` on.
std::vector<uint8_t> SingleImage(size_t size, uint16_t first, std::vector<float> values) {
  std::vector<uint8_t> image(size, 0);
  for (size_t i = 0; i < values.size(); ++i) {
    const uint32_t bits = std::bit_cast<uint32_t>(values[i]);
    // Registers count from 1 and each single is written low byte first, whatever the byte order of
    // the host.
    for (size_t b = 0; b < 4; ++b) image[first - 1 + 4 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
  }
  return image;
}

}  // namespace

TEST(CalibrationPolynomial, EveryDegreeFromZeroToEleven) {
  // Coefficients 1, 2, 3, ...: at X = −2 the sum is Σ (i+1)(−2)^i.
  THC c{};
  for (size_t i = 0; i < c.size(); ++i) c[i] = static_cast<long double>(i + 1);
  long double expected = 0;
  for (int degree = 0; degree <= 11; ++degree) {
    expected += (degree + 1) * std::pow(-2.0L, degree);
    // Exact comparison works because all terms are whole numbers: the sums run 1, -3, 9 and so on.
    EXPECT_EQ(CalibrationPolynomial(c, degree, -2.0L), expected) << "degree " << degree;
  }
  EXPECT_EQ(CalibrationPolynomial(c, 0, 12345.0L), 1.0L);
  EXPECT_EQ(CalibrationPolynomial(c, 3, 0.0L), 1.0L);  // 0^i = 0 for i ≥ 1
  EXPECT_THROW(CalibrationPolynomial(c, 12, 1.0L), std::out_of_range);
}

TEST(CalibrationPolynomial, TemperatureCorrectionMovesCountToReference) {
  THC hc{};
  hc[0] = 999;  // never used
  hc[1] = 2;
  hc[2] = 0.5L;
  // At the reference temperature both correction sums are equal and cancel, so the count comes
  // back unchanged.
  EXPECT_EQ(TemperatureCorrectRawValue(20, 1000, 20, hc, 5), 1000);
  // 1000 + (2·20 + 0.5·400) − (2·10 + 0.5·100) = 1000 + 240 − 70
  EXPECT_EQ(TemperatureCorrectRawValue(20, 1000, 10, hc, 5), 1170);
  EXPECT_THROW(TemperatureCorrectRawValue(20, 1000, 10, hc, 12), std::out_of_range);
}

TEST(ConstantSet, SinglesConvertAndCorrect) {
  const auto image = SingleImage(64, 9, {1.5f, 2.0f, 0.25f});
  TConstantsSingle set(image, 9, 3);
  EXPECT_TRUE(set.IsOK());
  EXPECT_EQ(set.Count(), 3);
  EXPECT_DOUBLE_EQ(set.Convert(2.0), 1.5 + 4.0 + 1.0);
  EXPECT_DOUBLE_EQ(set.TReference(), 1.5);  // a fresh set's reference is its first value
  // The correction vanishes when the temperature equals the reference, here 1.5.
  EXPECT_DOUBLE_EQ(set.ConvertTCorrect(100.0, 1.5), 100.0);
  // Two constants: c1·(TRef − T) only.
  TConstantsSingle two(image, 9, 2);
  EXPECT_DOUBLE_EQ(two.ConvertTCorrect(100.0, 0.5), 100.0 + 2.0 * (1.5 - 0.5));
  const THC hc = set.GetHC();
  EXPECT_EQ(hc[2], 0.25L);
  // Places beyond the set's three constants are filled with 0, so the array can be used at a
  // higher degree.
  EXPECT_EQ(hc[3], 0.0L);
  EXPECT_THROW(set.Constant(3), std::out_of_range);

  TConstantsSingle one(image, 9, 1);
  // A single constant is the result whatever the argument.
  EXPECT_DOUBLE_EQ(one.Convert(77.0), 1.5);
  const auto log = SingleImage(16, 1, {2.0f, 0.0f});
  // The polynomial is the exponent of ten: 2 + 0·5 = 2 gives 100.
  EXPECT_DOUBLE_EQ(TConstantsSingleLogarithm(log, 1, 2).Convert(5.0), 100.0);
}

TEST(ConstantSet, UnusableConstantsAreReportedNotHidden) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::vector<float> values;
    bool ok;
  } cases[] = {
      {{0.0f, 0.0f}, true},                           // a set of zeros is valid
      {{1.0f, nan}, false},                           // not a number
      {{inf, 1.0f}, false},                           // infinite
      {{-inf, 1.0f}, false}, {{1e-45f, 3.0f}, true},  // the smallest single is still above 1e-50
  };
  for (const Case& c : cases) {
    const auto image = SingleImage(32, 1, c.values);
    TConstantsSingle set(image, 1, static_cast<uint16_t>(c.values.size()));
    EXPECT_EQ(set.IsOK(), c.ok);
    // Even in a rejected set the unusable values have been replaced, so reading the constants
    // yields finite numbers.
    for (int i = 0; i < set.Count(); ++i) EXPECT_TRUE(std::isfinite(static_cast<double>(set.Constant(i))));
  }
  // A set reaching beyond the image cannot be read.
  const auto image = SingleImage(16, 1, {1.0f, 2.0f});
  // Two singles from register 13 need registers 13 to 20, but the image ends at 16. The
  // constructor does not throw; IsOK tells, and the constants read 0.
  TConstantsSingle outside(image, 13, 2);
  EXPECT_FALSE(outside.IsOK());
  EXPECT_EQ(outside.Constant(0), 0.0L);
}
