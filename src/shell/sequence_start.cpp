/*
 * Works out when a sequence started and leaves it in the session as a date and a time of day.
 * MID2ReConTime picks the encoding from the recorder's model and firmware, and DecodeSequenceStart
 * either splits the stored start or adds the delay to the initiation time with carries. Date and
 * time have separate validity flags, so each can be reported on its own.
 */
#include "shell/sequence_start.h"

#include <cmath>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/per_model_tables.h"
#include "core/sequence_timing.h"

namespace velmora {

namespace {

struct Fields {
  int year, month, day, hour, minute, second;
};

// A register value outside its range is taken as the stated replacement.
int Repaired(int value, int low, int high, int replacement) {
  return value < low || value > high ? replacement : value;
}

// Needs a month from 1 to 12 on entry. Each carry helper steps by one unit and passes on at most
// one carry, so a minute after 23:59 on 31 December 2023 gives 0:00 on 1 January 2024.
void NextDay(Fields& f) {
  if (++f.day <= DaysInMonth(f.year, f.month)) return;
  f.day = 1;
  if (++f.month <= 12) return;
  f.month = 1;
  ++f.year;
}
void NextHour(Fields& f) {
  if (++f.hour < 24) return;
  f.hour = 0;
  NextDay(f);
}
void NextMinute(Fields& f) {
  if (++f.minute < 60) return;
  f.minute = 0;
  NextHour(f);
}

struct Delay {
  unsigned days = 0, hours = 0, minutes = 0, seconds = 0;
};

Delay DelayOf(const RegisterImage& mid, bool inMinutes) {
  unsigned word = mid.wordAt(62);
  Delay d;
  if (!inMinutes) {  // hours, then minutes and seconds of their own
    // A word of 50 gives 2 days and 2 hours.
    d.days = word / 24;
    d.hours = word % 24;
    d.minutes = mid[64] >= 60 ? 0 : mid[64];
    d.seconds = mid[65] > 59 ? 0 : mid[65];
  } else {  // minutes, counted from one
    // A word of 1 means no delay, and 0 is taken the same way instead of wrapping round. A word of
    // 1502 becomes 1501: 1 day, 1 hour and 1 minute.
    if (word != 0) --word;
    d.days = word / 1440;
    d.hours = word % 1440 / 60;
    d.minutes = word % 60;
  }
  return d;
}

}  // namespace

SequenceStart DecodeSequenceStart(const RegisterImage& mid, StartEncoding encoding, const RecorderSession& session) {
  SequenceStart start;
  if (encoding.storedStart) {
    const TDateTime at = DecodeStartDateTime(mid, false, session);
    start.date = std::floor(at);
    start.time = at - start.date;
    return start;
  }
  mid.at(65);  // every register used is there
  Fields f{2000 + mid[20],
           Repaired(mid[19], 1, 12, 1),
           Repaired(mid[18], 1, 31, 1),
           Repaired(mid[23], 0, 23, 0),
           Repaired(mid[22], 0, 59, 0),
           Repaired(mid[21], 0, 59, 0)};
  // A day the month does not have stays an error: no carry makes it a valid one.
  start.dateValid = IsValidDate(f.year, f.month, f.day);
  const Delay d = DelayOf(mid, encoding.delayInMinutes);
  if (start.dateValid)
    for (unsigned i = 0; i < d.days; ++i) NextDay(f);
  // One subtraction is enough for each field, since both parts are below 24 or 60. The hour is
  // brought under 24 before the minutes can carry into it, as NextHour expects: 23:30 plus 1:45
  // gives hour 0 of the next day, then minute 75 becomes 15 and the hour 1.
  f.hour += int(d.hours);
  if (f.hour >= 24) {
    f.hour -= 24;
    if (start.dateValid) NextDay(f);
  }
  f.minute += int(d.minutes);
  if (f.minute >= 60) {
    f.minute -= 60;
    NextHour(f);
  }
  f.second += int(d.seconds);
  if (f.second >= 60) {
    f.second -= 60;
    NextMinute(f);
  }
  if (start.dateValid) start.dateValid = IsValidDate(f.year, f.month, f.day);
  if (start.dateValid) start.date = EncodeDate(f.year, f.month, f.day);
  start.timeValid = f.hour < 24 && f.minute < 60 && f.second < 60;
  if (start.timeValid) start.time = EncodeTime(f.hour, f.minute, f.second, 0);
  return start;
}

void MID2ReConTime(bool showMessages, RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  const TLoggerType type = logger.TypeNr();
  const int firmware = logger.RecVersion();
  // The order is storedStart, then delayInMinutes; the second has no effect when the first is
  // true.
  const StartEncoding encoding{firmware >= gRstMinVersion[type], firmware >= gMsoMinVersion[type]};
  const SequenceStart start = DecodeSequenceStart(session.gMidImage, encoding, session);
  // Stored even when invalid: the session then gets the defaults of SequenceStart, and without
  // messages the caller is not told.
  session.gReconStartDate = start.date;
  session.gReconStartTime = start.time;
  if (!showMessages) return;
  if (!start.dateValid) ShowMessageBox("", "Error in recorder MID start date", MB_ICONERROR | MB_SETFOREGROUND);
  if (!start.timeValid) ShowMessageBox("", "Error in recorder MID start time", MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace velmora
