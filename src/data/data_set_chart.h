/*
 * Presents a TData to a chart through the ChartData interface. Reads are passed on to the owned
 * set at the moment of the call, and nothing is cached here, so a change made through Data() shows
 * at the chart's next read. X and Y values go out as spans, views that hold no copy of the
 * numbers.
 */
#pragma once
#include <memory>

#include "data/chart_data.h"
#include "data/data_set.h"

namespace velmora {

// A data set as a chart reads it: its own arrays, axes and series; the chart owns it through this.
class TDataChartData : public ChartData {
 public:
  // The set must not be null: the methods dereference FData without checking it.
  explicit TDataChartData(std::unique_ptr<TData> data) : FData(std::move(data)) {}

  TData& Data() { return *FData; }
  const TData& Data() const { return *FData; }

  int RowCount() const override { return FData->DataCount(); }
  int SeriesCount() const override { return FData->SeriesCount(); }
  std::span<const double> XValues() const override;
  std::span<const double> YValues(int series) const override;
  bool IsNull(int series, int row) const override { return FData->IsNull(series, row); }
  void CopyNullMarks(int series, int first, int last, uint8_t* marks) const override;
  std::span<const uint8_t> NullMarks(int series) const override { return FData->NullMarks(series); }
  uint32_t MeasurementNumber(int row) const override { return FData->MeasurementNumber(row); }
  int AxisCount() const override { return FData->AxesCount(); }
  ChartAxisInfo Axis(int index) const override;
  ChartSeriesInfo Series(int index) const override;
  std::string ChartCaption() const override { return FData->ChartCaption(); }
  std::string ChartSubTitle() const override { return FData->ChartSubTitle(); }
  std::string FilePath() const override { return FData->FilePath(); }
  int RecorderType() const override { return FData->GetRecorder().FType; }
  // An unset histogram setting and one set to 0 both reach the chart as 0.
  int HistogramSetting() const override { return FData->HistogramSettingValue().value_or(0); }
  ChartPuSettings PuSettings() const override {
    const TPu& pu = FData->Pu();
    // Values go by position, so their order must follow ChartPuSettings.
    return {pu.FActive, pu.FTempLimit, pu.FPu, pu.FPuTime, pu.FMaxCO2};
  }
  bool OnlineMeasurementRuns() const override { return FData->Environment().dataNullFlag; }

 private:
  std::unique_ptr<TData> FData;
};

}  // namespace velmora
