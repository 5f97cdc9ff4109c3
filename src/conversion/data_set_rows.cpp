#include "conversion/data_set_rows.h"

#include <stdexcept>

namespace velmora {

void DataSetRows::Add(ConvFileKind kind, int number, std::span<const double> values,
                      TDateTime when) {
  TDataOld* set = sets_[Index(kind)];
  DataSetStream* stream = streams_[Index(kind)];
  if (set == nullptr && stream == nullptr) return;
  std::array<Cell, 16> cells;
  if (values.size() > cells.size()) throw std::out_of_range("more values than a row holds");
  for (size_t i = 0; i < values.size(); ++i) cells[i] = values[i];
  const std::span<const Cell> row(cells.data(), values.size());
  if (stream != nullptr)
    stream->Add(static_cast<double>(number), when, row);
  else
    set->Add(static_cast<double>(number), when, row);
}

}  // namespace velmora
