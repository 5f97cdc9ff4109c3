#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/format_settings.h"
#include "data/series_summary.h"
#include "data/series_view.h"

namespace velmora {

// What the statistics box under the chart shows. No caption: the box keeps the one it has.
struct StatisticsBox {
  std::optional<std::string> caption;
  std::string max = "Max: ";
  std::string min = "Min: ";
  std::string average = "Average: ";
};

inline constexpr std::string_view kStatisticsCaption = "Time-Window Statistics for ";

// The series the statistics follow: the chosen one when it exists and is shown, else the first
// shown series; -1 when none is shown.
int StatisticsSeries(int statSeriesNr, std::span<const bool> active);

// Extremes of the series inside the time window xmin..xmax.
RangeExtremes WindowExtremes(const SeriesView& s, const SeriesSummary& summary, double xmin, double xmax);

// The box for a series: maximum and minimum with their time in the time axis's label format,
// and the average, all with the series' decimals.
StatisticsBox StatisticsTexts(const RangeExtremes& e, const SeriesView& s, std::string_view title, int decimals,
                              std::string_view labelFormat, const FormatSettings& settings);
// The box when no series is shown.
StatisticsBox NoSeriesStatistics();

// A value with a fixed number of decimals (0..6, clamped), no thousands separator.
std::string FormatDecimals(double value, int decimals, char decimalSeparator);

}  // namespace velmora
