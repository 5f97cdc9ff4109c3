/*
 * Decodes the stored bytes of activity records into samples and summaries, and works out burst
 * sizes and sample offsets. Callers choose the byte offsets and must pass records long enough for
 * them.
 */
#include "conversion/decoders/activity_records.h"

#include <bit>
#include <cmath>
#include <utility>

namespace velmora {

AxisCounts SampleAt(std::span<const uint8_t> record, std::size_t offset, bool yFirst) {
  const auto axis = [&](std::size_t i) { return AxisCount(record[offset + 2 * i], record[offset + 2 * i + 1]); };
  AxisCounts s{axis(0), axis(1), axis(2)};
  if (yFirst) std::swap(s.x, s.y);
  return s;
}

float ZeroInvalidSingle(float value) {
  const double v = value;  // compared exactly: 2147483647 has no Single of its own
  if (std::isnan(v) || v < -2147483648.0 || v > 2147483647.0) return 0.0f;
  return value;
}

// Expects a value that ZeroInvalidSingle has passed, because the cast is undefined outside the
// 32-bit range.
int32_t TruncatedSingle(float value) { return static_cast<int32_t>(std::trunc(static_cast<double>(value))); }

namespace {

uint16_t WordAt(std::span<const uint8_t> r, std::size_t i) { return static_cast<uint16_t>(r[i] + 256 * r[i + 1]); }

float SingleAt(std::span<const uint8_t> r, std::size_t i) {
  const uint32_t bits = static_cast<uint32_t>(r[i]) | static_cast<uint32_t>(r[i + 1]) << 8 |
                        static_cast<uint32_t>(r[i + 2]) << 16 | static_cast<uint32_t>(r[i + 3]) << 24;
  return ZeroInvalidSingle(std::bit_cast<float>(bits));
}

}  // namespace

ActivityBlock ActivityBlockAt(std::span<const uint8_t> record, std::size_t offset) {
  ActivityBlock b;
  b.var = SingleAt(record, offset);
  b.minEA = WordAt(record, offset + 4);
  b.maxEA = WordAt(record, offset + 6);
  b.avgEA = WordAt(record, offset + 8);
  b.skew = SingleAt(record, offset + 10);
  b.kurt = SingleAt(record, offset + 14);
  return b;
}

void CorrectAverageAndMaximum(ActivityBlock& block, uint16_t burstSize, bool correctionOn, uint16_t threshold) {
  // Below one sample every two seconds the recorder's averages need no correction.
  if (!correctionOn || burstSize < 30) return;
  // With minEA 12 and threshold 20, s is 12: an avgEA of 50 becomes 38, while an avgEA of 12
  // stays. minEA itself is left alone.
  const uint16_t s = threshold < block.minEA ? threshold : block.minEA;
  if (block.avgEA > s) block.avgEA = static_cast<uint16_t>(block.avgEA - s);
  if (block.maxEA > s) block.maxEA = static_cast<uint16_t>(block.maxEA - s);
}

uint16_t BurstSizeOf(uint8_t reg, std::span<const uint8_t> burstList) {
  if (burstList.empty()) return 0;
  // Bit 7 is the burst flag, not part of the index. Entries 8 to 14 count tens and higher ones
  // hundreds, so register 0x8A with a 5 at index 10 gives 50.
  std::size_t i = reg & 0x7F;
  if (i >= burstList.size()) i = 0;
  const uint16_t b = burstList[i];
  if (i <= 7) return b;
  return static_cast<uint16_t>(i <= 14 ? b * 10 : b * 100);
}

int SampleOffsetMs(int k, int burstSize, bool firstRecord) {
  if (firstRecord) return 15000 * k;
  // The division comes first, so 32 samples lie one second apart and end at 31 s. burstSize must
  // not be 0 here.
  if (burstSize <= 60) return (60 / burstSize) * k * 1000;
  return (60000 / burstSize) * k;
}

}  // namespace velmora
