#pragma once
#include <cstdint>

#include "core/date_time.h"

namespace velmora {

// A recorder clock's 12-hour coding (after BCD decoding): 12 is midnight, 1..11 morning,
// 32 noon, 21..31 are 1..11 pm. Other values pass unchanged.
void Hour12To24(uint8_t& hour);
void Hour24To12(uint16_t& hour);

void SecondsToHms(uint16_t seconds, uint16_t& h, uint16_t& m, uint16_t& s);
void MinutesToHms(uint16_t minutes, uint16_t& h, uint16_t& m, uint16_t& s);

// Whole seconds from b to a; whole days count by calendar date, so 23:59:59 to the next
// day's 00:00:01 is 2 seconds.
int64_t TimeOfDayDiffSeconds(double fracA, double fracB);
int64_t SecondsDifference(TDateTime a, TDateTime b);

// A date-time with separately editable parts: code that changes a part sets `dirty`, and
// GetDateTime encodes the parts again before answering.
struct TDateTimeParts {
  uint16_t year = 1899, month = 12, day = 30, millisecond = 0, second = 0, minute = 0, hour = 0;
  TDateTime dateTime = 0;
  bool dirty = false;

  void SetDateTime(TDateTime value);
  TDateTime GetDateTime();
};

}  // namespace velmora
