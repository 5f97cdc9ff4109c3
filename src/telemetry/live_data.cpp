/*
 * Numbers incoming rows, stores them in the optional data set and passes them to the sink;
 * WriteFile saves the set. The context and sink are held by reference and must outlive the object.
 */
#include "telemetry/live_data.h"

#include <exception>

#include "data/data_set.h"

namespace velmora {

namespace {

constexpr double kChartRefreshDays = 5.0 / 86400.0;

}  // namespace

LiveTelemetryData::LiveTelemetryData(const TelemetryContext& context, TelemetrySink& sink)
    : context_(context), sink_(sink), data_(context.makeData ? context.makeData() : nullptr) {}

LiveTelemetryData::~LiveTelemetryData() = default;

void LiveTelemetryData::Add(TDateTime time, double measurementId, double temp, double press, TDateTime pollStart) {
  LiveRow row;
  row.number = uint32_t(++rows_);
  row.time = time;
  row.values = {measurementId, temp, press};
  if (data_) {
    const Cell values[3] = {measurementId, temp, press};
    data_->Add(double(row.number), time, values);
  }
  // Both times are in days. A poll starting 5 s or less after the last refresh triggers none; the
  // first one does, as a present-day time lies far above the initial 0.
  const bool refresh = pollStart - lastChartUpdate_ > kChartRefreshDays;
  if (refresh) lastChartUpdate_ = pollStart;
  sink_.LiveRowAdded(row, refresh);
}

int LiveTelemetryData::Rows() const { return rows_; }

std::string LiveTelemetryData::WriteFile() const {
  // Having no data set or no file path counts as success, with nothing written.
  if (!data_ || data_->FilePath().empty()) return {};
  try {
    data_->WriteToFile(context_.fieldSeparator, context_.dataFormats);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace velmora
