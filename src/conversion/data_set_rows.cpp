#include "conversion/data_set_rows.h"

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

}  // namespace velmora
