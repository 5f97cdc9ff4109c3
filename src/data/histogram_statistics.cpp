/*
 * Summarises the values of one series and counts them into histogram bars. A file name and
 * recorder type give a kind code, the code and a series number give a series kind, and that kind
 * picks the default bars. Special kinds count through a table of category functions; the rest get
 * equal bins, which the user-defined bars share. Default equal bins take their bounds from the
 * statistics, so these must be calculated from the same values first.
 */
#include "data/histogram_statistics.h"
#include "core/data_file_model_rows.h"
#include "core/recorder_families.h"

#include <algorithm>
#include <cmath>

namespace velmora {

bool ValuesEqual(double a, double b) { return std::fabs(a - b) < 1e-8; }

namespace {

// The value of the longest run of two or more equal neighbours; none when two runs tie. A single
// value is its own mode.
void FindMode(std::span<const double> sorted, HistogramStatistics& s) {
  if (sorted.size() == 1) {
    s.mode = sorted[0];
    s.modeExists = true;
    return;
  }
  // Starting at 1 means only runs of two or more can win. With 1, 1, 2, 2, 3, 3, 3 the second run
  // ties at length 2, then the run of three clears the tie and the mode is 3.
  size_t best = 1;
  bool tie = false;
  double value = 0;
  for (size_t i = 0; i < sorted.size();) {
    // Neighbours are compared, not the run's ends, so a chain of tiny steps counts as one run and
    // its first value stands for it.
    size_t j = i + 1;
    while (j < sorted.size() && ValuesEqual(sorted[j - 1], sorted[j])) ++j;
    const size_t run = j - i;
    if (run >= 2 && run > best) {
      best = run;
      value = sorted[i];
      tie = false;
    } else if (run >= 2 && run == best) {
      tie = true;
    }
    i = j;
  }
  s.modeExists = best >= 2 && !tie;
  s.mode = s.modeExists ? value : 0;
}

// Equal bins from `min`; the last bar's upper bound is `max` itself, so that rounding in
// min + n * width cannot leave the largest value outside every bar.
std::vector<HistogramBar> EqualBins(double min, double max, int n) {
  // n must be at least 1, which both callers ensure. Bounds are computed from min each time, so
  // rounding does not add up: 0..10 in five bins gives 0..2, 2..4 and so on.
  std::vector<HistogramBar> bars(static_cast<size_t>(n));
  const double width = (max - min) / n;
  for (int i = 0; i < n; ++i) {
    bars[static_cast<size_t>(i)].lower = min + i * width;
    bars[static_cast<size_t>(i)].upper = i == n - 1 ? max : min + (i + 1) * width;
  }
  return bars;
}

// Puts each value into the first bar whose upper bound reaches it, so the bars must be in
// ascending order. A value on a boundary belongs to the lower bar: with bounds 0, 2, 4 the value 2
// counts in the first.
void CountInto(std::vector<HistogramBar>& bars, std::span<const double> values) {
  for (double v : values)
    for (HistogramBar& bar : bars)
      if (v <= bar.upper) {
        ++bar.count;
        break;
      }
}

// A fixed category bar: its index for v, or -1 when v is in none.
using Category = int (*)(double v);

// Bar 0 spans the wrap at 0 degrees. Exactly 45 falls in bar 1 and exactly 315 in bar 3.
int CompassBar(double v) {
  if (v > 315 || v < 45) return 0;
  if (v <= 135) return 1;
  if (v <= 225) return 2;
  return 3;
}
// Each range includes its lower edge and excludes its upper one, except the last, which includes
// both. A pitch of 20 gives bar 3, and 90 still gives bar 4.
int RangeBar(double v, const double (&edges)[6]) {
  for (int i = 0; i < 5; ++i)
    if (v >= edges[i] && (v < edges[i + 1] || (i == 4 && v <= edges[5]))) return i;
  return -1;
}
int PitchBar(double v) {
  static constexpr double kEdges[6] = {-90, -60, -20, 20, 60, 90};
  return RangeBar(v, kEdges);
}
int RollBar(double v) {
  static constexpr double kEdges[6] = {-180, -90, -20, 20, 90, 180};
  return RangeBar(v, kEdges);
}
// Only the exact values 0 to 3 have a bar; 1.5 is not counted.
int QualityBar(double v) {
  for (int i = 0; i < 4; ++i)
    if (v == i) return i;
  return -1;
}
int FaultBar(double v) { return v == 0 ? 0 : v == 1 ? 1 : -1; }

struct CategoryKind {
  HistogramSeriesKind kind;
  // Must exceed the highest index that bar returns, since the counting code checks only for
  // negative indexes.
  int bars;
  Category bar;
};
constexpr CategoryKind kCategories[] = {{HistogramSeriesKind::Compass, 4, CompassBar},
                                        {HistogramSeriesKind::Pitch, 5, PitchBar},
                                        {HistogramSeriesKind::Roll, 5, RollBar},
                                        {HistogramSeriesKind::QualityIndex, 4, QualityBar},
                                        {HistogramSeriesKind::FaultFlag, 2, FaultBar}};

// Special series per kind code: first..last series numbers of each special kind.
struct SpecialRange {
  int code;
  HistogramSeriesKind kind;
  int first, last;
};
// The ranges of one code do not overlap, so the order of rows does not matter. Codes 5 and 11 have
// no row because their special series depends on the recorder type.
constexpr SpecialRange kSpecial[] = {
    {1, HistogramSeriesKind::Compass, 3, 4},   {2, HistogramSeriesKind::Compass, 7, 8},
    {2, HistogramSeriesKind::Pitch, 3, 5},     {3, HistogramSeriesKind::Pitch, 3, 4},
    {4, HistogramSeriesKind::Pitch, 3, 5},     {4, HistogramSeriesKind::FaultFlag, 6, 6},
    {6, HistogramSeriesKind::Compass, 5, 6},   {6, HistogramSeriesKind::Pitch, 3, 3},
    {6, HistogramSeriesKind::Roll, 4, 4},      {7, HistogramSeriesKind::Pitch, 3, 5},
    {7, HistogramSeriesKind::FaultFlag, 6, 6}, {8, HistogramSeriesKind::Compass, 1, 1},
    {8, HistogramSeriesKind::Pitch, 2, 2},     {8, HistogramSeriesKind::Roll, 3, 3},
    {10, HistogramSeriesKind::Pitch, 1, 8}};

// No dot is looked for, and a name shorter than three characters is used whole.
std::string UpperTail(const std::string& name) {
  std::string e = name.size() >= 3 ? name.substr(name.size() - 3) : name;
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e;
}

}  // namespace

HistogramStatistics CalculateHistogramStatistics(std::span<const double> values) {
  HistogramStatistics s;
  s.points = static_cast<int>(values.size());
  if (values.empty()) return s;
  long double sum = 0;
  // Starting from a real value keeps the default 0 from winning in a series that is all negative
  // or all positive.
  s.max = s.min = values[0];
  for (double v : values) {
    s.max = std::max(s.max, v);
    s.min = std::min(s.min, v);
    sum += v;
  }
  s.mean = static_cast<double>(sum / s.points);
  s.range = std::fabs(s.max - s.min);
  std::vector<double> sorted(values.begin(), values.end());
  // When all values are equal within the tolerance, sorting is skipped: each neighbour pair still
  // compares equal, and the median can be off by less than 1e-8.
  if (!ValuesEqual(s.min, s.max)) std::sort(sorted.begin(), sorted.end());
  const size_t mid = sorted.size() / 2;
  s.median = sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  FindMode(sorted, s);
  long double squares = 0;
  // Needs the finished mean, hence a second pass over the values.
  for (double v : values) squares += (v - s.mean) * (v - s.mean);
  s.variance = static_cast<double>(squares / s.points);
  s.stdDev = std::sqrt(s.variance);
  return s;
}

int HistogramKindCode(const std::string& fileName, int recorderType, bool heartRate) {
  const std::string e = UpperTail(fileName);
  if (e == "DAT") {
    // The recorder type's own kind comes first; the heart-rate flag counts only when there is
    // none.
    if (const int kind = DatHistogramKindOf(recorderType); kind != 0) return kind;
    return heartRate ? 5 : 0;
  }
  if (HasOwnHistogramFileKinds(recorderType))
    return e == "DAX" || e == "ONL" ? 7 : e == "MAG" ? 8 : e == "A90" ? 10 : 0;
  return e == "TNR" ? 9 : e == "A90" ? 10 : e == "ACT" ? 11 : 0;
}

HistogramSeriesKind HistogramSeriesKindOf(int kindCode, int seriesNr, int recorderType) {
  if (kindCode == 5)
    return seriesNr == (IsMeasurementModeModel(recorderType) ? 10 : 3) ? HistogramSeriesKind::QualityIndex
                                                                       : HistogramSeriesKind::Equal;
  if (kindCode == 11)
    return seriesNr == FaultFlagSeriesOf(recorderType) ? HistogramSeriesKind::FaultFlag : HistogramSeriesKind::Equal;
  for (const SpecialRange& r : kSpecial)
    if (r.code == kindCode && seriesNr >= r.first && seriesNr <= r.last) return r.kind;
  return HistogramSeriesKind::Equal;
}

std::vector<HistogramBar> DefaultHistogramBars(HistogramSeriesKind kind, std::span<const double> values,
                                               const HistogramStatistics& stats) {
  if (values.empty()) return {};
  for (const CategoryKind& c : kCategories) {
    if (c.kind != kind) continue;
    std::vector<HistogramBar> bars(static_cast<size_t>(c.bars));
    // Category bars carry counts only, their bounds staying 0. Values without a category are
    // skipped, so the counts can add up to less than the number of values.
    for (double v : values)
      if (int i = c.bar(v); i >= 0) ++bars[static_cast<size_t>(i)].count;
    return bars;
  }
  std::vector<HistogramBar> bars = EqualBins(stats.min, stats.max, 5);
  CountInto(bars, values);
  return bars;
}

std::vector<HistogramBar> UserHistogramBars(std::span<const double> values, double min, double max, int bins) {
  if (values.empty()) return {};
  // Without the swap the width would be negative and the upper bounds would descend, which
  // CountInto cannot handle.
  if (max < min) std::swap(min, max);
  std::vector<HistogramBar> bars = EqualBins(min, max, std::clamp(bins, 1, 100));
  CountInto(bars, values);
  return bars;
}

}  // namespace velmora
