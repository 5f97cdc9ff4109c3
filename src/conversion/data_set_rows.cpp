#include "conversion/data_set_rows.h"

#include <cmath>
#include <stdexcept>

namespace velmora {

void DataSetRows::Add(ConvFileKind kind, int number, std::span<const double> values, TDateTime when) {
  TDataOld* set = sets_[Index(kind)];
  DataSetStream* stream = streams_[Index(kind)];
  if (set == nullptr && stream == nullptr) return;
  if (values.size() > kMostValues) throw std::out_of_range("more values than a row holds");
  if (stream != nullptr)
    stream->AddNumbers(static_cast<double>(number), when, values);
  else
    set->AddNumbers(static_cast<double>(number), when, values);
}

void DataSetRows::ExpectRowsAtShare(double shareRead) {
  if (!(shareRead > 0 && shareRead <= 1)) return;
  for (DataSetStream* stream : streams_)
    if (stream != nullptr && !stream->HeadRoomSet() && stream->RowCount() > 0)
      stream->ExpectRows(std::llround(static_cast<double>(stream->RowCount()) / shareRead));
}

int DataSetRows::Count(ConvFileKind kind) const {
  if (const TDataOld* set = sets_[Index(kind)]) return set->DataCount();
  if (const DataSetStream* stream = streams_[Index(kind)]) return static_cast<int>(stream->RowCount());
  return 0;
}

void DataSetRows::SetValue(ConvFileKind kind, int row, int column, double value) {
  if (DataSetStream* stream = streams_[Index(kind)]) {
    stream->SetValue(row, column, value);
    return;
  }
  TDataOld* set = sets_[Index(kind)];
  if (set == nullptr || row < 0 || row >= set->DataCount()) return;
  set->SetValue(column, row, value);
}

}  // namespace velmora
