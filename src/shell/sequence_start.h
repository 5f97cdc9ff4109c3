#pragma once
// The moment a measurement sequence started, as the reconversion reads it: the
// initiation time of the sequence's register image plus the start delay it was
// given. Newer firmware stores the start itself; older firmware is decoded here.
#include "core/recorder_session.h"
#include "core/date_time.h"
#include "core/register_image.h"

namespace velmora {

struct SequenceStart {
  TDateTime date = 2000.0;  // whole days; 2000.0 when the registers give no valid date
  TDateTime time = 0;       // fraction of the day
  bool dateValid = true, timeValid = true;
};

// How the firmware stores the start: `storedStart` from the model's start-time version
// on, `delayInMinutes` from its minute-delay version on.
struct StartEncoding {
  bool storedStart = false;
  bool delayInMinutes = false;
};

// Initiation (registers 18..23) plus the delay (registers 62..65), added field by field
// with carries into the next minute, hour, day, month and year.
SequenceStart DecodeSequenceStart(const RegisterImage& mid, StartEncoding encoding,
                                  const RecorderSession& session = ProgramSession());

// gReconStartDate and gReconStartTime from gMidImage of the current recorder (of
// `session`); with `showMessages` an impossible date or time is reported.
void MID2ReConTime(bool showMessages, RecorderSession& session = ProgramSession());

}  // namespace velmora
