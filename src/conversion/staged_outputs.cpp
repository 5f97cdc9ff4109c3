#include "conversion/staged_outputs.h"

#include "core/date_time.h"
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
  // The clock's parts from its date-time, which holds whole seconds of 2000 to 2099 exactly.
  DateParts date;
  TimeParts time;
  DecodeDateTime(m.plain, date, time);
  const ClockParts at{static_cast<uint8_t>(date.year - 2000), static_cast<uint8_t>(date.month),
                      static_cast<uint8_t>(date.day),         static_cast<uint8_t>(time.hour),
                      static_cast<uint8_t>(time.minute),      static_cast<uint8_t>(time.second)};
  const int dateKey = at.DayKey();
  if (dateKey != dateKey_) {
    dateKey_ = dateKey;
    dateText_ = ClockDateText(textFormat_, at);
  }
  timeText_ = ClockTimeText(textFormat_, at);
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
