/*
 * Checks how calibration constants and count ranges are decoded from register images that the
 * tests build in memory. The helpers encode values into chosen registers, and the readers turn
 * them back into fixed-size arrays or range limits. For constants, a finite value of implausible
 * magnitude reads as 0 and the set stays valid, while a NaN or infinity also reads as 0 but makes
 * the reader return false. A set that does not fit the image throws std::out_of_range. The range
 * decoder answers 1 when it takes stored counts and 3 when it falls back to the model's defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/calibration_constants.h"
#include "core/extended_float.h"
#include "core/register_image.h"

using namespace velmora;

namespace {
// An extended value fills ten consecutive registers, lowest index first, which is why neighbouring
// constants in these tests start ten registers apart.
void putExtended(RegisterImage& image, int reg, long double v) {
  const auto b = EncodeExtended(v);
  for (size_t i = 0; i < b.size(); ++i) image.at(size_t(reg) + i) = b[i];
}
void putBytes(RegisterImage& image, int reg, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) image.at(size_t(reg++)) = b;
}
}  // namespace

TEST(CalibrationConstants, ImplausibleMagnitudesReadAsZeroAndStayValid) {
  RegisterImage image(731);
  putExtended(image, 530, 1.25L);
  putExtended(image, 540, 2e50L);
  putExtended(image, 550, -3.5e-51L);
  putExtended(image, 560, -7.0L);
  ExtendedConstants c;
  // The fill makes the zeros below meaningful: an entry that the reader skipped would still hold
  // 99.
  c.fill(99);
  EXPECT_TRUE(ReadCalibrationConstants12(image, c));
  EXPECT_EQ(c[0], 1.25L);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(c[2], 0);
  // The limits apply to the magnitude, so an ordinary negative value passes unchanged.
  EXPECT_EQ(c[3], -7.0L);
  for (size_t i = 4; i < 12; ++i) EXPECT_EQ(c[i], 0);

  // A stored infinity is damage, not a large value: it reads as 0 and the set is reported.
  putExtended(image, 570, std::numeric_limits<long double>::infinity());
  c.fill(99);
  EXPECT_FALSE(ReadCalibrationConstants12(image, c));
  EXPECT_EQ(c[3], -7.0L);
  EXPECT_EQ(c[4], 0);
}

TEST(CalibrationConstants, NaNMakesTheReadInvalid) {
  RegisterImage image(99);
  putExtended(image, 10, 4.0L);
  putExtended(image, 20, std::numeric_limits<long double>::quiet_NaN());
  putExtended(image, 30, 5.0L);
  ExtendedConstants c;
  // The damaged value is in the middle to show that reading goes on after it: the third constant
  // still arrives although the result is false.
  EXPECT_FALSE(ReadExtendedConstants(image, 10, 3, c));
  EXPECT_EQ(c[0], 4.0L);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(c[2], 5.0L);
}

TEST(CalibrationConstants, UnusedEntriesAreClearedAndShortImagesReported) {
  RegisterImage image(39);
  putExtended(image, 1, 3.0L);
  ExtendedConstants c;
  c.fill(1);
  EXPECT_TRUE(ReadExtendedConstants(image, 1, 1, c));
  EXPECT_EQ(c[0], 3.0L);
  // The request was for one constant, so the 1 left here by the fill must have been cleared.
  EXPECT_EQ(c[1], 0);
  // Three values from register 15 would need registers up to 44.
  EXPECT_THROW(ReadExtendedConstants(image, 15, 3, c), std::out_of_range);
  // The start register alone is out of range here; a count of 0 does not excuse it.
  EXPECT_THROW(ReadExtendedConstants(image, 40, 0, c), std::out_of_range);
  EXPECT_THROW(ReadCalibrationConstants12(image, c), std::out_of_range);
  EXPECT_EQ(c[0], 3.0L);  // a refused set leaves the destination as it was
}

// Bare register bytes, as a conversion holds its images: element 0 is register 1.
TEST(CalibrationConstants, ExtendedSetsFromRegisterBytes) {
  // Puts register r at element r - 1, so with first = 11 the values start at elements 10, 20 and
  // so on. The copy has no bounds check, so size must cover all the values.
  const auto image = [](size_t size, int first, std::vector<long double> values) {
    std::vector<uint8_t> bytes(size, 0);
    for (size_t i = 0; i < values.size(); ++i) {
      const auto b = EncodeExtended(values[i]);
      std::copy(b.begin(), b.end(), bytes.begin() + (first - 1 + 10 * static_cast<int>(i)));
    }
    return bytes;
  };
  ExtendedConstants hc;
  hc.fill(9.0L);
  EXPECT_TRUE(ReadExtendedConstants(image(200, 11, {1.25L, -3e-60L, 2e60L, 7.0L}), 11, 4, hc));
  EXPECT_EQ(hc[0], 1.25L);
  EXPECT_EQ(hc[1], 0.0L);  // tiny: taken as 0
  EXPECT_EQ(hc[2], 0.0L);  // huge but finite: taken as 0
  EXPECT_EQ(hc[3], 7.0L);
  EXPECT_EQ(hc[4], 0.0L);

  const auto withInfinity = image(200, 11, {1.0L, std::numeric_limits<long double>::infinity(), 2.0L});
  EXPECT_FALSE(ReadExtendedConstants(withInfinity, 11, 3, hc));
  EXPECT_EQ(hc[1], 0.0L);
  EXPECT_EQ(hc[2], 2.0L);
  const auto withNaN = image(200, 11, {std::numeric_limits<long double>::quiet_NaN()});
  EXPECT_FALSE(ReadExtendedConstants(withNaN, 11, 1, hc));
  // Registers 191..210 of a 200-register image: refused, not read past the end.
  EXPECT_THROW(ReadExtendedConstants(withNaN, 191, 2, hc), std::out_of_range);
  // Two values from register 181 fill 181 to 200 exactly. The NaN at register 11 lies outside this
  // request and does not affect the result.
  EXPECT_TRUE(ReadExtendedConstants(withNaN, 181, 2, hc));  // ends at the last register
}

TEST(CalibrationConstants, DoublesFollowTheSameRules) {
  RegisterImage image(59);
  const double values[] = {2.5, 1e60, std::numeric_limits<double>::quiet_NaN()};
  // Doubles take eight registers, so the three values start at registers 1, 9 and 17.
  for (int i = 0; i < 3; ++i) {
    uint8_t raw[8];
    std::memcpy(raw, &values[i], 8);
    for (size_t b = 0; b < 8; ++b) image.at(size_t(1 + 8 * i) + b) = raw[b];
  }
  DoubleConstants d;
  EXPECT_FALSE(ReadDoubleConstants(image, 1, 3, d));
  EXPECT_EQ(d[0], 2.5);
  EXPECT_EQ(d[1], 0);
  EXPECT_EQ(d[2], 0);
  const double inf = std::numeric_limits<double>::infinity();
  std::memcpy(&image.at(1), &inf, 8);
  // A count of 2 leaves out the NaN at register 17, so the false result can only come from the
  // infinity just written over register 1.
  EXPECT_FALSE(ReadDoubleConstants(image, 1, 2, d));
  EXPECT_EQ(d[0], 0);
  // Six doubles from register 20 would end at register 67, past the 59 of this image.
  EXPECT_THROW(ReadDoubleConstants(image, 20, 6, d), std::out_of_range);
}

TEST(CountRanges, PackedTwelveBitCounts) {
  // The middle byte is shared: its low digit 2 goes above 0x34 to give 0x234, and its high digit 1
  // goes above 0x56 to give 0x156.
  const auto p = UnpackCountPair(0x34, 0x12, 0x56);
  EXPECT_EQ(p.Bin2, 0x234);
  EXPECT_EQ(p.Bin1, 0x156);
}

TEST(CountRanges, PlausibleRangesAreTaken) {
  RegisterImage image(575);
  // Upper 3000 (0xBB8), lower 1000 (0x3E8); then upper 2500 (0x9C4), lower 600 (0x258).
  putBytes(image, 457, {0xB8, 0x3B, 0xE8});
  putBytes(image, 520, {0xC4, 0x29, 0x58});
  BinRanges r;
  EXPECT_EQ(DecodeCalibrationCountRanges(image, 2, 1, r), 1);
  EXPECT_EQ(r.gBinRange1Max, 3000);
  EXPECT_EQ(r.gBinRange1Min, 1000);
  EXPECT_EQ(r.gBinRange2Max, 2500);
  EXPECT_EQ(r.gBinRange2Min, 600);
}

TEST(CountRanges, DefaultsWhenTheImageHasNone) {
  RegisterImage image(1156);
  BinRanges r;
  EXPECT_EQ(DecodeCalibrationCountRanges(image, 2, 0, r), 3);
  EXPECT_EQ(r.gBinRange1Max, 1500);
  EXPECT_EQ(r.gBinRange1Min, 500);
  EXPECT_EQ(r.gBinRange2Max, 3500);
  EXPECT_EQ(r.gBinRange2Min, 2500);
  // A zero span is not plausible: E = 4000, D = 100 but G = F = 3000.
  putBytes(image, 457, {0xA0, 0x0F, 0x64});
  putBytes(image, 520, {0xB8, 0xBB, 0xB8});
  EXPECT_EQ(DecodeCalibrationCountRanges(image, 2, 2, r), 3);
  EXPECT_EQ(r.gBinRange1Max, 1500);
  // Model 21 keeps 16-bit words and has its own defaults.
  EXPECT_EQ(DecodeCalibrationCountRanges(image, 21, 1, r), 3);
  EXPECT_EQ(r.gBinRange1Max, 14200);
  EXPECT_EQ(r.gBinRange1Min, 10200);
  EXPECT_EQ(r.gBinRange2Max, 8300);
  EXPECT_EQ(r.gBinRange2Min, 12800);
  // The words are stored low byte first: 0x10, 0x27 is 0x2710, or 10000.
  image[452] = 0x10;
  image[453] = 0x27;  // E 10000
  image[454] = 0xE8;
  image[455] = 0x03;  // D 1000
  image[524] = 0x20;
  image[525] = 0x4E;  // G 20000
  image[526] = 0xD0;
  image[527] = 0x07;  // F 2000
  // The lower registers, 452 to 455, feed range 2 here and the higher ones range 1, whereas for
  // model 2 above the pair at 457 fills range 1.
  EXPECT_EQ(DecodeCalibrationCountRanges(image, 21, 1, r), 1);
  EXPECT_EQ(r.gBinRange1Max, 20000);
  EXPECT_EQ(r.gBinRange1Min, 2000);
  EXPECT_EQ(r.gBinRange2Max, 10000);
  EXPECT_EQ(r.gBinRange2Min, 1000);
  // An unknown selector reads nothing.
  EXPECT_EQ(DecodeCalibrationCountRanges(image, 21, 5, r), 3);
}

TEST(CountRanges, ShortImageIsReported) {
  RegisterImage image(319);
  BinRanges r;
  EXPECT_THROW(DecodeCalibrationCountRanges(image, 2, 1, r), std::out_of_range);
}

TEST(CountRanges, MidpointTruncates) {
  EXPECT_EQ(RangeMidpoint({500, 1500}), 1000);
  EXPECT_EQ(RangeMidpoint({500, 1501}), 1000);
  // The order of the two limits matters when their difference is odd: 500 + 1001 / 2 gives 1000,
  // but 1501 - 1001 / 2 gives 1001, because the halved difference is what gets truncated.
  EXPECT_EQ(RangeMidpoint({1501, 500}), 1001);
}
