/*
 * Implements the ChartData interface over public vectors that a test fills itself: axes and series
 * by assignment, rows through Add. The vectors x, y and nulls share one row index, and y and nulls
 * are indexed by series first. XValues and YValues return views into these vectors, so a later Add
 * can leave an earlier view dangling.
 */
#pragma once
// A data set held in plain vectors, for chart tests that need no data file.
#include <string>
#include <vector>

#include "data/chart_data.h"

namespace velmora::test {

struct MemoryChartData : ChartData {
  std::vector<double> x;
  std::vector<std::vector<double>> y;
  std::vector<std::vector<uint8_t>> nulls;
  std::vector<ChartAxisInfo> axes;
  std::vector<ChartSeriesInfo> series;
  std::string caption = "Caption", subTitle = "Sub", path = "/data/12T1234.DAT";

  int RowCount() const override { return static_cast<int>(x.size()); }
  int SeriesCount() const override { return static_cast<int>(series.size()); }
  std::span<const double> XValues() const override { return x; }
  std::span<const double> YValues(int s) const override { return y[static_cast<size_t>(s)]; }
  // There is no range check: the series and the row must exist.
  bool IsNull(int s, int row) const override { return nulls[static_cast<size_t>(s)][static_cast<size_t>(row)] != 0; }
  uint32_t MeasurementNumber(int row) const override { return static_cast<uint32_t>(row + 1); }
  int AxisCount() const override { return static_cast<int>(axes.size()); }
  ChartAxisInfo Axis(int i) const override { return axes[static_cast<size_t>(i)]; }
  ChartSeriesInfo Series(int i) const override { return series[static_cast<size_t>(i)]; }
  std::string ChartCaption() const override { return caption; }
  std::string ChartSubTitle() const override { return subTitle; }
  std::string FilePath() const override { return path; }
  int RecorderType() const override { return 1; }
  int HistogramSetting() const override { return 0; }

  // Appends a row; a null cell where the value is NaN.
  void Add(double time, std::vector<double> values) {
    x.push_back(time);
    // Pass the same number of values in each call: a column that misses a row falls out of step
    // with x.
    if (y.size() < values.size()) y.resize(values.size()), nulls.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      // NaN is the one value that differs from itself. The cell then holds 0 as a filler, so a
      // reader has to ask IsNull to tell it from a real 0.
      const bool missing = values[i] != values[i];
      y[i].push_back(missing ? 0 : values[i]);
      nulls[i].push_back(missing ? 1 : 0);
    }
  }
};

}  // namespace velmora::test
