#pragma once
// The stored pieces of the activity recorders: accelerometer samples, the activity summary that
// the second generation computes on the recorder, and the burst sizes of its interval types.
#include <cstdint>
#include <span>

namespace velmora {

// An axis count: the stored signed word plus 4096 (−4096..4095 becomes 0..8191), modulo 65536.
constexpr uint16_t AxisCount(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low + 256 * high + 4096); }

struct AxisCounts {
  uint16_t x = 0, y = 0, z = 0;
};

// The sample of six bytes at `offset`; `yFirst` when the first word is the Y axis.
AxisCounts SampleAt(std::span<const uint8_t> record, std::size_t offset, bool yFirst = false);

// A Single that is not a number or lies outside the 32-bit integer range becomes 0.
float ZeroInvalidSingle(float value);
// A Single truncated toward zero, as the raw data set holds it.
int32_t TruncatedSingle(float value);

// The activity summary of one measurement (18 bytes), invalid Singles already 0.
struct ActivityBlock {
  float var = 0, skew = 0, kurt = 0;
  uint16_t minEA = 0, maxEA = 0, avgEA = 0;
};
ActivityBlock ActivityBlockAt(std::span<const uint8_t> record, std::size_t offset);

// The AvgEA and MaxEA correction: with bursts of at least 30 samples a minute, the smaller of
// `threshold` and MinEA is taken off AvgEA and MaxEA where they lie above it.
void CorrectAverageAndMaximum(ActivityBlock& block, uint16_t burstSize, bool correctionOn, uint16_t threshold = 20);

// The samples a minute of an interval type whose activity register holds `reg`, from the
// recorder's list of burst sizes (an index beyond the list takes its first entry).
uint16_t BurstSizeOf(uint8_t reg, std::span<const uint8_t> burstList);
// Bit 7 of the activity register: the record carries the burst itself.
constexpr bool SavesActivityBuffer(uint8_t reg) { return (reg & 0x80) != 0; }

// Milliseconds from the start of the measurement's minute to further sample k of a record:
// quarter minutes for the first record, else whole seconds (60 div n) × k up to 60 samples and
// (60000 div n) × k milliseconds above.
int SampleOffsetMs(int k, int burstSize, bool firstRecord);

// The heart word of the heart-rate records: rate in bits 0..9, quality index in bits 10..11.
constexpr uint16_t HeartRateOf(uint16_t heartWord) { return heartWord & 0x3FF; }
constexpr uint16_t QualityIndexOf(uint16_t heartWord) { return (heartWord & 0xC00) >> 10; }

}  // namespace velmora
