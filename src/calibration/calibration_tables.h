#pragma once
// The calibration rig's per-recorder tables: reference values against raw counts, reduced to one
// count per calibration point and interpolated into the table a calibration polynomial is fitted to.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace velmora {

using TExtendeds = std::vector<long double>;

// One calibration point: the reference value and the raw count of each sample. For temperature
// and pressure calibrations the reference values are temperatures or pressures.
struct TSalinityConversion {
  TExtendeds Conductivity;
  std::vector<int32_t> Bin;
};
using TSalinityConversions = std::vector<TSalinityConversion>;

// A table of reference values and raw counts, in parallel.
struct TSca {
  TExtendeds Conductivity;
  TExtendeds Bin;
  void Add(long double reference, long double count) {
    Conductivity.push_back(reference);
    Bin.push_back(count);
  }
};
using TSci = TSca;

// A conversion file: "N M", then "point sample reference count" per line. A point or sample
// number outside 1..N or 1..M raises std::out_of_range; a word that is not a number
// std::invalid_argument; a missing file std::runtime_error.
TSalinityConversions ReadConversionFile(const std::filesystem::path& file);

struct SampleStats {
  long double sum = 0, mean = 0, variance = 0, sd = 0;
};
// Population statistics of the counts.
SampleStats SampleStatistics(std::span<const int32_t> counts);
// True when the value lies between the bounds, both included, whichever is larger.
bool IsBetween(long double bound1, long double bound2, long double value);

// Per point: its first reference value, and the mean of the counts within one standard
// deviation of their mean. A point without samples raises std::out_of_range.
TSca ReduceConversions(const TSalinityConversions& conversions);

// Orders every column by the first, stably.
void SortColumnsByFirst(std::span<TExtendeds* const> columns);

// One line per row (CR LF), each cell with 5 decimals or "NA", followed by a TAB.
void WriteColumnsFile(const std::filesystem::path& file, std::span<const TExtendeds* const> columns);

// The reduced table with about one interpolated row per `step` counts between neighbours.
// Empty arrays, fewer counts than references or a step count beyond 32 bits raise std::out_of_range.
TSci InterpolateCalibrationTable(std::span<const long double> references, std::span<const long double> counts,
                                 int step);

void AppendExtendeds(TExtendeds& to, std::span<const long double> values);
void AppendIntegersAsExtendeds(TExtendeds& to, std::span<const int32_t> values);

}  // namespace velmora
