#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/cache_line.h"

namespace velmora {

// Per-column statistics that a conversion pass keeps while it turns raw counts into
// engineering values; the conversion and retrieval reports print them. Columns are
// numbered 1..12 (element 0 is unused) and the first `gConvSeriesCount` are in use.
struct alignas(kCacheLine) TChannelStatistics {
  static constexpr int kColumns = 12;
  template <typename T>
  using Columns = std::array<T, kColumns + 1>;

  uint8_t gConvSeriesCount = 0;
  Columns<int32_t> gStatCount{};
  Columns<long double> gStatDvSum{};
  Columns<long double> gStatUvSum{};
  Columns<uint16_t> gStatDvMax{};
  Columns<uint16_t> gStatDvMin{};
  Columns<long double> gStatUvTable1{};  // largest engineering value
  Columns<long double> gStatUvTable2{};  // smallest engineering value
  Columns<long double> gStatUvTable3{};  // mean, set when finishing
  Columns<long double> gStatUvTable4{};  // middle of the range, set when finishing
  Columns<uint16_t> gStatDvAverage{};
  Columns<uint16_t> gStatDvMiddle{};
  Columns<int32_t> gStatBytesUsed{};
  Columns<float> gStatMemUsed{};
  Columns<std::string> gColumnTitles{};
  Columns<std::string> gBinColumnTitles{};
  // The last converted measurement: its number and how many measurements had been counted.
  int32_t lastMeasNr = 0;
  int32_t lastCountedMeas = 0;

  // Also clears the last converted measurement.
  void ResetChannelStatistics();
  // Throws std::out_of_range for a column outside 1..12.
  void AddChannelStatistic(int column, uint16_t raw, long double value);
  // Throws std::range_error when a raw mean does not fit 16 bits.
  void FinishChannelStatistics();
};

struct FitPoint {
  long double X = 0, Y = 0;
};

struct LineFit {
  long double gFitSlope = 0;
  long double gFitOffset = 0;
};

// Least-squares line through three points; the callers supply distinct X values.
LineFit FitLineThroughThreePoints(const std::array<FitPoint, 3>& gFitPoints);

}  // namespace velmora
