#pragma once
#include <cstdint>

#include "link/report_context.h"

namespace velmora {

// The calibration report (.RCI) and its bare constants (.CAT) beside the
// recorder's other files; true when both were written completely.
bool WriteCalibrationReport(const ReportContext& ctx);
// Models with an inner-temperature compensation and the load-cell model.
bool WriteTiCalibrationReport(const ReportContext& ctx);
bool WriteLoadCellCalibrationReport(const ReportContext& ctx);

}  // namespace velmora
