#include "telemetry/ui/live_chart.h"

#include "data/data_set.h"
#include "data/data_set_chart.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_chart_window.h"

namespace velmora {

LiveChart::LiveChart(const TelemetryContext& context, const std::function<void(QWidget*)>& show) {
  std::unique_ptr<TData> data = context.makeData ? context.makeData() : nullptr;
  if (!data) return;
  data_ = data.get();
  chart_ = new TDataChart(std::make_unique<TDataChartData>(std::move(data)), false, context.dataFormats);
  chart_->setAttribute(Qt::WA_DeleteOnClose);
  chart_->SetOnLineGraph(true);
  if (show) show(chart_);
}

void LiveChart::Add(const LiveRow& row, bool refresh) {
  if (!chart_) return;  // the user closed the window
  const Cell values[3] = {row.values[0], row.values[1], row.values[2]};
  const int room = data_->Capacity();
  data_->Add(double(row.number), row.time, values);
  // The chart draws from the data set's own rows; a row that outgrew their room moved them, and
  // the chart must not draw from where they were until its next timed reload.
  if (refresh || data_->Capacity() != room) chart_->Frame()->LoadData2Series();
}

}  // namespace velmora
