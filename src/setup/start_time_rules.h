#pragma once
// Rules for an acceptable start time: the minimum delay per recorder type,
// the earliest start, its correction, and the default start a dialog offers.
#include <functional>
#include <string>

#include "core/date_time.h"
#include "core/logger_type.h"

namespace velmora {

struct TMeasurementDefinition;

// Converts a local date-time into the recorder's time base (UTC for the
// recorders that keep UTC); empty for the recorders that keep local time.
using LocalToRecorderTime = std::function<TDateTime(TDateTime)>;

// Minimum start delay in minutes: 5 for types 27, 28, 35, 39 and 42, else 3.
int MinimumStartDelay(TLoggerType type);

// now + `minutes`, cut down to the whole minute, in the recorder's time base.
TDateTime EarliestStart(TDateTime nowLocal, int minutes, const LocalToRecorderTime& toRecorder = {});

// True when `start` lies before EarliestStart.
bool IsInvalidStartTime(TDateTime start, int minutes, TDateTime nowLocal, const LocalToRecorderTime& toRecorder = {});

// What a corrected start tells the user.
struct StartTimeCorrection {
  std::string caption;     // "Start time correction"
  std::string firstText;   // "The Start time must be set to at least d minutes future value"
  std::string secondText;  // "The start time was changed to current time + d minutes"
  TDateTime newStart = 0;
};

// When `start` is earlier than the earliest start, moves it there and
// returns the message (d: the minimum delay of `type`, while the time added
// is `minutes`); otherwise leaves it alone and returns false.
bool InvalidStartTime(TDateTime& start, int minutes, TDateTime nowLocal, TLoggerType type,
                      StartTimeCorrection* correction = nullptr, const LocalToRecorderTime& toRecorder = {});

// Keeps the default start at least 4 minutes ahead of now; `force` always
// replaces it.
void CheckDefaultStartTime(TMeasurementDefinition& def, bool force, TDateTime nowLocal);

}  // namespace velmora
