#pragma once
// The GPS converter's clock: six parts with a two-digit year, advanced by whole seconds.
#include <string>

#include "conversion/measurement_clock.h"

namespace velmora {

struct GpsClock {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  static GpsClock From(const TStartDateTimeParts& p) { return {p.year, p.month, p.day, p.hour, p.minute, p.second}; }

  // Seconds, minutes and hours each carry once; days go month by month (February of a year
  // divisible by four has 29), and after year 99 comes year 0.
  void Advance(long long seconds);
  // One more minute, carried into the hour (and on) like any advance.
  void AddMinute() { Advance(60); }

  std::string DateText(const ClockTextFormat& f) const;
  std::string TimeText(const ClockTextFormat& f) const;
};

}  // namespace velmora
