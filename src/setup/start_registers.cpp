/*
 * Encodes the moment of the start into registers 18 to 28 and 61 to 65 of a settings image. Both
 * encoders compare the start with the clock, take off the programming delay and split the rest
 * into units; they write only when nothing can refuse the start any more, so a refused encoding
 * leaves the image as it was. CheckAbsoluteStartTime adds the user's messages and, for some
 * recorders, a wait around the absolute encoder. MemberStartTime writes only the absolute part,
 * for a shifted group member.
 */
#include "setup/start_registers.h"

#include "core/setup_model_rows.h"
#include "core/bcd.h"
#include "core/current_logger.h"
#include "core/per_model_tables.h"
#include "core/rounding.h"
#include "setup/image_writes.h"
#include "setup/measurement_definition.h"
#include "setup/start_time_rules.h"

namespace velmora {

namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr double kMaximumDelayDays = 45.0;
constexpr int64_t kMsPerHour = 3600000;

const StartTimeRefusal kBeyondMaximum{"Invalid Start Date", "The maximum start delay for this recorder is 45 days"};

// A delay taken apart into whole hours (days included), minutes, seconds
// and milliseconds; the parts of a negative delay are never used.
struct DelayParts {
  int64_t totalMs = 0;
  int64_t hours = 0;
  int minutes = 0, seconds = 0, milliseconds = 0;
};

// Rounding to whole milliseconds first lets the rest be exact integer division. A delay of 1 day 2
// h 3 min 4.005 s is 93784005 ms and gives 26 hours, 3 minutes, 4 seconds and 5 milliseconds. For
// a negative delay only totalMs is set, which is what the callers test.
DelayParts SplitDelay(TDateTime delay) {
  DelayParts p;
  p.totalMs = Round(delay * kMsPerDay);
  if (p.totalMs < 0) return p;
  p.hours = p.totalMs / kMsPerHour;
  const int64_t rest = p.totalMs % kMsPerHour;
  p.minutes = int(rest / 60000);
  p.seconds = int(rest / 1000 % 60);
  p.milliseconds = int(rest % 1000);
  return p;
}

// Both the refusal beyond 45 days and the wait on the seconds register depend on this test.
bool LimitedTo45Days(const TCurrentLogger& logger) { return logger.IsMsoType() && !logger.IsRstType(); }

// RST firmware that keeps only whether the start falls in the next year.
bool YearFlagFirmware(const TCurrentLogger& logger) { return KeepsYearFlagOnly(logger.TypeNr(), logger.RecVersion()); }

void PutProgrammingMoment(RegisterImage& image, TDateTime moment, bool withSeconds) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(moment, d, t);
  PutByte(image, 18, d.day);
  PutByte(image, 19, d.month);
  PutByte(image, 20, d.year >= 2000 ? d.year - 2000 : d.year);
  PutByte(image, 21, withSeconds ? t.second : 0);
  PutByte(image, 22, t.minute);
  PutByte(image, 23, t.hour);
}

// Registers 62..65 in BCD and 24..28 in binary: month, day, hour and minute
// of the start, and its year.
void PutAbsoluteStart(RegisterImage& image, TDateTime start) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(start, d, t);
  PutByte(image, 62, ByteToBcd(uint16_t(d.month)));
  PutByte(image, 63, ByteToBcd(uint16_t(d.day)));
  PutByte(image, 64, ByteToBcd(uint16_t(t.hour)));
  PutByte(image, 65, ByteToBcd(uint16_t(t.minute)));
  PutByte(image, 24, d.year > 2000 ? d.year - 2000 : 0);
  PutByte(image, 25, d.month);
  PutByte(image, 26, d.day);
  PutByte(image, 27, t.hour);
  PutByte(image, 28, t.minute);
}

StartTimeRefusal NegativeDelayRefusal(int extraSeconds) {
  return {"Synchronizing error", "Start time is invalid!\rThe start lies within the programming delay of " +
                                     std::to_string(extraSeconds) +
                                     " s.\rPlease set the start time again, to at least 3min future time"};
}

}  // namespace

bool UsesRelativeStart(const TCurrentLogger& logger, const RecorderSession& session) {
  return !session.gTypeFwFlags.at(logger.TypeNr());
}

RelativeStartResult EncodeRelativeStartTime(RegisterImage& image, const TCurrentLogger& logger,
                                            const StartTimeInputs& in) {
  RelativeStartResult result;
  const StartTimeRefusal tooSoon{
      "Synchronizing error", "Start time is invalid!\rPlease set the start time again, to at least 3min future time"};
  if (LimitedTo45Days(logger) && in.start >= in.now + kMaximumDelayDays) {
    result.refusal = kBeyondMaximum;
    return result;
  }
  if (in.start < in.now + 2 * kMinute) {
    result.refusal = tooSoon;
    return result;
  }
  const TDateTime extra = in.extraSeconds / kSecondsPerDay;
  const DelayParts d = SplitDelay(in.start - (in.now + extra));
  if (d.totalMs < 0) {
    result.refusal = NegativeDelayRefusal(in.extraSeconds);
    return result;
  }
  // Minutes set 2 and hours set 4, so 26 h 3 min gives 6 and 26 h 0 min gives 4. Zero means that
  // less than a minute is left, which this form cannot express because it carries no seconds.
  const int code = (d.minutes > 0 ? 2 : 0) | (d.hours > 0 ? 4 : 0);
  if (code == 0) {
    result.refusal = tooSoon;
    return result;
  }
  PutByte(image, 61, code);
  PutWord(image, 62, d.hours);
  PutByte(image, 64, d.minutes);
  PutByte(image, 65, 0);
  // The registers hold whole minutes, so the PC waits out the odd seconds before it writes. With a
  // start at 12:10:00, a clock of 12:00:20 and 5 extra seconds, the delay is 9 min 35 s: register
  // 64 gets 9 and the target is 12:00:55. Counting then begins at 12:01:00 and ends at 12:10:00.
  const TDateTime fraction = (d.seconds * 1000 + d.milliseconds) / kMsPerDay;
  result.syncTarget = in.now + fraction;
  PutProgrammingMoment(image, in.now + extra + fraction, false);
  result.accepted = true;
  return result;
}

uint8_t EncodeAbsoluteStartTime(RegisterImage& image, const TCurrentLogger& logger, const StartTimeInputs& in) {
  if (LimitedTo45Days(logger) && in.start >= in.now + kMaximumDelayDays) return 2;
  if (IsInvalidStartTime(in.start, 2, in.now)) return 1;
  const TDateTime extra = in.extraSeconds / kSecondsPerDay;
  const DelayParts d = SplitDelay(in.start - (in.now + extra));
  if (d.totalMs < 0) return 1;
  const bool mso = logger.IsMsoType();
  // MSO recorders get the larger unit in use, 1 for seconds alone and 2 for minutes or hours; the
  // others add 1, 2 and 4 for each unit present. A delay of 1 h 0 min 30 s gives 2 on MSO and 5
  // elsewhere.
  int code = d.seconds > 0 ? 1 : 0;
  if (mso) {
    if (d.minutes > 0 || d.hours > 0) code = 2;
  } else {
    if (d.minutes > 0) code |= 2;
    if (d.hours > 0) code |= 4;
  }
  if (code == 0) return 1;
  PutByte(image, 61, code);
  if (mso) {
    // Hours and minutes share one word that holds one more than the count, so 1 h 30 min gives 91.
    // Under the 45-day limit the value stays near 64800 at most, which fits 16 bits.
    PutWord(image, 62, d.hours * 60 + d.minutes + 1);
    PutByte(image, 64, 0);
  } else {
    PutWord(image, 62, d.hours);
    PutByte(image, 64, d.minutes);
  }
  PutByte(image, 65, d.seconds);
  // The registers end at whole seconds, so the milliseconds left over move into the programming
  // moment.
  const TDateTime moment = in.now + extra + d.milliseconds / kMsPerDay;
  PutProgrammingMoment(image, moment, true);
  // This has to come after the delay registers: for RST firmware the year code and the absolute
  // start replace what was just put into registers 61 to 65.
  if (logger.IsRstType()) {
    const int startYear = DecodeDate(in.start).year;
    uint8_t yearCode = ByteToBcd(uint16_t(startYear - 2000));
    // Firmware that keeps only the flag gets 2 for a start in the year of the programming moment
    // and 3 for a later year. Other firmware gets the last two digits in BCD, 0x25 for 2025.
    if (YearFlagFirmware(logger)) yearCode = ByteToBcd(startYear > DecodeDate(moment).year ? 3 : 2);
    PutByte(image, 61, yearCode);
    PutAbsoluteStart(image, in.start);
  }
  return 0;
}

// Encodes at most three times. A wait in the first call leads to a second with retry off, and a
// wait there to a third with wait off, which ends the recursion. Each call reads the clock again,
// so the delay always belongs to the newest moment.
uint8_t CheckAbsoluteStartTime(RegisterImage& image, TMeasurementDefinition& def, const TCurrentLogger& logger,
                               int extraSeconds, const StartTimeServices& services, bool retry, bool wait) {
  const uint8_t result = EncodeAbsoluteStartTime(image, logger, {def.StartDateTime(), services.now(), extraSeconds});
  if (result != 0) {
    if (result == 1)
      services.showBox("Start time error", "Start time is invalid!\rPlease set the start time again, to at least " +
                                               std::to_string(MinimumStartDelay(logger.TypeNr())) + "min future time");
    else
      services.showBox(kBeyondMaximum.caption, kBeyondMaximum.text);
    def.NmsMultiMode = false;
    services.fail(kStartTimeFailureCode);
    return kStartTimeRefused;
  }
  if (wait && LimitedTo45Days(logger)) {
    // The recorder counts the seconds register down before the minutes;
    // keep it away from the minute boundary.
    const int s = image.at(65);
    int waitSeconds = 0;
    if (s < 10) waitSeconds = 10 - s;
    if (s > 50) waitSeconds = 70 - s;
    if (waitSeconds > 0) {
      services.delay(waitSeconds * 1000);
      // The Cancel ends the wait early; the start must not go on as if it had waited.
      if (services.cancelled && services.cancelled()) return kStartTimeWaitCancelled;
      if (retry) return CheckAbsoluteStartTime(image, def, logger, extraSeconds, services, false);
      // A second wait would leave registers computed before it: encode once
      // more for the moment the settings are written.
      return CheckAbsoluteStartTime(image, def, logger, extraSeconds, services, false, false);
    }
  }
  return kStartTimeWritten;
}

TDateTime MemberStartTime(RegisterImage& image, const TCurrentLogger& logger, uint16_t shiftMinutes,
                          TDateTime groupStart) {
  // The date is taken after the shift because the shift can cross midnight or the end of the year:
  // 90 minutes from 31 December 23:00 gives 1 January 00:30.
  const TDateTime t = groupStart + shiftMinutes * kMinute;
  const int year = DecodeDate(t).year;
  uint8_t yearCode = ByteToBcd(uint16_t(year % 100));
  if (logger.IsRstType() && YearFlagFirmware(logger)) yearCode = ByteToBcd(2);
  PutByte(image, 61, yearCode);
  PutAbsoluteStart(image, t);
  return t;
}

}  // namespace velmora
