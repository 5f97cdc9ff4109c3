#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/interval_slots.h"
#include "core/sequence_timing.h"
#include "core/subsystem_services.h"

namespace velmora {

// Texts of one interval's primary/secondary options in the settings reports.
std::string PrimarySecondaryOptionsText(uint8_t options);
// The interval's primary mode, centred in 22 characters; `fennick` is the edition atFennick.
std::string PrimaryModeText(uint8_t options, uint8_t mode, int loggerType, bool fennick);

// The five current constants of the battery calculator.
void SetDefaultCurrents(long double& a, long double& b, long double& c, long double& d, long double& e);

TDateTime StartTimePartsToDateTime(const TStartTimeParts& parts);

// A two-character register field (two ANSI characters).
using TChars2 = std::array<uint8_t, 2>;
std::string Chars2ToText(const TChars2& field);                // UTF-8 text
void TextToChars2(TChars2& field, std::string_view utf8Text);  // first two characters

// "dd:hh:mm:ss" style text of the duration a - b (0 when b >= a): whole days right-aligned
// in three places and a colon, or four blanks without whole days, then hh:nn:ss.
std::string FormatStartDelayText(TDateTime a, TDateTime b);

// Start-time parts of the conversion clock from a moment (for the satellite tag taken as UTC
// and shown in local time); a year above 2000 is stored minus 2000.
void SetStartPartsFromParts(TStartTimeParts& parts, uint16_t year, uint16_t month, uint16_t second, uint16_t minute,
                            uint16_t hour, uint16_t day);
void SetStartPartsFromDateTime(TStartTimeParts& parts, TDateTime date, TDateTime time);

// Clears an interval slot's switch, primary flag and everything from the secondary flag on;
// its fourth byte (Value) stays.
void ClearPrimarySecondaryRecord(TIntervalSlot& slot);
void SetPrimaryFlag(TIntervalSlot& slot, uint8_t value);

// Stores the run mode (0 Normal, 1 Calibration, 2 Simulation) and returns it.
uint8_t SetRunMode(TSatTagRegisterSettings& settings, uint8_t mode);

}  // namespace velmora
