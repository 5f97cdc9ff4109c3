#pragma once
// The live data set a telemetry worker fills: rows appended on the worker
// thread, the chart told at most every five seconds, the file written at the end.
#include <memory>
#include <string>

#include "telemetry/telemetry_context.h"

namespace velmora {

class LiveTelemetryData {
 public:
  LiveTelemetryData(const TelemetryContext& context, TelemetrySink& sink);
  ~LiveTelemetryData();
  // Appends a row at `time`; `pollStart` decides whether the chart reloads.
  void Add(TDateTime time, double measurementId, double temp, double press, TDateTime pollStart);
  // Writes the data set to its file; an error is returned as text, empty on success.
  std::string WriteFile() const;
  int Rows() const;

 private:
  const TelemetryContext& context_;
  TelemetrySink& sink_;
  std::unique_ptr<TData> data_;
  TDateTime lastChartUpdate_ = 0;
  int rows_ = 0;
};

}  // namespace velmora
