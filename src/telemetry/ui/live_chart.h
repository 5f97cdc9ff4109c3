#pragma once
// The chart window of a telemetry controller's live data set: rows arrive from
// the worker through queued calls and the chart reloads when the worker says so.
#include <QPointer>

#include <functional>
#include <memory>

#include "core/format_settings.h"
#include "data/ui/data_chart_window.h"
#include "telemetry/telemetry_context.h"

class QWidget;

namespace velmora {

class TData;

class LiveChart {
 public:
  // Opens the chart over a data set prepared like the worker's; `show` places the window.
  LiveChart(const TelemetryContext& context, const std::function<void(QWidget*)>& show);
  void Add(const LiveRow& row, bool refresh);
  TDataChart* Window() const { return chart_.data(); }

 private:
  QPointer<TDataChart> chart_;
  TData* data_ = nullptr;  // owned by the chart window
};

}  // namespace velmora
