#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

// Per-channel statistics of a conversion, channels 1..12, for the conversion report.
class ChannelStatistics {
public:
  static constexpr int kChannels = 12;

  void Reset();
  // Throws std::out_of_range for a channel outside 1..12.
  void Add(int channel, uint16_t raw, long double value);
  void Finish(int seriesCount);

  struct Channel {
    int count = 0;
    int64_t rawSum = 0;
    long double valueSum = 0;
    long double valueMax = -2e7L, valueMin = 2e7L;
    uint16_t rawMin = 65535, rawMax = 0;
    long double mean = 0, midRange = 0;
    uint16_t rawMean = 0, rawMidRange = 0;
    int bytesUsed = 0;
  };
  const Channel& operator[](int channel) const { return channels_.at(static_cast<size_t>(channel - 1)); }

  int lastCountedMeas = 0;
  int lastMeasNr = 0;

private:
  std::array<Channel, kChannels> channels_{};
};

}  // namespace velmora
