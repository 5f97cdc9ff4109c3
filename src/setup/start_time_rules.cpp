/*
 * Works out the earliest start a recorder can accept, tests or moves a requested start against
 * that limit, and separately refreshes the default start held in the definition.
 */
#include "setup/start_time_rules.h"

#include <cmath>

#include "core/model_set.h"
#include "setup/measurement_definition.h"

namespace velmora {

namespace {
constexpr auto kFiveMinuteTypes = ModelsIn("27, 28, 35, 39, 42");
}

int MinimumStartDelay(TLoggerType type) { return kFiveMinuteTypes.at(type) ? 5 : 3; }

TDateTime EarliestStart(TDateTime nowLocal, int minutes, const LocalToRecorderTime& toRecorder) {
  // A tiny allowance keeps a clock standing exactly on a minute from being
  // counted one minute short by the floating-point product.
  const double m = std::floor(nowLocal * 1440.0 + 1e-7) + minutes;
  // Seconds are dropped before the minutes are added, so the real lead can be almost a minute
  // shorter: 10:07:40 with 3 gives 10:10:00, only 2 min 20 s ahead.
  TDateTime earliest = m / 1440.0;
  // Converted last, so callers must pass `start` already in the recorder's time base but
  // `nowLocal` in local time.
  if (toRecorder) earliest = toRecorder(earliest);
  return earliest;
}

bool IsInvalidStartTime(TDateTime start, int minutes, TDateTime nowLocal, const LocalToRecorderTime& toRecorder) {
  return start < EarliestStart(nowLocal, minutes, toRecorder);
}

bool InvalidStartTime(TDateTime& start, int minutes, TDateTime nowLocal, TLoggerType type,
                      StartTimeCorrection* correction, const LocalToRecorderTime& toRecorder) {
  const TDateTime earliest = EarliestStart(nowLocal, minutes, toRecorder);
  // A start equal to the limit stands; `correction` is then left unwritten.
  if (!(start < earliest)) return false;
  start = earliest;
  if (correction) {
    const std::string d = std::to_string(MinimumStartDelay(type));
    correction->caption = "Start time correction";
    correction->firstText = "The Start time must be set to at least " + d + " minutes future value";
    correction->secondText = "The start time was changed to current time + " + d + " minutes";
    correction->newStart = earliest;
  }
  return true;
}

void CheckDefaultStartTime(TMeasurementDefinition& def, bool force, TDateTime nowLocal) {
  const TDateTime t = nowLocal + 4.0 / 1440.0;
  // Date and time are compared as one sum and replaced together, since 23:58 plus 4 minutes falls
  // on the next day.
  if (force || t > def.NmsDefaultStartDate + def.NmsDefaultStartTime) {
    def.NmsDefaultStartDate = double(DatePart(t));
    def.NmsDefaultStartTime = TimePart(t);
  }
}

}  // namespace velmora
