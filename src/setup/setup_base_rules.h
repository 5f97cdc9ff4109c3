#pragma once
// What every "Set New Measurement Sequence" dialog shares: the start it
// offers, the furthest start an MSO recorder accepts, and what OK stores of
// the start, the start mode and the calculator's day count.
#include <cstdint>
#include <optional>
#include <string>

#include "core/date_time.h"
#include "setup/start_time_rules.h"

namespace velmora {

class TCurrentLogger;
struct TMeasurementDefinition;

// The base controls' values as the user left them; the start is the local
// date-time of the start-time frame.
struct BaseDialogChoices {
  TDateTime frameStart = 0;
  bool multiMode = false;
  uint16_t calcDays = 7;
};

// The start a dialog shows when it opens: the default start, kept at least
// 4 minutes ahead of now.
TDateTime OfferedStart(TMeasurementDefinition& def, TDateTime nowLocal);

// An MSO recorder that is not an RST type cannot be started 45 days or more
// ahead; the message's caption and text.
inline constexpr const char* kInvalidStartCaption = "Invalid Start Date";
inline constexpr const char* kInvalidStartText = "The maximum start delay for this recorder is 45 days";
bool StartBeyondMaximumDelay(const TCurrentLogger& logger, TDateTime frameStart, TDateTime nowLocal);

// The start converted into the recorder's time base (UTC for the recorders
// that keep UTC).
TDateTime FrameStartToRecorderTime(const TCurrentLogger& logger, TDateTime frameStart);
// And back: a start in the recorder's time base as the frame shows it (local).
TDateTime RecorderTimeToFrameStart(const TCurrentLogger& logger, TDateTime recorderTime);

// OK's base part: mode, start (converted to the recorder's time base and
// moved to the earliest start when too early; the correction is returned
// then) and day count. Returns the stored start in `stored`.
std::optional<StartTimeCorrection> StoreBaseSettings(TMeasurementDefinition& def, const TCurrentLogger& logger,
                                                     const BaseDialogChoices& choices, TDateTime nowLocal,
                                                     TDateTime& stored);

// After OK the stored start is the start offered when a dialog opens again, as its frame shows
// it: in local time, also for a recorder whose clock keeps UTC.
void OfferStoredStartAgain(TMeasurementDefinition& def, const TCurrentLogger& logger, TDateTime stored);

// The texts of an interval correction message.
struct IntervalMessage {
  std::string caption = "Interval correction";
  std::string first;
  std::string second;
};

}  // namespace velmora
