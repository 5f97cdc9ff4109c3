/*
 * Moves decoded sequence settings from the recorder session into the forms the conversion uses.
 * Core's decoders write their results to the session, and the functions here copy them out, so a
 * decoder must have run before its results are copied. Slot records and clock settings are
 * separate paths.
 */
#include "conversion/image_settings.h"

#include <algorithm>

#include "core/register_image.h"
#include "core/sequence_timing.h"

namespace velmora {

TIntervalSlotSettings SlotRecordOf(const TIntervalSlot& s) {
  // Flags become exactly 0 or 1. The list below is positional, so its order must match the
  // record's fields.
  const auto b = [](bool v) { return static_cast<uint8_t>(v ? 1 : 0); };
  return {b(s.Enabled), s.Value,         b(s.Primary),     b(s.Secondary), s.Extra,    b(s.SaveBuff),   b(s.BurstOn),
          s.BurstIndex, b(s.Continuous), b(s.NoAccFilter), b(s.RF),        b(s.Blink), b(s.BigHrBuffer)};
}

std::array<TIntervalSlotSettings, 7> SlotRecordsFromImage(std::span<const uint8_t> image, RecorderSession& session) {
  // The loader takes a RegisterImage, so the bytes are copied into one of the same size.
  RegisterImage copy(image.size());
  std::copy(image.begin(), image.end(), copy.registers().begin());
  LoadPrimarySecondarySettings(copy, session);
  std::array<TIntervalSlotSettings, 7> records{};
  for (size_t i = 0; i < records.size(); ++i) records[i] = SlotRecordOf(session.gIntervalSlots[i]);
  return records;
}

void ApplyMidTiming(ClockSettings& clock, RecorderSession& session) {
  // Must come first: the two calls after it only copy what the session holds.
  DecodeMidTiming(false, session);
  ApplyStartTiming(clock, session);
  ApplyAlternatingIntervals(clock, session);
}

void ApplyStartTiming(ClockSettings& clock, const RecorderSession& session) {
  const TStartTimeParts& p = session.gStartDateTimeParts;
  clock.start = {p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second};
  clock.startDelay = session.gStartDelay;
}

void ApplyAlternatingIntervals(ClockSettings& clock, const RecorderSession& session) {
  clock.altInterval1 = session.gAltInterval1;
  clock.altInterval2 = session.gAltInterval2;
  clock.altInterval1Count = session.gAltInterval1Count;
  clock.altInterval2Count = session.gAltInterval2Count;
}

}  // namespace velmora
