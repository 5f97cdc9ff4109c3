#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// Writes a date-time with the original's pattern letters (case does not matter):
//   c  short date, a blank and long time (the time left out at midnight)
//   d dd ddd dddd  day, two-digit day, short and long day name; ddddd short date; dddddd long date
//   m mm mmm mmmm  month (minutes right after an hour), two digits, short and long name
//   yy yyyy        year;  h hh  hour;  n nn  minute;  s ss  second;  z zzz  millisecond
//   t  short time; tt  long time; am/pm a/p ampm  12-hour clock marks
//   /  date separator; :  time separator; "..." and '...' literal text
std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& fs);

// The short date; the long time; both with a blank between (the time left out at midnight).
std::string DateToStr(TDateTime value, const FormatSettings& fs);
std::string TimeToStr(TDateTime value, const FormatSettings& fs);
std::string DateTimeToStr(TDateTime value, const FormatSettings& fs);

// Reads a date written in the short date format's order of day, month and year, its numbers
// separated by the date separator; two-digit years fall within the century window.
std::optional<TDateTime> TryStrToDate(std::string_view text, const FormatSettings& fs);
// Reads hours, minutes and optional seconds and milliseconds, with an optional am/pm mark.
std::optional<TDateTime> TryStrToTime(std::string_view text, const FormatSettings& fs);
// A date, optionally followed by a blank and a time.
std::optional<TDateTime> TryStrToDateTime(std::string_view text, const FormatSettings& fs);

}  // namespace velmora
