#pragma once
#include <span>
#include <string>
#include <vector>

namespace velmora {

// One bar of a histogram: the values counted in it and its bounds.
struct HistogramBar {
  int count = 0;
  double upper = 0;
  double lower = 0;
};

// The statistics of the values in view of one series.
struct HistogramStatistics {
  int points = 0;
  double max = 0, min = 0, range = 0, mean = 0, median = 0;
  double mode = 0;  // 0 when there is none
  bool modeExists = false;
  double stdDev = 0, variance = 0;  // population variance
};

// True when a and b differ by less than 1e-8.
bool ValuesEqual(double a, double b);

// Statistics of `values` (no nulls among them); zeros and no mode when empty.
HistogramStatistics CalculateHistogramStatistics(std::span<const double> values);

// How a series' default bars are made.
enum class HistogramSeriesKind { Equal, Compass, Pitch, Roll, QualityIndex, FaultFlag };

// The histogram kind code of a data file from its name's last three characters and the recorder
// type; `heartRate` tells a heart-rate recorder type.
int HistogramKindCode(const std::string& fileName, int recorderType, bool heartRate);
// The default-bar kind of series `seriesNr` (1-based) under a kind code.
HistogramSeriesKind HistogramSeriesKindOf(int kindCode, int seriesNr, int recorderType);

// Default bars: fixed categories for the special kinds, else five equal bins over min..max.
std::vector<HistogramBar> DefaultHistogramBars(HistogramSeriesKind kind, std::span<const double> values,
                                               const HistogramStatistics& stats);
// User bars: `bins` (clamped to 1..100) equal bins over min..max (swapped when max < min);
// values below min go into the first bar, values above max into none.
std::vector<HistogramBar> UserHistogramBars(std::span<const double> values, double min, double max, int bins);

}  // namespace velmora
