#pragma once
// What the measurement clock takes from the sequence's register images, decoded by core's
// recorder-model rules for the current recorder.
#include <array>
#include <span>

#include "core/recorder_session.h"
#include "conversion/measurement_clock.h"
#include "core/interval_slots.h"

namespace velmora {

// Bytes: 0 primary/secondary on, 1 mode byte, 2 primary, 3 secondary, 4 secondary count,
// 5 save buffer, 6 burst on, 7 burst index, 8 continuous, 9 no acceleration filter, 10 RF,
// 11 blink, 12 big heart-rate buffer.
TIntervalSlotSettings SlotRecordOf(const TIntervalSlot& slot);

// The seven slot records of `image` (registers from 1) for the current recorder; this also
// leaves the decoded slots in the session's gIntervalSlots, as the original's load does. Throws
// std::out_of_range when the image does not reach the interval registers.
std::array<TIntervalSlotSettings, 7> SlotRecordsFromImage(std::span<const uint8_t> image,
                                                          RecorderSession& session = ProgramSession());

// The start, start delay and alternating intervals that core decodes from the session's gMidImage
// (without messages), put into the clock's settings.
void ApplyMidTiming(ClockSettings& clock, RecorderSession& session = ProgramSession());
// The start and start delay the session holds, put into the clock's settings.
void ApplyStartTiming(ClockSettings& clock, const RecorderSession& session);
// The two alternating intervals and their counts the session holds, put into the clock's settings.
void ApplyAlternatingIntervals(ClockSettings& clock, const RecorderSession& session);

}  // namespace velmora
