#pragma once
#include <cstdint>

namespace velmora {

// The original's date-time value: days since 1899-12-30, time of day as the fraction.
using TDateTime = double;

struct DateParts {
  int year = 1899, month = 12, day = 30;
};

struct TimeParts {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Day number of a civil date relative to 1899-12-30 (proleptic Gregorian calendar).
int64_t EncodeDateDays(int year, int month, int day);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(const DateParts& d, const TimeParts& t);

// Decoding rounds to the nearest millisecond, as the original does, so 23:59:59.9996
// becomes the next day's 00:00:00.000.
void DecodeDateTime(TDateTime value, DateParts& d, TimeParts& t);
// The same in two steps, for writers of many rows that decode a day only when it changes:
// the day number (as DatePart, moved on when the time rounds up to midnight) and the
// milliseconds of the day.
struct DayAndTime {
  int64_t day = 0;
  int64_t millisecond = 0;
};
DayAndTime SplitDateTime(TDateTime value);
DateParts DateOfDay(int64_t day);
TimeParts TimeOfDay(int64_t millisecond);
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);

bool IsValidDate(int year, int month, int day);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 1 = Sunday .. 7 = Saturday, as the original's DayOfWeek.
int DayOfWeek(TDateTime value);

// Whole days and the fraction, the way the original's Int/Frac treat negative dates:
// the date part is truncated toward zero and the time is the absolute fraction.
int64_t DatePart(TDateTime value);
double TimePart(TDateTime value);

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMsPerDay = 86400000.0;

// The time of day as a fraction of a day; inline, since a conversion's clock calls it for every
// second it passes.
inline TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
}

}  // namespace velmora
