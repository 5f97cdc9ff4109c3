#include <gtest/gtest.h>

#include <array>

#include "core/bcd.h"
#include "core/interpolation.h"

namespace velmora {
namespace {

TEST(Bcd, ByteToBcdKeepsTheLastTwoDigits) {
  const std::pair<uint16_t, uint8_t> cases[] = {{0, 0x00},   {7, 0x07},    {24, 0x24},   {99, 0x99},
                                                {100, 0x00}, {2024, 0x24}, {65535, 0x35}};
  for (auto [value, bcd] : cases) EXPECT_EQ(ByteToBcd(value), bcd) << value;
}

TEST(Bcd, BcdToByteDoesNotCheckNibbles) {
  EXPECT_EQ(BcdToByte(0x24), 24);
  EXPECT_EQ(BcdToByte(0x99), 99);
  EXPECT_EQ(BcdToByte(0x1A), 20);
  EXPECT_EQ(BcdToByte(0xFF), 165);
}

TEST(Bcd, RoundTripOfTwoDigitValues) {
  for (uint16_t v = 0; v < 100; ++v) EXPECT_EQ(BcdToByte(ByteToBcd(v)), v);
}

TEST(Bcd, DateTimeToBcd5) {
  // 2024-03-15 is day 45366 of the date-time scale.
  const TDateTime noonish = 45366 + (13 * 3600 + 45 * 60 + 59) / 86400.0;
  EXPECT_EQ(DateTimeToBcd5(noonish), (std::array<uint8_t, 5>{0x24, 0x03, 0x15, 0x13, 0x45}));
  // A leap day, and a time a fraction of a millisecond before midnight that
  // rounds into the next day (1999-12-31 is day 36525).
  EXPECT_EQ(DateTimeToBcd5(45351.5), (std::array<uint8_t, 5>{0x24, 0x02, 0x29, 0x12, 0x00}));
  EXPECT_EQ(DateTimeToBcd5(36525 + 0.9999999999), (std::array<uint8_t, 5>{0x00, 0x01, 0x01, 0x00, 0x00}));
  EXPECT_EQ(DateTimeToBcd5(0), (std::array<uint8_t, 5>{0x99, 0x12, 0x30, 0x00, 0x00}));
}

TEST(LinearInterpolate, PointsOnTheLine) {
  EXPECT_DOUBLE_EQ(LinearInterpolate(5, 0, 0, 10, 100), 50);
  EXPECT_DOUBLE_EQ(LinearInterpolate(20, 0, 0, 10, 100), 200);
  EXPECT_DOUBLE_EQ(LinearInterpolate(0, 0, 3, 10, 100), 3);
  EXPECT_DOUBLE_EQ(LinearInterpolate(2, 1, 10, 3, 6), 8);  // falling line
}

}  // namespace
}  // namespace velmora
