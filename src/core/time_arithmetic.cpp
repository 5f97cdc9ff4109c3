/*
 * Converts hours between the 24-hour form and a coded 12-hour form, splits durations, subtracts
 * date-times in whole seconds and keeps a date-time together with its parts. The two hour
 * functions reverse each other for hours 0 to 23.
 */
#include "core/time_arithmetic.h"

#include <cmath>

#include "core/rounding.h"

namespace velmora {

// In the coded form 12 is midnight, 1 to 11 are the morning hours, 21 to 31 stand for 13 to 23 and
// 32 is noon; other values pass unchanged.
void Hour12To24(uint8_t& hour) {
  if (hour == 12)
    hour = 0;
  else if (hour >= 21 && hour <= 31)
    hour = static_cast<uint8_t>(hour - 8);
  else if (hour == 32)
    hour = 12;
}

void Hour24To12(uint16_t& hour) {
  if (hour == 0)
    hour = 12;
  else if (hour == 12)
    hour = 32;
  else if (hour >= 13 && hour <= 23)
    hour = static_cast<uint16_t>(hour + 8);
}

// The largest input, 65535, gives 18:12:15.
void SecondsToHms(uint16_t seconds, uint16_t& h, uint16_t& m, uint16_t& s) {
  h = seconds / 3600;
  m = (seconds / 60) % 60;
  s = seconds % 60;
}

void MinutesToHms(uint16_t minutes, uint16_t& h, uint16_t& m, uint16_t& s) {
  h = minutes / 60;
  m = minutes % 60;
  s = 0;
}

int64_t TimeOfDayDiffSeconds(double fracA, double fracB) { return Round((fracA - fracB) * kSecondsPerDay); }

int64_t SecondsDifference(TDateTime a, TDateTime b) {
  const auto days = static_cast<int64_t>(std::floor(a)) - static_cast<int64_t>(std::floor(b));
  // Day 2 at 06:00 minus day 1 at 18:00 gives 86400 - 43200 = 43200 seconds.
  return days * 86400 + TimeOfDayDiffSeconds(Frac(a), Frac(b));
}

void TDateTimeParts::SetDateTime(TDateTime value) {
  dateTime = value;
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  year = static_cast<uint16_t>(d.year);
  month = static_cast<uint16_t>(d.month);
  day = static_cast<uint16_t>(d.day);
  hour = static_cast<uint16_t>(t.hour);
  minute = static_cast<uint16_t>(t.minute);
  second = static_cast<uint16_t>(t.second);
  millisecond = static_cast<uint16_t>(t.millisecond);
  dirty = false;
}

TDateTime TDateTimeParts::GetDateTime() {
  // While dirty is false the stored value is returned exactly as set; otherwise it is encoded once
  // from the parts and kept.
  if (dirty) {
    dateTime = EncodeDateTime(DateParts{year, month, day}, TimeParts{hour, minute, second, millisecond});
    dirty = false;
  }
  return dateTime;
}

}  // namespace velmora
