#pragma once
// The timing of a measurement sequence as the conversion's measurement clock reads it.
#include <cstdint>

#include "core/date_time.h"

namespace velmora {

// Start-time parts: year minus 2000, month, day, hour, minute, second.
struct TStartDateTimeParts {
  uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

extern TStartDateTimeParts gStartDateTimeParts;
extern long double gStartDelay;     // seconds
extern long double gAltInterval1;   // seconds
extern long double gAltInterval2;   // seconds
extern int32_t gAltInterval1Count;
extern int32_t gAltInterval2Count;

}  // namespace velmora
