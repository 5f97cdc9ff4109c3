#pragma once
// The quality filter of heart rates: on a reconversion it removes unreliable heart rates or
// replaces them by the last good one, judged by their quality index (QI, 0 best .. 3 worst),
// by a lower and an upper heart-rate limit, or by both.
#include <cstdint>
#include <optional>

namespace velmora {

// The choices of the heart-rate reconversion dialog.
struct HeartRateFilterSettings {
  bool gHRQIon = false;  // "Use HR correction"
  // "1. Remove HR with": 0 QI=3, 1 QI=3 and 2, 2 QI=3, 2 and 1, 3 only the limits.
  uint16_t gHRQIdef = 0;
  uint16_t gHROutBox = 0;       // 0 as the last good heart rate, 1 removed
  uint16_t gHRAndOrLimits = 0;  // 0 the QI alone, 1 bad QI AND outside the limits, 2 bad QI OR outside
  uint16_t gHRLowLim = 0;       // bpm, inclusive
  uint16_t gHRHighLim = 1000;   // bpm, inclusive
};

// What to store of one sample: a removed cell is empty (the data set's null value).
struct FilteredHeartRate {
  std::optional<uint16_t> heartRate;
  std::optional<uint16_t> qualityIndex;
  bool operator==(const FilteredHeartRate&) const = default;
};

// Judges the heart-rate samples of one conversion pass in order. `First` takes the first sample
// of the pass and starts the filter afresh; `Other` every later one. Only a reconversion is
// filtered: the conversion after a retrieval stores every sample as it came.
class TQIFilter {
 public:
  explicit TQIFilter(const HeartRateFilterSettings& settings) : settings_(settings) {}

  FilteredHeartRate First(bool doReconvert, uint16_t heartRate, uint16_t qualityIndex);
  FilteredHeartRate Other(bool doReconvert, uint16_t heartRate, uint16_t qualityIndex);

 private:
  FilteredHeartRate Judge(bool first, bool doReconvert, uint16_t heartRate, uint16_t qualityIndex);
  void LimitsOnly(bool first, uint16_t heartRate, FilteredHeartRate& out);
  void LastGood(bool first, uint16_t heartRate, uint16_t qualityIndex, FilteredHeartRate& out);
  bool InLimits(uint16_t heartRate) const;
  bool BadQi(uint16_t qualityIndex, bool removeOutput) const;

  HeartRateFilterSettings settings_;
  // The last good heart rate of the limits-only filter and of the QI filter, each valid once
  // a good sample has been seen in the pass.
  bool limitValid_ = false, qiValid_ = false;
  uint16_t limitLastHr_ = 0, qiLastHr_ = 0;
};

}  // namespace velmora
