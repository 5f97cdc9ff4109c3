#pragma once
#include <cstdint>

#include "link/report_context.h"

namespace velmora {

// The calibration report (.RCI) and its bare constants (.CAT) beside the
// recorder's other files; true when both were written completely.
bool WriteCalibrationReport(const ReportContext& ctx);

// The backup image (gRbdImage) is loaded and is the second source of ranges.
extern bool gUseRbdImage;
// Millimetres of water per pressure count, set by the pressure range of the
// last calibration report; never 0, since the logic-level conversions divide by it.
extern int32_t gPressureMsFactor;
// Models with an inner-temperature compensation and the load-cell model.
bool WriteTiCalibrationReport(const ReportContext& ctx);
bool WriteLoadCellCalibrationReport(const ReportContext& ctx);

}  // namespace velmora
