#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace velmora {

// Texts of one interval's primary/secondary options in the settings reports.
std::string PrimarySecondaryOptionsText(uint8_t options);
// The interval's primary mode, centred in 22 characters; `fennick` is the edition atFennick.
std::string PrimaryModeText(uint8_t options, uint8_t mode, int loggerType, bool fennick);

// The five current constants of the battery calculator.
void SetDefaultCurrents(long double& a, long double& b, long double& c, long double& d, long double& e);

// Start-time parts as the conversion clock keeps them: year minus 2000 (years up to 2000 stay
// as they are), month, day, hour, minute, second.
struct TStartTimeParts {
  uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
TDateTime StartTimePartsToDateTime(const TStartTimeParts& parts);

// A two-character register field (two ANSI characters).
using TChars2 = std::array<uint8_t, 2>;
std::string Chars2ToText(const TChars2& field);                 // UTF-8 text
void TextToChars2(TChars2& field, std::string_view utf8Text);   // first two characters

// "dd:hh:mm:ss" style text of the duration a - b (0 when b >= a): whole days right-aligned
// in three places and a colon, or four blanks without whole days, then hh:nn:ss.
std::string FormatStartDelayText(TDateTime a, TDateTime b);

}  // namespace velmora
