/*
 * Keeps the date and time of each measurement by adding one interval after another to a start
 * moment. An interval table is built first, from the recorder's image or from a definition, and
 * the clock then walks through it. Each call picks a step, applies the corrections, updates the
 * totals, moves the calendar fields and refreshes the texts and serials, in that order. The
 * counters advance per call rather than being computed from the number, so measurements must be
 * visited one by one from 1. Calendar fields change only by whole seconds, while the running total
 * keeps fractions.
 */
#include "conversion/measurement_clock.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/rounding.h"

namespace velmora {
namespace {

constexpr int64_t kDaySeconds = 86400;
constexpr int64_t kDaysPerCentury = 36525;  // 2000..2099: every fourth year is a leap year

// The plain test by four holds for 0..99 because 2000, divisible by 400, is itself a leap year.
bool LeapYear(int twoDigitYear) { return twoDigitYear % 4 == 0; }

// The month indexes the table unchecked and must be 1..12.
int MonthLength(int year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kLengths[month - 1];
}

// The second term counts the leap years already passed, year 0 included: year 1 gives 365 + 1 =
// 366, year 4 gives 1460 + 1 = 1461, year 5 gives 1825 + 2 = 1827.
int64_t DaysBeforeYear(int year) { return 365LL * year + (year + 3) / 4; }

// Registers count from 1, so the low byte of the word sits at index reg - 1 and the high byte at
// index reg.
int64_t ClockWordAt(std::span<const uint8_t> image, int reg) {
  return image[static_cast<size_t>(reg - 1)] + 256 * image[static_cast<size_t>(reg)];
}

}  // namespace

IntervalTable IntervalTableFromImage(std::span<const uint8_t> mid, int recVersion, int layoutMinVersion,
                                     int msoMinVersion) {
  // The highest register read below is 114 + 14 = 128, so this one check covers every access of
  // the function.
  if (mid.size() < 128) throw std::out_of_range("measurement image too short for its intervals");
  IntervalTable t;
  const auto at = [&](int reg) { return static_cast<int>(mid[static_cast<size_t>(reg - 1)]); };
  for (int i = 0; i < 7; ++i) {
    const int r = 66 + 7 * i;
    t.gIntervalCounts[static_cast<size_t>(i)] = static_cast<int>(ClockWordAt(mid, r + 5));
    int seconds;
    // Three layouts share the same seven-byte records. Below both versions, hours, minutes and
    // seconds each have a byte of their own. The layout version is decisive: from it upwards the
    // last branch applies, whatever the MSO version is.
    if (recVersion < layoutMinVersion && recVersion < msoMinVersion) {
      seconds = at(r + 1) * 3600 + at(r + 3) * 60 + at(r + 4);
    } else if (recVersion < layoutMinVersion) {
      seconds = static_cast<int>(ClockWordAt(mid, r + 1)) * 60 + at(r + 4);  // minutes, then seconds
    } else {
      const int v = static_cast<int>(ClockWordAt(mid, r + 1));
      // Bit 1 of the record's first byte selects minutes as the unit: a word of 90 means 5400
      // seconds with the bit set and 90 seconds without it.
      seconds = (at(r) & 0x02) != 0 ? v * 60 : v;
    }
    t.gIntervalSeconds[static_cast<size_t>(i)] = seconds;
  }
  // Steps are stored as read, even 0 or above 7; the clock sorts those out when it selects a slot.
  for (int step = 1; step <= 14; ++step)
    t.gIntervalSequence[static_cast<size_t>(step - 1)] = static_cast<uint8_t>(at(114 + step));
  return t;
}

namespace {
// Entries 2 and 3 exclude each other: choice 1 sets entry 2, any other choice sets entry 3.
// Callers skip choice 0, which leaves the whole record zero.
void SetPrimary(TIntervalSlotSettings& slot, uint8_t choice, uint16_t g) {
  slot[0] = 1;
  slot[2] = choice == 1 ? 1 : 0;
  slot[3] = slot[2] == 0 ? 1 : 0;
  slot[4] = static_cast<uint8_t>(g);
}
}  // namespace

IntervalTable IntervalTableFromDefinition(const TMeasITs& its, const TIntSeq& seq, bool supportsPrimarySecondary,
                                          const std::array<uint8_t, 7>& primaryChoice) {
  IntervalTable t;
  for (size_t i = 0; i < 7; ++i) {
    // The three fields become one number of seconds: 1 h 30 min 15 s gives 3600 + 1800 + 15 =
    // 5415.
    t.gIntervalSeconds[i] = its[i].H * 3600 + its[i].M * 60 + its[i].S;
    t.gIntervalCounts[i] = its[i].N;
    if (supportsPrimarySecondary && primaryChoice[i] != 0) SetPrimary(t.gIntervalSlots[i], primaryChoice[i], its[i].G);
  }
  t.gIntervalSequence = seq.steps;
  return t;
}

IntervalTable IntervalTableFromSingle(const TMeasIT& single, uint8_t siPrimary) {
  IntervalTable t;
  for (size_t i = 0; i < 7; ++i) {
    t.gIntervalSeconds[i] = single.H * 3600 + single.M * 60 + single.S;
    t.gIntervalCounts[i] = single.N;
    if (siPrimary != 0) SetPrimary(t.gIntervalSlots[i], siPrimary, single.G);
  }
  // Every step names slot 1, so when its count runs out the clock enters the same slot again and
  // still reports a slot change.
  t.gIntervalSequence.fill(1);
  return t;
}

IntervalTable ReadIntervalTable(bool isReconvert, bool convNewData, std::span<const uint8_t> mid, int recVersion,
                                int layoutMinVersion, int msoMinVersion, const IntervalDefinition& d) {
  // The definition is used only when isReconvert is true and convNewData is false. Every other
  // combination reads the image, which must then hold at least 128 bytes.
  if (!isReconvert || convNewData) return IntervalTableFromImage(mid, recVersion, layoutMinVersion, msoMinVersion);
  if (d.NmsMultiInterval)
    return IntervalTableFromDefinition(d.NmsMeasITs, d.NmsIntSeq, d.supportsPrimarySecondary, d.primaryChoice);
  return IntervalTableFromSingle(d.single, d.NmsSiPrimary);
}

ClockTextFormat ClockTextFormat::FromChoices(uint8_t dateFormat, uint8_t dateSepChoice, uint8_t timeSepChoice,
                                             uint8_t fieldSepChoice, uint8_t dateTimeTogether) {
  ClockTextFormat f;
  f.monthFirst = dateFormat == 1;
  f.dateSeparator = dateSepChoice == 1 ? '/' : dateSepChoice == 2 ? '-' : '.';
  // A dot between the time fields is granted only if the date does not use one. Choice 1 with a
  // date written with '-' gives '.', but with a dotted date it falls back to ':'.
  f.timeSeparator = timeSepChoice == 1 && f.dateSeparator != '.' ? '.' : ':';
  f.fieldSeparator = fieldSepChoice == 1 ? ' ' : '\t';
  f.separateColumns = dateTimeTogether == 1;
  return f;
}

TMeasurementClock::TMeasurementClock(const ClockSettings& settings, const IntervalTable& table)
    : s_(settings), t_(table) {
  // Step 1 decides the starting slot. A value outside 1..7 becomes slot 1, because gCurrentSlot -
  // 1 indexes arrays of seven entries.
  const int first = t_.gIntervalSequence[0];
  gCurrentSlot = first == 0 || first > 7 ? 1 : first;
}

void TMeasurementClock::NextMeasurementTime(int n) {
  gSlotChanged = false;
  long double step;
  if (n == 1) {
    const TStartDateTimeParts& p = s_.start;
    // The order of the tests matters: the month is known to be 1..12 before MonthLength uses it as
    // an index.
    const bool valid = p.year >= 0 && p.year <= 99 && p.month >= 1 && p.month <= 12 && p.day >= 1 &&
                       p.day <= MonthLength(p.year, p.month) && p.hour >= 0 && p.hour < 24 && p.minute >= 0 &&
                       p.minute < 60 && p.second >= 0 && p.second < 60;
    if (!valid) throw ClockError("The start date and time of the measurement are not valid");
    year_ = p.year, month_ = p.month, day_ = p.day;
    hour_ = p.hour, minute_ = p.minute, second_ = p.second;
    // Set here because a start delay of 0 makes AddSeconds return at once, and the start moment
    // would then get no texts or serials.
    dayMoved_ = secondMoved_ = true;
    inFirstInterval_ = true;
    firstPhases_ = 1;
    secondPhases_ = 0;
    step = s_.startDelay;
    // Rounds the delay up to a whole minute: 130 s is 10 past, so 50 is added and the step becomes
    // 180. The delay is aligned, not the time of day, so the seconds of the start time remain.
    const int64_t pastMinute = static_cast<int64_t>(std::floor(step)) % 60;
    if (s_.alignStartToMinute && pastMinute > 0) step += 60 - pastMinute;
    gClockTotal = step;
    linearCounter_ = 1;
    rangeStarted_ = false;
  } else {
    step = s_.altEncoder ? AlternatingStep(n) : SlotStep();
    // The armed correction is used once. A step of whole minutes leaves it armed, and it waits for
    // the next step that is not a multiple of 60.
    if (s_.oneSecondCorrectionModel && std::fmod(step, 60.0L) != 0 && s_.gTimeCorrectOn && correctionArmed_) {
      step += OneSecondCorrection();
      correctionArmed_ = false;
    }
    gClockTotal += step;
  }
  // May change both the step and gClockTotal, so it has to run before the step is published, the
  // durations are taken and the calendar is moved.
  ApplyLinearCorrection(step);
  gClockStep = step;
  UpdateDurations(n);
  // A run of equal steps truncates its step once: the conversion to whole seconds is among
  // the dearest steps of the clock.
  if (step != truncatedStep_) {
    truncatedStep_ = step;
    stepSeconds_ = Trunc(step);
  }
  AddSeconds(stepSeconds_);
  BuildTexts();
}

// The boundary is the last measurement of the current phase. With counts 3 and 2 it is first 4, so
// measurements 2 to 4 use interval 1; then 3 + 2 + 1 = 6, so 5 and 6 use interval 2; then 9. The
// boundary measurement still gets the old interval. The test is for equality, so a skipped number
// would miss the change.
long double TMeasurementClock::AlternatingStep(int n) {
  const int boundary = s_.altInterval1Count * firstPhases_ + s_.altInterval2Count * secondPhases_ + 1;
  if (inFirstInterval_) {
    if (n == boundary) {
      inFirstInterval_ = false;
      ++secondPhases_;
    }
    return s_.altInterval1;
  }
  if (n == boundary) {
    inFirstInterval_ = true;
    ++firstPhases_;
  }
  return s_.altInterval2;
}

long double TMeasurementClock::SlotStep() {
  const size_t slot = static_cast<size_t>(gCurrentSlot - 1);
  // Read before any slot change, so the step that completes a slot's count still has that slot's
  // length. With a count of 3, the third call returns the old interval and prepares the next slot.
  const long double step = t_.gIntervalSeconds[slot];
  if (++gSlotMeasCount != t_.gIntervalCounts[slot]) return step;
  gSlotMeasCount = 0;
  // Steps run 1..14 and wrap, so 14 is followed by 1.
  const auto next = [this] { gSequenceStep = gSequenceStep % 14 + 1; };
  const auto slotOfStep = [this] {
    return static_cast<int>(t_.gIntervalSequence[static_cast<size_t>(gSequenceStep - 1)]);
  };
  next();
  int newSlot = slotOfStep();
  // Null steps are passed over until a used one is found or the sequence is back at step 1, which
  // also ends the loop when all steps are 0. For 1, 2, 0, ..., 0 the end of slot 2 leads straight
  // to step 1. Without this support a 0 selects slot 1 on the spot.
  if (newSlot == 0 && s_.supportsNullInterval) {
    while (newSlot == 0 && gSequenceStep != 1) {
      next();
      newSlot = slotOfStep();
    }
  }
  gCurrentSlot = newSlot == 0 || newSlot > 7 ? 1 : newSlot;
  if (s_.resetPrimSecOnSlotChange) gPrimSecCounter = 0;
  gSlotChanged = true;
  return step;
}

// The word selects a band and f, 0 or 1 from entry 5 of the current slot, shifts the result. With
// f = 0, word 80 gives +1, word 100 gives -1 and word 120 gives 0; with f = 1 they give 0, -2 and
// -1. Negative words lie in no band and give -f.
long double TMeasurementClock::OneSecondCorrection() const {
  const int w = s_.correctionWord;
  const int f = t_.gIntervalSlots[static_cast<size_t>(gCurrentSlot - 1)][5] != 0 ? 1 : 0;
  if (w >= 0 && w <= 69) return 0;
  if (w >= 70 && w <= 89) return 1 - f;
  const bool within =
      (w >= 90 && w <= 114) || (w >= 140 && w <= 179) || (w >= 250 && w <= 349) || (w >= 450 && w <= 649);
  return within ? -(f + 1) : -f;
}

void TMeasurementClock::ApplyLinearCorrection(long double& step) {
  // A step of 0 must leave here: its threshold would be 0 and every call would add a minute.
  if (!s_.gTimeLinearOn || s_.gTimeLinearStep == 0) return;
  const int64_t every = std::llabs(static_cast<long long>(s_.gTimeLinearStep));
  // The counter makes each threshold count once. With a linear step of -1000, a total of 1000
  // drops to 940 and the next threshold is 2000, so passing 1000 again takes nothing away. At most
  // one minute is applied per call.
  if (gClockTotal < static_cast<long double>(every) * linearCounter_) return;
  // A negative correction means the recorder's clock ran fast: take the minute away.
  const long double minute = s_.gTimeLinearStep > 0 ? 60.0L : -60.0L;
  step += minute;
  gClockTotal += minute;
  ++linearCounter_;
}

namespace {
// "00" to "99": the time text's fields without a division each.
struct TwoDigitTable {
  // Holds pairs without a terminator, for values 0..99 only.
  char text[100][2];
  constexpr TwoDigitTable() : text{} {
    for (int v = 0; v < 100; ++v) {
      text[v][0] = static_cast<char>('0' + v / 10);
      text[v][1] = static_cast<char>('0' + v % 10);
    }
  }
};
constexpr TwoDigitTable kTwoDigits{};

// Each field is the whole duration in its own unit, not a remainder: 90061 s gives 1501 minutes,
// 25 hours and 1 day.
TMeasDuration Split(int64_t seconds) {
  TMeasDuration d;
  d.seconds = seconds;
  d.minutes = seconds / 60;
  d.hours = d.minutes / 60;
  d.days = d.hours / 24;
  return d;
}
}  // namespace

TMeasDuration TMeasurementClock::MeasDuration2() const { return Split(Round(gClockTotal)); }

void TMeasurementClock::UpdateDurations(int n) {
  if (!s_.isReconversion) return;
  const bool inRange = s_.gReconAllMeas || (n >= s_.gConvertFromNr && n <= s_.gConvertToNr);
  if (!inRange) return;
  // The first measurement inside the range becomes its zero point, so its duration is 0.
  // Measurements outside the range leave the last duration and the published seconds as they are.
  if (!rangeStarted_) {
    rangeStarted_ = true;
    rangeStartTotal_ = gClockTotal;
  }
  gMeasDuration1 = Split(Round(gClockTotal - rangeStartTotal_));
  if (convertedSeconds_) *convertedSeconds_ = gMeasDuration1.seconds;
}

void TMeasurementClock::AddSeconds(int64_t seconds) {
  if (seconds == 0) return;
  secondMoved_ = true;
  // A step below a minute within the day carries from field to field, without a division.
  if (seconds > 0 && seconds < 60) {
    // Works on copies, so a carry past midnight leaves the fields untouched for the full
    // calculation below: 23:59:50 plus 20 s reaches hour 24 and falls through with 23:59:50 still
    // in place.
    int second = second_ + static_cast<int>(seconds), minute = minute_, hour = hour_;
    if (second >= 60) {
      second -= 60;
      if (++minute == 60) minute = 0, ++hour;
    }
    if (hour < 24) {
      hour_ = hour, minute_ = minute, second_ = second;
      return;
    }
  }
  // Within the same day the date stands: only the time of day moves.
  const int64_t ofDay = hour_ * 3600 + minute_ * 60 + second_ + seconds;
  if (seconds >= 0 && ofDay < kDaySeconds) {
    hour_ = static_cast<int>(ofDay / 3600);
    minute_ = static_cast<int>(ofDay / 60 % 60);
    second_ = static_cast<int>(ofDay % 60);
    return;
  }
  // Days since 1 January 2000, counted from 0. For 1 March 2004: 1461 + 31 + 29 + 1 - 1 = 1521.
  const int64_t day = DaysBeforeYear(year_) + [this] {
    int64_t d = 0;
    for (int m = 1; m < month_; ++m) d += MonthLength(year_, m);
    return d;
  }() + day_ - 1;
  const int64_t centurySeconds = kDaysPerCentury * kDaySeconds;
  int64_t total = day * kDaySeconds + hour_ * 3600 + minute_ * 60 + second_ + seconds;
  total %= centurySeconds;  // after 2099 comes 2000
  // The remainder of a negative number is negative in C++. A minute taken from 00:00:30 on 1
  // January 2000 therefore lands on 31 December 2099, 23:59:30.
  if (total < 0) total += centurySeconds;
  int64_t days = total / kDaySeconds;
  int64_t rest = total % kDaySeconds;
  hour_ = static_cast<int>(rest / 3600);
  minute_ = static_cast<int>(rest / 60 % 60);
  second_ = static_cast<int>(rest % 60);
  // A negative step within the day comes this way; the time is already stored and the date text
  // can be kept.
  if (days == day) return;  // same calendar day: the date stands
  dayMoved_ = true;
  // The search ends at 99 at the latest, since days is below 36525, the days before year 100. Day
  // 1521 finds year 4 with 60 days left; January and February take 31 and 29, leaving 0, so the
  // result is 1 March.
  year_ = 0;
  while (days >= DaysBeforeYear(year_ + 1)) ++year_;
  days -= DaysBeforeYear(year_);
  month_ = 1;
  while (days >= MonthLength(year_, month_)) days -= MonthLength(year_, month_++);
  day_ = static_cast<int>(days) + 1;
}

// Pads a single character only: 7 becomes "07", while longer numbers stay whole.
std::string TwoDigitText(int value) {
  std::string text = std::to_string(value);
  return text.size() == 1 ? "0" + text : text;
}

std::string ClockDateText(const ClockTextFormat& f, const ClockParts& at) {
  const int first = f.monthFirst ? at.month : at.day;
  const int second = f.monthFirst ? at.day : at.month;
  return TwoDigitText(first) + f.dateSeparator + TwoDigitText(second) + f.dateSeparator + TwoDigitText(at.year);
}

// The result has no terminating zero, and the fields must be within 0..99 to index the digit
// table.
std::array<char, 8> ClockTimeText(const ClockTextFormat& f, const ClockParts& at) {
  std::array<char, 8> text;
  const auto two = [](int v, char* to) { std::memcpy(to, kTwoDigits.text[v], 2); };
  two(at.hour, &text[0]);
  text[2] = f.timeSeparator;
  two(at.minute, &text[3]);
  text[5] = f.timeSeparator;
  two(at.second, &text[6]);
  return text;
}

void TMeasurementClock::BuildTexts() {
  // The date text and the date's serial are built once per day; a record only writes its time.
  if (dayMoved_) {
    // The date comes first because the serial of the second is added to dateSerial_. AddSeconds
    // marks the second as moved whenever it marks the day, so a new date always reaches the sum
    // below.
    dayMoved_ = false;
    if (textsOn_) gDateText = ClockDateText(s_.text, Parts());
    dateSerial_ = EncodeDate(2000 + year_, month_, day_);
  }
  // The time text and the serial of a second are made once, however many records share it
  // (bursts, steps below a second); the public texts are set from the kept ones, since a
  // decoder may have changed them in between.
  if (secondMoved_) {
    secondMoved_ = false;
    if (textsOn_) timeText_ = ClockTimeText(s_.text, Parts());
    secondSerial_ = dateSerial_ + EncodeTime(hour_, minute_, second_, 0);  // the years 2000..2099 lie after 1899
  }
  gMeasDateTime = secondSerial_;
  if (!textsOn_) {
    // The moved flags are already cleared although no text was made; this flag remembers that the
    // texts are stale.
    textsBehind_ = true;
    return;
  }
  if (gTimeText.size() != timeText_.size()) gTimeText.resize(timeText_.size());
  std::memcpy(gTimeText.data(), timeText_.data(), timeText_.size());
}

void TMeasurementClock::MakeTexts(bool on) {
  textsOn_ = on;
  if (!on || !textsBehind_) return;
  textsBehind_ = false;
  // Both flags are raised to force a rebuild from the current fields. gDateTimeText is not renewed
  // here; that takes a call of JoinDateTimeText.
  dayMoved_ = secondMoved_ = true;
  BuildTexts();
}

// Joins the two texts as they stand, so the clock must have been advanced first.
void TMeasurementClock::JoinDateTimeText() {
  gDateTimeText = gDateText;
  gDateTimeText += s_.text.separateColumns ? s_.text.fieldSeparator : ' ';
  gDateTimeText += gTimeText;
}

void TMeasurementClock::NextMeasurement(int& measNr, bool count, bool text) {
  // The number is raised before the clock moves, so a caller starting from 0 passes n = 1 first,
  // which starts the clock.
  ++measNr;
  NextMeasurementTime(measNr);
  if (count) ++gCountedMeas;
  if (text) JoinDateTimeText();
}

TDateTime DateTimeFromTexts(std::string_view dateText, std::string_view timeText, bool monthFirst) {
  const auto trim = [](std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  // Reads a fixed position and accepts digits only. The separators between the fields are not
  // looked at, so any single character serves.
  const auto number = [](std::string_view t, size_t from, size_t count) {
    if (t.size() < from + count) throw ClockError("Date or time text too short");
    int v = 0;
    for (char c : t.substr(from, count)) {
      if (c < '0' || c > '9') throw ClockError("Date or time text is not a number");
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const std::string_view date = trim(dateText), time = trim(timeText);
  const int month = monthFirst ? number(date, 0, 2) : number(date, 3, 2);
  const int day = monthFirst ? number(date, 3, 2) : number(date, 0, 2);
  int year;
  if (date.size() >= 10) {
    year = number(date, 6, 4);
  } else {
    const int y = number(date, 6, 2);
    // Two-digit years split at 91: 92 becomes 1992 and 91 becomes 2091.
    year = y > 91 ? 1900 + y : 2000 + y;
  }
  return EncodeDate(year, month, day) + EncodeTime(number(time, 0, 2), number(time, 3, 2), number(time, 6, 2), 0);
}

}  // namespace velmora
