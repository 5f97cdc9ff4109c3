#include <gtest/gtest.h>

#include "conversion/calibration_ranges.h"
#include "conversion/conversion_pass.h"
#include "core/model_table.h"

using namespace velmora;

namespace {

// Two 12-bit counts in three registers: low byte of Bin2, the high nibbles (Bin1 high, Bin2
// low), low byte of Bin1.
void PutPacked(std::vector<uint8_t>& image, int reg, uint16_t bin1, uint16_t bin2) {
  image[static_cast<size_t>(reg - 1)] = static_cast<uint8_t>(bin2 & 0xFF);
  image[static_cast<size_t>(reg)] = static_cast<uint8_t>((bin1 >> 8) << 4 | (bin2 >> 8));
  image[static_cast<size_t>(reg + 1)] = static_cast<uint8_t>(bin1 & 0xFF);
}

THC Line(long double c0, long double c1) {
  THC c{};
  c[0] = c0;
  c[1] = c1;
  return c;
}

TEST(CalibrationRanges, BinsFromTheRegisterImageElseTheBackupElseDefaults) {
  const int reg = gTypeTable[2].TMMBVA;
  std::vector<uint8_t> rid(319, 0), rbd(319, 0);
  PutPacked(rid, reg, 700, 4000);
  PutPacked(rbd, reg, 800, 3900);
  rid[14] = 2;  // calibrated: the register image's ranges count also on old firmware
  struct Case {
    const char* name;
    std::vector<uint8_t> rid;
    bool useRbd;
    int recVersion;
    uint8_t status;
    uint16_t bin1, bin2;
  } cases[] = {
      {"register image", rid, true, 10, 1, 700, 4000},
      {"uncalibrated old firmware",
       [&] {
         auto r = rid;
         r[14] = 1;
         return r;
       }(),
       true, 10, 2, 800, 3900},
      {"trusted firmware",
       [&] {
         auto r = rid;
         r[14] = 1;
         return r;
       }(),
       true, 14, 1, 700, 4000},
      {"backup not in use",
       [&] {
         auto r = rid;
         r[14] = 1;
         return r;
       }(),
       false, 10, 0, 2, 4093},
      {"bin at the bound",
       [&] {
         auto r = rid;
         PutPacked(r, reg, 1, 4000);
         return r;
       }(),
       false, 14, 0, 2, 4093},
      {"image too short", std::vector<uint8_t>(reg, 0), false, 14, 0, 2, 4093},
  };
  for (const Case& c : cases) {
    DvLimits limits = OorSettings{}.gOorDvTemp;
    const ChannelRange r = LoadRangeBins({c.rid, rbd, c.useRbd, 2, c.recVersion}, limits, reg, 1, 4095, false);
    EXPECT_EQ(r.Status, c.status) << c.name;
    EXPECT_EQ(r.Bin1, c.bin1) << c.name;
    EXPECT_EQ(r.Bin2, c.bin2) << c.name;
    // The pair becomes limit set 2 (register image) or 1 (backup); other sets stay.
    DvLimits expected = OorSettings{}.gOorDvTemp;
    if (c.status != 0) {
      expected[c.status == 1 ? 2 : 1] = c.bin1;
      expected[c.status == 1 ? 6 : 5] = c.bin2;
    }
    EXPECT_EQ(limits, expected) << c.name;
  }
}

TEST(CalibrationRanges, ChannelValuesAtTheBins) {
  std::vector<uint8_t> rid(900, 0);
  rid[14] = 2;
  DvLimits limits{};
  // Temperature falls with the count (T = 50 - 0.01 count); stored high bin first, ordered.
  PutPacked(rid, gTypeTable[2].TMMBVA, 4000, 700);
  const THC falling = Line(50, -0.01L), rising = Line(0, 0.001L), ti = Line(1200, -0.5L), one = Line(0, 1),
            words = Line(0, 0.01L);
  ChannelRange t = LoadTemperatureRange({rid, {}, false, 2, 14}, {&falling, 5, {}}, limits, false, false);
  EXPECT_EQ((std::array<long double, 4>{t.Bin1 * 1.0L, t.Bin2 * 1.0L, t.High, t.Low}),
            (std::array<long double, 4>{700, 4000, 43, 10}));
  // No range: the defaults.
  t = LoadTemperatureRange({std::vector<uint8_t>(900, 0), {}, false, 2, 14}, {&falling, 5, {}}, limits, false, false);
  EXPECT_EQ((std::array<long double, 3>{t.Status * 1.0L, t.Low, t.High}), (std::array<long double, 3>{0, -2, 45}));
  // Pressure: Low at the first bin, High at the second, not rounded.
  PutPacked(rid, gTypeTable[2].PMMBVA, 100, 4000);
  const ChannelRange p = LoadPressureRange({rid, {}, false, 2, 14}, {&rising, 5, {}}, limits);
  EXPECT_NEAR(p.Low, 0.1L, 1e-12L);
  EXPECT_NEAR(p.High, 4.0L, 1e-12L);
  // Inner temperature at the model's register, rounded and kept within 0..1000.
  PutPacked(rid, 452, 100, 3000);
  const ChannelRange tiRange = LoadTiRange({rid, {}, false, 26, 14}, {&ti, 5, {}}, limits);
  EXPECT_EQ((std::array<long double, 2>{tiRange.High, tiRange.Low}), (std::array<long double, 2>{1000, 0}));
  EXPECT_EQ(LoadTiRange({std::vector<uint8_t>(900, 0), {}, false, 26, 14}, {&one, 5, {}}, limits).High, 100);
  // Words: models 3, 14.. store the upper word first.
  rid[gTypeTable[3].TMMBVA - 1] = 0x10;  // 10000
  rid[gTypeTable[3].TMMBVA] = 0x27;
  rid[gTypeTable[3].TMMBVA + 1] = 0xE8;  // 1000
  rid[gTypeTable[3].TMMBVA + 2] = 0x03;
  t = LoadTemperatureRangeEx({rid, {}, false, 3, 40}, {&words, 5, {}}, limits, false, false);
  EXPECT_EQ((std::array<long double, 4>{t.Bin1 * 1.0L, t.Bin2 * 1.0L, t.High, t.Low}),
            (std::array<long double, 4>{1000, 10000, 10, 100}));
}

TEST(CalibrationRanges, LinearEstimationLineThroughTheRange) {
  // On a straight calibration the fitted line is that calibration.
  const LineFit f = LinearEstimationLine(Line(-5, 0.01L), {4000, 35}, {500, 0}, 500, 4000);
  EXPECT_NEAR(f.gFitSlope, 0.01L, 1e-7L);
  EXPECT_NEAR(f.gFitOffset, -5, 1e-4L);
}

TEST(CalibrationRanges, ConductivityCountRangesFromTheImage) {
  std::vector<uint8_t> image(700, 0);
  PutPacked(image, 457, 600, 1400);
  PutPacked(image, 520, 2600, 3400);
  CountRanges ranges;
  EXPECT_EQ(CountRangesOf(image, 5)(1, ranges), 1);
  EXPECT_EQ((std::array<uint16_t, 4>{ranges.range1Max, ranges.range1Min, ranges.range2Max, ranges.range2Min}),
            (std::array<uint16_t, 4>{1400, 600, 3400, 2600}));
  EXPECT_EQ(CountRangesOf(std::vector<uint8_t>(700, 0), 5)(1, ranges), 3);  // implausible: the defaults
  EXPECT_EQ(ranges.range1Max, 1500);
}

}  // namespace
