#pragma once
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/recorder_session.h"

namespace velmora {

// What every recorder report is written with: the moment of writing, the
// program's number and date formats, and the data-file decimal-point choice
// (1 a point, anything else a comma), and the session whose recorder the
// report describes.
struct ReportContext {
  TDateTime now = 0;
  FormatSettings formats = FormatSettings::Invariant();
  int datDecimalPoint = 1;
  RecorderSession* session = &ProgramSession();
  // The transmission start defined for a telemetry transmitter; 0 when none is known.
  TDateTime transmissionTime = 0;
};

}  // namespace velmora
