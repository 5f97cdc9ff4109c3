#include "data/window_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/time_axis_steps.h"

namespace velmora {

int StatisticsSeries(int statSeriesNr, std::span<const bool> active) {
  const int count = static_cast<int>(active.size());
  if (statSeriesNr >= 0 && statSeriesNr < count && active[static_cast<size_t>(statSeriesNr)]) return statSeriesNr;
  for (int i = 0; i < count; ++i)
    if (active[static_cast<size_t>(i)]) return i;
  return -1;
}

RangeExtremes WindowExtremes(const SeriesView& s, const SeriesSummary& summary, double xmin, double xmax) {
  return summary.Extremes(s, FirstAtOrAfter(s, xmin), LastAtOrBefore(s, xmax));
}

std::string FormatDecimals(double value, int decimals, char decimalSeparator) {
  // Halves round away from zero, as the program's number texts do.
  decimals = std::clamp(decimals, 0, 6);
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::abs(value) < 1e15 ? std::round(value * scale) / scale : value;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, scaled);
  std::string text(buffer);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

StatisticsBox StatisticsTexts(const RangeExtremes& e, const SeriesView& s, std::string_view title, int decimals,
                              std::string_view labelFormat, char decimalSeparator) {
  StatisticsBox box;
  if (e.count == 0) return box;
  box.caption = std::string(kStatisticsCaption) + std::string(title);
  box.max += FormatDecimals(e.max, decimals, decimalSeparator) + " at " + FormatAxisDateTime(labelFormat, s.X(e.maxIndex));
  box.min += FormatDecimals(e.min, decimals, decimalSeparator) + " at " + FormatAxisDateTime(labelFormat, s.X(e.minIndex));
  box.average += FormatDecimals(e.sum / e.count, decimals, decimalSeparator);
  return box;
}

StatisticsBox NoSeriesStatistics() {
  StatisticsBox box;
  box.caption = std::string(kStatisticsCaption);
  return box;
}

}  // namespace velmora
