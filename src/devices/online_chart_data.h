#pragma once
// A live measurement's data set as its chart reads it. The measurement and the chart window
// share it: the chart and its data stay open after the measurement ends, and the measurement
// writes its files from it even when the chart window closes first.
#include <memory>

#include "data/data_set_chart.h"

namespace velmora {

class SharedChartData : public ChartData {
 public:
  explicit SharedChartData(std::shared_ptr<TDataChartData> data) : d_(std::move(data)) {}

  int RowCount() const override { return d_->RowCount(); }
  int SeriesCount() const override { return d_->SeriesCount(); }
  std::span<const double> XValues() const override { return d_->XValues(); }
  std::span<const double> YValues(int series) const override { return d_->YValues(series); }
  bool IsNull(int series, int row) const override { return d_->IsNull(series, row); }
  void CopyNullMarks(int series, int first, int last, uint8_t* marks) const override {
    d_->CopyNullMarks(series, first, last, marks);
  }
  std::span<const uint8_t> NullMarks(int series) const override { return d_->NullMarks(series); }
  uint32_t MeasurementNumber(int row) const override { return d_->MeasurementNumber(row); }
  int AxisCount() const override { return d_->AxisCount(); }
  ChartAxisInfo Axis(int index) const override { return d_->Axis(index); }
  ChartSeriesInfo Series(int index) const override { return d_->Series(index); }
  std::string ChartCaption() const override { return d_->ChartCaption(); }
  std::string ChartSubTitle() const override { return d_->ChartSubTitle(); }
  std::string FilePath() const override { return d_->FilePath(); }
  int RecorderType() const override { return d_->RecorderType(); }
  int HistogramSetting() const override { return d_->HistogramSetting(); }
  bool OnlineMeasurementRuns() const override { return d_->OnlineMeasurementRuns(); }

 private:
  std::shared_ptr<TDataChartData> d_;
};

}  // namespace velmora
