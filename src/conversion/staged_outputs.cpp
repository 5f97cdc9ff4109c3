#include "conversion/staged_outputs.h"

#include "platform/text_codec.h"

namespace velmora {

StagedOutputs::StagedOutputs(PassIo& io)
    : io_(io),
      textFormat_(io.clock.TextFormat()),
      log_(lines_, io.ctx.oor, io.ctx.settings, io.job.choices.decimalPoint, 1) {
  io_.ctx.memo = &memo_;
}

StagedOutputs::~StagedOutputs() { io_.ctx.memo = nullptr; }

const TemperatureChannel& StagedOutputs::Temperature(const StagedMeasurement& m) {
  TemperatureSteps& steps = io_.steps;
  steps.t1.raw = m.temperatureCount;
  steps.ConvertTemperature1(m.countMeasNr);
  return steps.t1;
}

OorLineStamp StagedOutputs::Stamp(const StagedMeasurement& m) {
  const ClockParts& at = m.clock;
  const int dateKey = (at.year * 100 + at.month) * 100 + at.day;
  if (dateKey != dateKey_) {
    dateKey_ = dateKey;
    dateText_ = ClockDateText(textFormat_, at);
  }
  timeText_ = ClockTimeText(textFormat_, m.clock);
  return {m.measNr, dateText_, std::string_view(timeText_.data(), timeText_.size())};
}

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
