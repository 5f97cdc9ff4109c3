#include "core/bcd.h"

#include <cmath>

namespace velmora {

namespace {

struct CivilDate {
  int year;
  unsigned month;
  unsigned day;
};

// Gregorian date of a day count since 1970-01-01.
CivilDate CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = (long long)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {int(y + (m <= 2)), m, d};
}

constexpr long long kDaysFrom1899To1970 = 25569;
constexpr long long kMsPerDay = 86400000;

}  // namespace

std::array<uint8_t, 5> DateTimeToBcd5(TDateTime value) {
  // Whole milliseconds, the date part toward zero and the time of day from
  // the absolute fraction, as date-time values are decoded everywhere.
  long long days = (long long)std::trunc(value);
  long long ms = std::llround(std::fabs(value - std::trunc(value)) * kMsPerDay);
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    days += value < 0 ? -1 : 1;
  }
  const CivilDate date = CivilFromDays(days - kDaysFrom1899To1970);
  const unsigned hour = unsigned(ms / 3600000);
  const unsigned minute = unsigned(ms / 60000 % 60);
  return {ByteToBcd(uint16_t(date.year % 100)), ByteToBcd(uint16_t(date.month)), ByteToBcd(uint16_t(date.day)),
          ByteToBcd(uint16_t(hour)), ByteToBcd(uint16_t(minute))};
}

}  // namespace velmora
