/*
 * Passes optimisation results on to the data windows, a data set as a graph and a text file as a
 * table.
 */
#include "calibration/ui/calibration_windows.h"

#include "data/data_set_chart.h"
#include "data/ui/data_views.h"
#include "data/ui/tabular_forms.h"

namespace velmora {

void WindowOptimisationOutput::ShowChart(std::unique_ptr<TData> data) {
  TTabularGraphForm::OpenGraphFile(std::make_unique<TDataChartData>(std::move(data)), false);
}

void WindowOptimisationOutput::ShowTable(const std::string& textFile) { LoadTableText(textFile, false); }

}  // namespace velmora
