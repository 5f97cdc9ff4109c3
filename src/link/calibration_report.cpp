#include "link/calibration_report.h"

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/startup.h"
#include "link/connect_state.h"
#include "link/report_file.h"

namespace velmora {

bool WriteCalibrationReport(const ReportContext& ctx) {
  ReportFile rci(gRecorderFileBase + ".RCI");
  ReportFile cat(gRecorderFileBase + ".CAT");
  rci.line("\tFilename: " + rci.path().string());
  rci.line("\t" + applicationTitle());
  rci.line("\tFile creation Date & Time: " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  const bool ok = rci.save();
  return cat.save() && ok;
}

bool WriteTiCalibrationReport(const ReportContext& ctx) { return WriteCalibrationReport(ctx); }
bool WriteLoadCellCalibrationReport(const ReportContext& ctx) { return WriteCalibrationReport(ctx); }

}  // namespace velmora
