#include "data/data_set_chart.h"

namespace velmora {

std::span<const double> TDataChartData::XValues() const {
  if (FData->DataCount() == 0) return {};
  return FData->XValue();
}

std::span<const double> TDataChartData::YValues(int series) const {
  if (FData->DataCount() == 0) return {};
  return FData->YValue(series);
}

void TDataChartData::CopyNullMarks(int series, int first, int last, uint8_t* marks) const {
  // A few new rows of an online load ask one by one; a file's rows come as one copy.
  constexpr int kCopyWhole = 4096;
  if (last - first < kCopyWhole) {
    ChartData::CopyNullMarks(series, first, last, marks);
    return;
  }
  const std::span<const uint8_t> all = FData->NullMarks(series);
  for (int r = first; r < last; ++r) marks[r - first] = all[static_cast<size_t>(r)] ? 1 : 0;
}

ChartAxisInfo TDataChartData::Axis(int index) const {
  const TAxis a = FData->GetAxis(index);
  return {a.FCaption, a.FColor, a.FInverted};
}

ChartSeriesInfo TDataChartData::Series(int index) const {
  // A column without a series line keeps a plain black series on the first axis.
  if (index >= FData->SeriesRecordCount()) return {"", 0, 0, "", FData->GetDecimals(index)};
  const TSeries s = FData->GetSeries(index);
  return {s.FCaption, s.FColor, s.FAxisID, s.FColumnCaption, s.FDecimals};
}

}  // namespace velmora
