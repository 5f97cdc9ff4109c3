/*
 * Packs the parts of a date-time into five bytes, year first.
 */
#include "core/bcd.h"

#include "core/date_time.h"

namespace velmora {

std::array<uint8_t, 5> DateTimeToBcd5(TDateTime value) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  // 7 March 2031, 14:05 gives 31 03 07 14 05 in hex.
  return {ByteToBcd(uint16_t(d.year % 100)), ByteToBcd(uint16_t(d.month)), ByteToBcd(uint16_t(d.day)),
          ByteToBcd(uint16_t(t.hour)), ByteToBcd(uint16_t(t.minute))};
}

}  // namespace velmora
