#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/recorder_session.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/register_image.h"
#include "core/subsystem_services.h"

namespace velmora {

// Appends the block describing the measurement definition of a register image to a report
// text (lines ended by CR LF): start time and delay, one line per interval in use with its
// options, the interval sequence and, for heart-rate recorders, the heart filter. `kind` is
// the report ("NMS", "RDT", "RIT" or "MIT"); `transmissionTime` is the transmission start the
// user defined for the telemetry transmitter, the only model that prints it. `recorderOnLine`:
// the recorder is connected while the report is made (the connection's own information report
// is made before the session learns of the connection).
void WriteMeasurementSettingsReport(std::string& out, const RegisterImage& image, std::string_view kind,
                                    bool heartDetails, bool noStartDelay, TDateTime startTime, TDateTime initTime,
                                    TDateTime transmissionTime, const FormatSettings& fs, bool recorderOnLine,
                                    const RecorderSession& session = ProgramSession());

// The satellite tag's own settings (model 28 only; other models write nothing).
void WriteSatelliteTagSettings(std::string& out, const TSatTagRegisterSettings& settings, int labelWidth,
                               const FormatSettings& fs, const RecorderSession& session = ProgramSession());

}  // namespace velmora
