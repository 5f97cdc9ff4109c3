/*
 * Converts and bounds the values a satellite tag's setup takes in: position, bulk count and
 * release time. The functions share no state; the two position functions are each other's inverse
 * up to rounding and the limit, and the count and day results are clamped to fit 16 bits.
 */
#include "setup/satellite_tag_rules.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// The limit is applied to the magnitude and the sign comes last, so both hemispheres are bounded
// alike. 12 degrees 30 minutes 36 seconds gives 12 + 0.5 + 0.01 = 12.51.
double PositionDegrees(const PositionParts& p, double limit) {
  const double value = std::abs(p.degrees) + p.minutes / 60.0 + p.seconds / 3600.0;
  const double clamped = std::min(value, limit);
  return p.negative ? -clamped : clamped;
}

PositionParts PositionPartsOf(double degrees) {
  PositionParts p;
  p.negative = degrees < 0;
  const double a = std::abs(degrees);
  p.degrees = int(std::trunc(a));
  // Rounds the whole fraction to seconds at once, so the seconds cannot come out as 60. 4.99999
  // degrees gives 3600 seconds, that is 60 minutes, which the carry below turns into 5 degrees 0
  // minutes.
  const long fraction = std::lround((a - p.degrees) * 3600);
  p.minutes = int(fraction / 60);
  p.seconds = int(fraction % 60);
  if (p.minutes == 60) {  // a fraction that rounds up to the next whole degree
    p.minutes = 0;
    ++p.degrees;
  }
  return p;
}

uint16_t BulkCountFor(int bulkMinutes, uint16_t h, uint16_t m, uint16_t s) {
  const long interval = long(s) + long(m) * 60 + long(h) * 3600;
  const long count = interval > 0 ? long(bulkMinutes) * 60 / interval : 0;
  // 60 minutes at a 10 second interval gives 360. A zero interval, or one longer than the bulk
  // time, gives 0 and is raised to 1.
  return uint16_t(std::clamp(count, 1L, 65535L));
}

TDateTime ReleaseToShow(TDateTime storedLocal, TDateTime now) { return std::max(storedLocal, now + 30.0); }

std::optional<ReleaseRefusal> CheckReleaseTime(TDateTime release, TDateTime start) {
  if (release > start) return std::nullopt;
  return ReleaseRefusal{"Release time correction", "The release time must be later than the start time"};
}

// Both times are cut to whole days before subtracting, so 23:00 to 01:00 the next day counts as 1.
// A release before the start's day gives 0.
uint16_t DaysToRelease(TDateTime release, double startDate) {
  const double days = std::floor(release) - std::floor(startDate);
  return uint16_t(std::clamp(days, 0.0, 65535.0));
}

}  // namespace velmora
