/*
 * Turns the timing registers of an image into a start, a delay and intervals. The start is stored
 * in one of three ways: a delay in hours, minutes and seconds, a delay counted in minutes, or an
 * absolute start date. The two flags from firmware() pick the way, and both delay decoders hand
 * the absolute kind to DecodeStartDateTime. Parts that make no sense are replaced rather than
 * refused, and DecodeMidTiming leaves its results in the session.
 */
#include "core/sequence_timing.h"

#include "core/bcd.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/per_model_tables.h"
#include "core/text_pad.h"
#include "core/utc.h"

namespace velmora {

namespace {

constexpr uint32_t kErrorBoxFlags = MB_SETFOREGROUND | MB_ICONERROR;

struct DateTimeFields {
  int year, month, day, hour, minute, second;
};

// Replaces the date, hour and minute parts out of range; true when anything was replaced. The
// seconds are not replaced: a time with impossible seconds is told as an invalid time.
bool replaceOutOfRange(DateTimeFields& f) {
  bool replaced = false;
  const int currentYear = DecodeDate(Now()).year;
  auto fix = [&replaced](int& v, bool bad, int by) {
    if (bad) {
      v = by;
      replaced = true;
    }
  };
  // The year has only an upper bound, one year ahead of the PC clock. The day is tested against 31
  // whatever the month, so 31 April passes here and is caught by the callers' IsValidDate.
  fix(f.year, f.year > currentYear + 1, currentYear);
  fix(f.month, f.month < 1 || f.month > 12, 1);
  fix(f.day, f.day < 1 || f.day > 31, 1);
  fix(f.hour, f.hour > 23, 0);
  fix(f.minute, f.minute > 59, 0);
  return replaced;
}

// The caller's `shown` flag allows one box per decoding: the first fault is told and later ones
// stay silent.
void warnUser(bool& shown, const char* text) {
  if (shown) return;
  ShowMessageBox("", text, kErrorBoxFlags, true);
  shown = true;
}

struct Firmware {
  bool mso, rst;
};
Firmware firmware(const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  return {l.RecVersion() >= gMsoMinVersion[l.TypeNr()], l.RecVersion() >= gRstMinVersion[l.TypeNr()]};
}

// Seconds to move a start so that it falls on a full minute.
long double fullMinuteShift(unsigned v) {
  // v is the sum of two second values. With 40 s at initiation and 35 s of delay it is 75 and the
  // start moves back 15 s; with 45 it moves on 15 s; 0 and 60 are full minutes already.
  if (v > 60) return -static_cast<long double>(v - 60);
  if (v > 0 && v < 60) return 60 - v;
  return 0;
}

}  // namespace

TDateTime DecodeStartDateTime(const RegisterImage& image, bool warn, const RecorderSession& session) {
  DateTimeFields f{};
  // This model keeps its start as BCD in registers 61..65, the others as plain bytes in 24..28.
  // Neither form has seconds.
  if (CurrentLogger(session).TypeNr() == PTHessalNr) {
    image.at(65);
    f = {BcdToByte(image[61]) + 2000, BcdToByte(image[62]), BcdToByte(image[63]),
         BcdToByte(image[64]),        BcdToByte(image[65]), 0};
  } else {
    image.at(28);
    f = {image[24] + 2000, image[25], image[26], image[27], image[28], 0};
  }
  bool replaced = replaceOutOfRange(f);
  TDateTime date = EncodeDate(2000, 1, 1);
  if (IsValidDate(f.year, f.month, f.day))
    date = EncodeDate(f.year, f.month, f.day);
  else
    replaced = true;
  if (replaced && warn) ShowMessageBox("", "Error in recorder start date", kErrorBoxFlags, true);
  return date + EncodeTime(f.hour, f.minute, 0, 0);
}

TDateTime DecodeInitiationAndStartTime(const RegisterImage& image, bool warn, TDateTime& start,
                                       const RecorderSession& session) {
  image.at(65);
  DateTimeFields f{image[20] + 2000, image[19], image[18], image[23], image[22], image[21]};
  bool shown = false;
  if (replaceOutOfRange(f) && warn) warnUser(shown, "Error in recorder Initiation time");
  TDateTime date = EncodeDate(2000, 1, 1);
  if (IsValidDate(f.year, f.month, f.day))
    date = EncodeDate(f.year, f.month, f.day);
  else if (warn)
    warnUser(shown, "Error in recorder start date");
  TDateTime time = 0;
  // Impossible seconds leave the time at midnight, so the hour and minute are dropped with them.
  if (f.second <= 59)
    time = EncodeTime(f.hour, f.minute, f.second, 0);
  else if (warn)
    warnUser(shown,
             "Error in recorder start time\rBattery life will be incorrectly calculated\rThe number in the RID will "
             "stay as is");
  const TDateTime initiation = date + time;

  const Firmware fw = firmware(session);
  if (fw.rst) {
    start = DecodeStartDateTime(image, warn, session);
    return initiation;
  }
  unsigned h, m;
  const unsigned word = image.wordAt(62);
  // Before the mso version the word holds hours, capped at 60000, with the minutes in register 64.
  // From that version on it counts minutes: 1500 gives h = 25 and m = 0, added below as one day
  // and 01:00.
  if (!fw.mso) {
    h = word > 60000 ? 60000 : word;
    m = image[64];
  } else {
    h = word / 60;
    m = word % 60;
  }
  const unsigned sd = image[65];
  TDateTime delayTime = 0;
  if (m <= 59 && sd <= 59)
    delayTime = EncodeTime(static_cast<int>(h % 24), static_cast<int>(m), static_cast<int>(sd), 0);
  else if (warn)
    warnUser(shown, "Error in recorder delay time");
  start = initiation + static_cast<double>(h / 24) + delayTime;
  start += static_cast<double>(fullMinuteShift(image[21] + sd) / kSecondsPerDay);
  // The stored minute count is one more than the delay; DecodeMidTiming takes the same minute off
  // before it splits the word.
  if (fw.mso) start -= 60.0 / kSecondsPerDay;
  return initiation;
}

void DecodeMidTiming(bool warn, RecorderSession& session) {
  const RegisterImage& image = session.gMidImage;
  image.at(80);
  const Firmware fw = firmware(session);
  DateTimeFields f{image[20] + 2000, image[19], image[18], image[23], image[22], 0};
  if (!fw.mso) f.second = image[21] <= 59 ? image[21] : 0;
  if (f.day < 1 || f.day > 31) f.day = 1;
  if (f.hour > 23) f.hour = 0;
  if (f.minute > 59) f.minute = 0;
  if (f.month < 1 || f.month > 12) f.month = 1;

  if (!fw.rst) {
    long double h, m, sd;
    const unsigned word = image.wordAt(62);
    if (!fw.mso) {
      h = word > 60000 ? 60000 : word;
      m = image[64];
      sd = image[65];
    } else {
      // The extra minute comes off first, and 0 stays 0 so that the unsigned value cannot wrap. A
      // word of 1501 gives w = 1500, m = 0 and h = 1 + 24 = 25, a delay of 90000 s before the
      // shift.
      const unsigned w = word > 0 ? word - 1 : 0;
      m = w % 60;
      h = (w % 1440) / 60 + 24 * (w / 1440);
      sd = 0;
    }
    session.gStartDelay = h * 3600 + m * 60 + sd;
    session.gStartDelay += fullMinuteShift(static_cast<unsigned>(sd) + image[21]);
  } else {
    // The absolute start replaces the initiation parts, so the delay must be 0 or it would be
    // counted twice.
    const TDateTime start = DecodeStartDateTime(image, warn, session);
    DateParts d;
    TimeParts t;
    DecodeDateTime(start, d, t);
    f = {d.year, d.month, d.day, t.hour, t.minute, 0};
    session.gStartDelay = 0;
  }
  session.gStartDateTimeParts = {static_cast<uint16_t>(f.year - 2000), static_cast<uint16_t>(f.month),
                                 static_cast<uint16_t>(f.day),         static_cast<uint16_t>(f.hour),
                                 static_cast<uint16_t>(f.minute),      static_cast<uint16_t>(f.second)};

  // Gives seconds. A word of 90 means 90 minutes, 5400 s, from the mso version on, but 90 hours
  // before it, when the minutes have their own register.
  auto interval = [&](size_t reg) {
    const unsigned word = image.wordAt(reg);
    const unsigned hours = fw.mso ? word / 60 : word;
    const unsigned minutes = fw.mso ? word % 60 : image[reg + 2];
    return hours * 3600.0L + minutes * 60.0L + image[reg + 3];
  };
  session.gAltInterval1 = interval(67);
  session.gAltInterval2 = interval(75);
  session.gAltInterval1Count = image.wordAt(71);
  session.gAltInterval2Count = image.wordAt(79);
}

}  // namespace velmora
