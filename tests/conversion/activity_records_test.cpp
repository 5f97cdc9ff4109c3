// The stored pieces of the activity recorders: axis counts, invalid Singles, the AvgEA and MaxEA
// correction, burst sizes and the times of a burst's samples.
#include "conversion/decoders/activity_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace velmora;

namespace {

// The two bytes come low byte first: 0x00, 0xF0 is the word 0xF000, which is -4096 as a signed
// number, and adding 4096 gives 0.
TEST(ActivityRecords, AxisCountIsTheSignedWordPlus4096) {
  EXPECT_EQ(AxisCount(0x00, 0xF0), 0);       // -4096
  EXPECT_EQ(AxisCount(0xFF, 0x0F), 8191);    // 4095
  EXPECT_EQ(AxisCount(0x00, 0x80), 0x9000);  // -32768: no range check, modulo 65536
  const std::vector<uint8_t> sample{0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
  const AxisCounts xFirst = SampleAt(sample, 0);
  EXPECT_EQ(xFirst.x, 4097);
  EXPECT_EQ(xFirst.y, 4098);
  EXPECT_EQ(xFirst.z, 4099);
  // With the flag set, the first stored word goes to y and the second to x, so 4097 and 4098
  // change places.
  const AxisCounts yFirst = SampleAt(sample, 0, true);
  EXPECT_EQ(yFirst.x, 4098);
  EXPECT_EQ(yFirst.y, 4097);
}

TEST(ActivityRecords, InvalidSinglesBecomeZeroAndTruncateTowardZero) {
  struct Case {
    float stored, value;
    int32_t truncated;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // 2147483648 is one above the largest int32_t and becomes 0, while -2147483648 still fits and is
  // kept.
  for (const Case c : std::vector<Case>{{std::nanf(""), 0, 0},
                                        {inf, 0, 0},
                                        {-inf, 0, 0},
                                        {3.0e9f, 0, 0},
                                        {2147483648.0f, 0, 0},
                                        {-2147483648.0f, -2147483648.0f, std::numeric_limits<int32_t>::min()},
                                        {-7.9f, -7.9f, -7},
                                        {7.9f, 7.9f, 7}}) {
    // The zeroing has to come before the truncation, because converting a float outside the range
    // of int32_t is undefined in C++.
    const float v = ZeroInvalidSingle(c.stored);
    EXPECT_EQ(v, c.value) << c.stored;
    EXPECT_EQ(TruncatedSingle(v), c.truncated) << c.stored;
  }
}

TEST(ActivityRecords, AverageAndMaximumLoseTheSmallerOfThresholdAndMinimum) {
  struct Case {
    uint16_t burst, minEA, maxEA, avgEA;
    bool on;
    uint16_t wantMax, wantAvg;
  };
  // The threshold for a burst of 30 is 20. A minimum of 12 is smaller, so 12 comes off (50 to 38,
  // 30 to 18); a minimum of 25 is larger, so 20 comes off. An average equal to the amount taken
  // off stays as it is, and so does the whole block for a burst of 29 or with the correction off.
  for (const Case c : std::vector<Case>{{30, 12, 50, 30, true, 38, 18},
                                        {30, 25, 50, 30, true, 30, 10},
                                        {30, 12, 50, 12, true, 38, 12},
                                        {29, 12, 50, 30, true, 50, 30},
                                        {30, 12, 50, 30, false, 50, 30}}) {
    ActivityBlock b;
    b.minEA = c.minEA;
    b.maxEA = c.maxEA;
    b.avgEA = c.avgEA;
    CorrectAverageAndMaximum(b, c.burst, c.on);
    EXPECT_EQ(b.maxEA, c.wantMax) << c.burst << " " << c.minEA;
    EXPECT_EQ(b.avgEA, c.wantAvg) << c.burst << " " << c.minEA;
    EXPECT_EQ(b.minEA, c.minEA);
  }
}

TEST(ActivityRecords, BurstSizesFromTheRegisterAndTheList) {
  const std::vector<uint8_t> list{2, 4, 6, 12, 30, 60, 120, 240, 30, 60};
  // The last two entries count in tens, as 300 and 600 do not fit in a byte. The position decides
  // this, not the value: 30 at index 4 stays 30, but at index 8 it means 300.
  const std::vector<uint16_t> want{2, 4, 6, 12, 30, 60, 120, 240, 300, 600};
  for (uint8_t i = 0; i < want.size(); ++i) EXPECT_EQ(BurstSizeOf(i, list), want[i]) << int(i);
  EXPECT_EQ(BurstSizeOf(0x85, list), 60);  // bit 7 is the stored-burst flag
  const std::vector<uint8_t> shortList{2, 4, 6};
  EXPECT_EQ(BurstSizeOf(0x85, shortList), 2);  // beyond the list: its first entry
  EXPECT_TRUE(SavesActivityBuffer(0x85));
  EXPECT_FALSE(SavesActivityBuffer(0x05));
}

TEST(ActivityRecords, SamplesOfABurstLieWithinTheMeasurementsMinute) {
  EXPECT_EQ(SampleOffsetMs(1, 4, true), 15000);
  EXPECT_EQ(SampleOffsetMs(3, 4, true), 45000);
  EXPECT_EQ(SampleOffsetMs(2, 4, false), 30000);
  // Seven a minute: whole seconds 8, 16, .. 48.
  EXPECT_EQ(SampleOffsetMs(1, 7, false), 8000);
  // 60 / 7 is 8.57 s, cut to 8 before the multiplication; cutting afterwards would give 51 s here.
  EXPECT_EQ(SampleOffsetMs(6, 7, false), 48000);
  // 120 a minute: half seconds, the last at 59.5 s.
  EXPECT_EQ(SampleOffsetMs(1, 120, false), 500);
  EXPECT_EQ(SampleOffsetMs(119, 120, false), 59500);
}

TEST(ActivityRecords, HeartWordHoldsRateAndQualityIndex) {
  // The rate is the low ten bits and the quality index the two bits above: 0xA12 splits into 0x212
  // = 530 and 2.
  EXPECT_EQ(HeartRateOf(0xFFF), 1023);
  EXPECT_EQ(QualityIndexOf(0xFFF), 3);
  EXPECT_EQ(HeartRateOf(0xA12), 530);
  EXPECT_EQ(QualityIndexOf(0xA12), 2);
}

}  // namespace
