/*
 * Collects count, sums and extremes for each channel in Add and derives means and mid-ranges from
 * them in Finish, which belongs after the last Add and leaves channels without values untouched.
 */
#include "conversion/channel_statistics.h"

#include <algorithm>
#include <stdexcept>

#include "core/rounding.h"

namespace velmora {

void ChannelStatistics::Reset() {
  // Default channels hold inverted raw extremes, 65535 and 0, so the first Add sets both.
  channels_.fill(Channel{});
  lastCountedMeas = lastMeasNr = 0;
}

void ChannelStatistics::Add(int channel, uint16_t raw, long double value) {
  if (channel < 1 || channel > kChannels) throw std::out_of_range("statistics channel outside 1..12");
  Channel& c = channels_[static_cast<size_t>(channel - 1)];
  ++c.count;
  c.rawSum += raw;
  c.valueSum += value;
  c.rawMin = std::min(c.rawMin, raw);
  c.rawMax = std::max(c.rawMax, raw);
  c.valueMin = std::min(c.valueMin, value);
  c.valueMax = std::max(c.valueMax, value);
}

void ChannelStatistics::Finish(int seriesCount) {
  for (int i = 0; i < std::min(seriesCount, kChannels); ++i) {
    Channel& c = channels_[static_cast<size_t>(i)];
    if (c.count == 0) continue;
    c.mean = c.valueSum / c.count;
    c.midRange = (c.valueMax + c.valueMin) / 2;
    c.rawMean = static_cast<uint16_t>(Round(static_cast<long double>(c.rawSum) / c.count));
    c.rawMidRange = static_cast<uint16_t>((c.rawMax + c.rawMin) / 2);
    // Integer arithmetic: 3 values give 45 / 10 = 4.
    c.bytesUsed = c.count * 15 / 10;
  }
}

}  // namespace velmora
