#include "link/info_report.h"

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/global_variables.h"
#include "core/startup.h"
#include "link/connect_state.h"
#include "link/report_file.h"

namespace velmora {

bool WriteRecorderInfoReport(const ReportContext& ctx, bool fromRidFile) {
  const auto& l = CurrentLogger();
  ReportFile r(gRecorderFileBase + ".RIT");
  r.line("\tFilename: " + r.path().string());
  r.line("\t" + applicationTitle());
  r.line("\tFile creation Date & Time: " + FormatDateTime("ddddd tt", ctx.now, ctx.formats));
  r.line("\t" + std::string(54, '-'));
  r.line("\tRecorder type              : " + l.LoggerTypeName());
  r.line("\tRecorder number            : " + l.RecorderName);
  (void)fromRidFile;
  return r.save();
}

}  // namespace velmora
