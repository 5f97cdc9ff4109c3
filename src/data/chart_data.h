#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// A vertical axis of a chart as its data set describes it. Colours keep red in the low byte.
struct ChartAxisInfo {
  std::string caption;
  uint32_t color = 0;
  bool inverted = false;
};

// A series of a chart: its title, colour, axis, table column caption and decimals.
struct ChartSeriesInfo {
  std::string caption;
  uint32_t color = 0;
  int axis = 0;
  std::string columnCaption;
  int decimals = 0;
};

// The pasteurisation settings of a data set, shown in a box on its chart while active.
struct ChartPuSettings {
  bool active = false;
  std::string tempLimit, pu, puTime, maxCo2;
};

// What a chart window reads of its data set. The arrays are the data set's own and stay valid
// until rows are added; a window reads them again on every load.
class ChartData {
 public:
  virtual ~ChartData() = default;
  virtual int RowCount() const = 0;
  virtual int SeriesCount() const = 0;
  virtual std::span<const double> XValues() const = 0;
  virtual std::span<const double> YValues(int series) const = 0;
  virtual bool IsNull(int series, int row) const = 0;
  // The null marks of rows first..last - 1 into `marks` (1 = null); a data set that keeps its
  // marks in an array copies them at once.
  virtual void CopyNullMarks(int series, int first, int last, uint8_t* marks) const {
    for (int r = first; r < last; ++r) marks[r - first] = IsNull(series, r) ? 1 : 0;
  }
  // The data set's own null marks of a series (non-zero = null), valid like the other arrays;
  // empty when it keeps none as an array.
  virtual std::span<const uint8_t> NullMarks(int) const { return {}; }
  virtual uint32_t MeasurementNumber(int row) const = 0;
  virtual int AxisCount() const = 0;
  virtual ChartAxisInfo Axis(int index) const = 0;
  virtual ChartSeriesInfo Series(int index) const = 0;
  virtual std::string ChartCaption() const = 0;
  virtual std::string ChartSubTitle() const = 0;
  virtual std::string FilePath() const = 0;
  virtual int RecorderType() const = 0;
  virtual int HistogramSetting() const = 0;
  virtual ChartPuSettings PuSettings() const { return {}; }
  // True while an online measurement appends rows to it.
  virtual bool OnlineMeasurementRuns() const { return false; }
};

}  // namespace velmora
