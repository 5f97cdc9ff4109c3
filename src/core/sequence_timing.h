#pragma once
// The timing of a measurement sequence as the conversion's measurement clock reads it.

#include <cstdint>
#include <string>

#include "core/recorder_session.h"
#include "core/date_time.h"
#include "core/register_image.h"
#include "core/start_time_parts.h"

namespace velmora {

// The programmed start of a register image; parts out of range are replaced, and with `warn`
// the user is told "Error in recorder start date".
TDateTime DecodeStartDateTime(const RegisterImage& image, bool warn, const RecorderSession& session = ProgramSession());
// The initiation date-time of an image (when the sequence was programmed), and in `start` the
// start that follows from it and the stored delay.
TDateTime DecodeInitiationAndStartTime(const RegisterImage& image, bool warn, TDateTime& start,
                                       const RecorderSession& session = ProgramSession());
// The start parts, start delay and alternating intervals of gMidImage for the conversion clock.
void DecodeMidTiming(bool warn, RecorderSession& session = ProgramSession());

}  // namespace velmora
