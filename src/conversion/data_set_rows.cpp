/*
 * Sends each channel row to where its file kind is stored, either a data set held whole or a
 * stream to a file. Add and ExpectRowsAtShare act at once or hand over to an attached storing
 * stage, while StoreRow and StoreExpectation do the storing itself. Count and SetValue need the
 * stored rows, so they throw as long as a stage is attached.
 */
#include "conversion/data_set_rows.h"

#include <cmath>
#include <stdexcept>

#include "conversion/storing_stage.h"

namespace velmora {

void DataSetRows::Add(ConvFileKind kind, int number, std::span<const double> values, TDateTime when) {
  if (!Has(kind)) return;
  if (values.size() > kMostValues) throw std::out_of_range("more values than a row holds");
  if (stage_ != nullptr)
    stage_->AddRow(kind, number, values, when);
  else
    StoreRow(kind, number, values, when);
}

// Relies on the kind having a set or a stream, which Add has checked; there is no null check here.
void DataSetRows::StoreRow(ConvFileKind kind, int number, std::span<const double> values, TDateTime when) {
  TDataOld* set = sets_[Index(kind)];
  DataSetStream* stream = streams_[Index(kind)];
  if (stream != nullptr)
    stream->AddNumbers(static_cast<double>(number), when, values);
  else
    set->AddNumbers(static_cast<double>(number), when, values);
}

void DataSetRows::ExpectRowsAtShare(double shareRead) {
  if (stage_ != nullptr)
    stage_->ExpectRowsAtShare(shareRead);
  else
    StoreExpectation(shareRead);
}

void DataSetRows::StoreExpectation(double shareRead) {
  // Written as a negation so that NaN is turned away along with 0, which would divide by zero. For
  // a valid share, 5000 rows at 0.25 announce 5000 / 0.25 = 20000.
  if (!(shareRead > 0 && shareRead <= 1)) return;
  for (DataSetStream* stream : streams_)
    if (stream != nullptr && !stream->HeadRoomSet() && stream->RowCount() > 0)
      stream->ExpectRows(std::llround(static_cast<double>(stream->RowCount()) / shareRead));
}

void DataSetRows::RefuseWhileStoring() const {
  if (stage_ != nullptr) throw std::logic_error("rows read back while a storing stage holds them");
}

int DataSetRows::Count(ConvFileKind kind) const {
  RefuseWhileStoring();
  if (const TDataOld* set = sets_[Index(kind)]) return set->DataCount();
  if (const DataSetStream* stream = streams_[Index(kind)]) return static_cast<int>(stream->RowCount());
  return 0;
}

void DataSetRows::SetValue(ConvFileKind kind, int row, int column, double value) {
  RefuseWhileStoring();
  if (DataSetStream* stream = streams_[Index(kind)]) {
    stream->SetValue(row, column, value);
    return;
  }
  TDataOld* set = sets_[Index(kind)];
  if (set == nullptr || row < 0 || row >= set->DataCount()) return;
  set->SetValue(column, row, value);
}

}  // namespace velmora
