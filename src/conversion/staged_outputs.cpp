/*
 * Stores a finisher's rows and statistics straight away, but gathers its out-of-range lines and
 * turns them into code page 1252 only when a batch is written.
 */
#include "conversion/staged_outputs.h"

#include "platform/text_codec.h"

namespace velmora {

void StagedOutputs::FlushLog() {
  if (lines_.empty()) return;
  io_.oorText->Write(platform::Utf8ToCp1252(lines_));
  lines_.clear();
}

void StagedOutputs::Row(ConvFileKind kind, int measNr, std::span<const double> values, TDateTime when) {
  if (io_.rows.Has(kind)) io_.rows.StoreRow(kind, measNr, values, when);
}

void StagedOutputs::Statistic(int column, uint16_t raw, long double value) {
  io_.result.statistics.AddChannelStatistic(column, raw, value);
}

}  // namespace velmora
