#include "core/date_time.h"

#include <cmath>

namespace velmora {
namespace {

// Days from 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 as a day number from 1899-12-30

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int64_t EncodeDateDays(int year, int month, int day) {
  return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffset;
}

TDateTime EncodeDate(int year, int month, int day) { return static_cast<double>(EncodeDateDays(year, month, day)); }

TDateTime EncodeDateTime(const DateParts& d, const TimeParts& t) {
  const double date = EncodeDate(d.year, d.month, d.day);
  const double time = EncodeTime(t.hour, t.minute, t.second, t.millisecond);
  // Before 1899-12-30 the original adds the time as a negative fraction.
  return date < 0 ? date - time : date + time;
}

int64_t DatePart(TDateTime value) { return static_cast<int64_t>(std::trunc(value)); }

double TimePart(TDateTime value) { return std::fabs(value - std::trunc(value)); }

namespace {

// llround of a time of day in milliseconds without the library call, for the data files'
// every row: the fraction of a value of that size is exact, so comparing it with a half rounds
// it as llround does (halves away from zero); anything else goes to llround.
int64_t RoundMillisecondsOfDay(double ms) {
  if (!(ms >= 0 && ms < 0x1p52)) return std::llround(ms);
  const auto whole = static_cast<int64_t>(ms);
  return ms - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

}  // namespace

DayAndTime SplitDateTime(TDateTime value) {
  // Milliseconds since the epoch, rounded as the original's timestamp conversion does.
  DayAndTime out{DatePart(value), RoundMillisecondsOfDay(TimePart(value) * kMsPerDay)};
  if (out.millisecond >= static_cast<int64_t>(kMsPerDay)) {
    out.millisecond -= static_cast<int64_t>(kMsPerDay);
    out.day += value < 0 ? -1 : 1;
  }
  return out;
}

DateParts DateOfDay(int64_t day) {
  DateParts d;
  civilFromDays(day - kEpochOffset, d.year, d.month, d.day);
  return d;
}

TimeParts TimeOfDay(int64_t millisecond) {
  TimeParts t;
  t.millisecond = static_cast<int>(millisecond % 1000);
  millisecond /= 1000;
  t.second = static_cast<int>(millisecond % 60);
  millisecond /= 60;
  t.minute = static_cast<int>(millisecond % 60);
  t.hour = static_cast<int>(millisecond / 60);
  return t;
}

void DecodeDateTime(TDateTime value, DateParts& d, TimeParts& t) {
  const DayAndTime split = SplitDateTime(value);
  d = DateOfDay(split.day);
  t = TimeOfDay(split.millisecond);
}

DateParts DecodeDate(TDateTime value) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  return d;
}

TimeParts DecodeTime(TDateTime value) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  return t;
}

int DayOfWeek(TDateTime value) {
  // 1899-12-30 was a Saturday (7).
  const int64_t days = DatePart(value);
  int64_t r = (days + 6) % 7;
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

}  // namespace velmora
