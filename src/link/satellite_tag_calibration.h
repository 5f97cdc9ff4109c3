#pragma once
#include "link/report_context.h"
#include "link/report_file.h"

namespace velmora {

// The satellite tag's part of the calibration report, after the identification:
// converter settings, limits, location, orbit parameters, radio module and the
// sensors' single-precision sets with their ranges. Unprintable satellite names
// are replaced by "NA" in gRidImage itself.
void WriteSatelliteTagCalibration(ReportFile& rci, const ReportContext& ctx);

}  // namespace velmora
