/*
 * Fills an I/O buffer with the clock setting for the session's recorder, adapting time zone, year
 * and hour form to its model and firmware.
 */
#include "core/register_operations.h"

#include <stdexcept>
#include <string>

#include "core/bcd.h"
#include "core/current_logger.h"
#include "core/per_model_tables.h"
#include "core/time_arithmetic.h"
#include "core/utc.h"

namespace velmora {

void PutPcClockInIoBuffer(std::span<uint8_t> ioBuffer, TDateTime localNow, const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const int fw = l.RecVersion();
  if (ioBuffer.size() < 7) throw std::out_of_range("I/O buffer too short for the clock");
  // Converting before decoding lets the date shift along with the hour.
  const TDateTime now = TUtc::Supported(t) ? TUtc::LocalTimeToUtcTime(localNow) : localNow;
  DateParts d;
  TimeParts tm;
  DecodeDateTime(now, d, tm);
  uint8_t year = ByteToBcd(static_cast<uint16_t>(d.year));
  // These model and firmware pairs get a fixed year byte instead of the real year.
  if (fw >= gRstMinVersion[t] && ((t == 20 && fw < 8) || (t == 3 && fw == 17) || (t == 23 && fw < 10))) year = 0x02;
  uint16_t hour = static_cast<uint16_t>(tm.hour);
  // The hour must be reduced to 12-hour form while still binary, before the BCD encoding below.
  if (fw < gMsoMinVersion[t] || (t == 18 && fw < 7)) Hour24To12(hour);
  ioBuffer[6] = ByteToBcd(hour);
  ioBuffer[1] = ByteToBcd(static_cast<uint16_t>(d.day));
  ioBuffer[2] = ByteToBcd(static_cast<uint16_t>(d.month));
  ioBuffer[3] = year;
  ioBuffer[4] = ByteToBcd(static_cast<uint16_t>(tm.second));
  ioBuffer[5] = ByteToBcd(static_cast<uint16_t>(tm.minute));
}

}  // namespace velmora
