#pragma once
// The calibration tools' results in the main window's graph and text windows.
#include "calibration/optimisation_run.h"

namespace velmora {

class WindowOptimisationOutput : public OptimisationOutput {
 public:
  void ShowChart(std::unique_ptr<TData> data) override;
  void ShowTable(const std::string& textFile) override;
};

}  // namespace velmora
