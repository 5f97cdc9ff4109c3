#pragma once
#include "link/report_context.h"

namespace velmora {

// The recorder information report (.RIT) of gRidImage beside the recorder's
// other files; true when it was written completely.
bool WriteRecorderInfoReport(const ReportContext& ctx, bool fromRidFile);

}  // namespace velmora
