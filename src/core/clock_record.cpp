/*
 * Converts a clock record to and from its fixed 24-byte form; both directions must keep the same
 * byte positions.
 */
#include "core/clock_record.h"

#include <cstring>

namespace velmora {

std::array<uint8_t, TClockRecord::kSize> TClockRecord::ToBytes() const {
  // Zero-filled first, so bytes 10 to 15, between Valid and PcTime, are written as zeros.
  std::array<uint8_t, kSize> b{};
  b = {Year, Month, Day, Second, Minute, Hour, Contr1, Contr2, Trim, uint8_t(Valid ? 1 : 0)};
  std::memcpy(b.data() + 16, &PcTime, sizeof PcTime);  // little-endian IEEE double, as stored
  return b;
}

TClockRecord TClockRecord::FromBytes(std::span<const uint8_t, kSize> b) {
  TClockRecord r;
  r.Year = b[0];
  r.Month = b[1];
  r.Day = b[2];
  r.Second = b[3];
  r.Minute = b[4];
  r.Hour = b[5];
  r.Contr1 = b[6];
  r.Contr2 = b[7];
  r.Trim = b[8];
  r.Valid = b[9] != 0;
  std::memcpy(&r.PcTime, b.data() + 16, sizeof r.PcTime);
  return r;
}

}  // namespace velmora
