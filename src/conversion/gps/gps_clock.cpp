/*
 * Keeps the GPS converter's running time and writes its date and time texts. Advance splits the
 * seconds into days, hours, minutes and seconds, then carries upward from the seconds, so the
 * order of the carries matters.
 */
#include "conversion/gps/gps_clock.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

constexpr std::array<int, 12> kDaysInMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

void GpsClock::Advance(long long s) {
  long long days = s / 86400;
  s %= 86400;
  second += static_cast<int>(s % 60);
  minute += static_cast<int>(s / 60 % 60);
  hour += static_cast<int>(s / 3600);
  // One carry is enough for parts in range: 59 + 59 gives 118, which leaves 58 and one minute
  // more.
  if (second > 59) {
    second -= 60;
    ++minute;
  }
  if (minute > 59) {
    minute -= 60;
    ++hour;
  }
  if (hour >= 24) {
    hour -= 24;
    ++days;
  }
  for (; days > 0; --days) {
    // The clamp keeps the index inside the table when month is 0 or above 12.
    const int length =
        month == 2 && year % 4 == 0 ? 29 : kDaysInMonth[static_cast<size_t>(std::clamp(month, 1, 12) - 1)];
    if (++day <= length) continue;
    day = 1;
    if (++month > 12) {
      month = 1;
      year = year >= 99 ? 0 : year + 1;
    }
  }
}

std::string GpsClock::DateText(const ClockTextFormat& f) const {
  const std::string sep(1, f.dateSeparator);
  return f.monthFirst ? Two(month) + sep + Two(day) + sep + Two(year) : Two(day) + sep + Two(month) + sep + Two(year);
}

std::string GpsClock::TimeText(const ClockTextFormat& f) const {
  const std::string sep(1, f.timeSeparator);
  return Two(hour) + sep + Two(minute) + sep + Two(second);
}

}  // namespace velmora
