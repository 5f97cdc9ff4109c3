/*
 * Turns a series and a time window into the text of the statistics box: the series is picked, its
 * extremes are looked up over a range of indexes, and the result is formatted with the series'
 * decimals. No state is kept between calls.
 */
#include "data/window_statistics.h"

#include <algorithm>

#include "core/date_time_text.h"
#include "core/number_text.h"

namespace velmora {

// With choice 2 and active {false, true, false}, the chosen series is hidden, so the loop returns
// 1.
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
  std::string text = FormatFixed(value, std::clamp(decimals, 0, 6));
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

StatisticsBox StatisticsTexts(const RangeExtremes& e, const SeriesView& s, std::string_view title, int decimals,
                              std::string_view labelFormat, const FormatSettings& settings) {
  StatisticsBox box;
  // An empty window leaves the bare labels and no caption; returning here also keeps a zero count
  // out of the division below.
  if (e.count == 0) return box;
  box.caption = std::string(kStatisticsCaption) + std::string(title);
  box.max += FormatDecimals(e.max, decimals, settings.decimalSeparator) + " at " +
             FormatDateTime(labelFormat, s.X(e.maxIndex), settings);
  box.min += FormatDecimals(e.min, decimals, settings.decimalSeparator) + " at " +
             FormatDateTime(labelFormat, s.X(e.minIndex), settings);
  box.average += FormatDecimals(e.sum / e.count, decimals, settings.decimalSeparator);
  return box;
}

StatisticsBox NoSeriesStatistics() {
  StatisticsBox box;
  box.caption = std::string(kStatisticsCaption);
  return box;
}

}  // namespace velmora
