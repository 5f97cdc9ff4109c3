/*
 * Drives the clock that gives measurements their date, time and texts, and the code that builds
 * its interval table. A table comes from a single interval, a multi-slot definition or the
 * recorder's memory image; together with ClockSettings it makes a TMeasurementClock. The first
 * NextMeasurement call yields the start time, and later calls move on by a step from the table or
 * from the alternating intervals, with a linear correction if one is set. Tests that look at a
 * step therefore make one call beforehand. The measurement number belongs to the caller, who
 * starts it at 0 and passes it by reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "conversion/measurement_clock.h"

using namespace velmora;

namespace {

// Every slot `seconds` long and never ending (count 0), sequence all slot 1.
IntervalTable Steady(int seconds) {
  // Splits the seconds into the fields of a slot: 25997 becomes 7 h, 13 min, 17 s. Hours are not
  // cut at 24, so 30 days become 720 h and still fit 16 bits.
  TMeasIT it;
  it.S = static_cast<uint16_t>(seconds % 60);
  it.M = static_cast<uint16_t>(seconds / 60 % 60);
  it.H = static_cast<uint16_t>(seconds / 3600);
  return IntervalTableFromSingle(it, 0);
}

// The year counts from 2000, so 26 is 2026 and 99 is 2099.
ClockSettings StartAt(int y, int mo, int d, int h, int mi, int s) {
  ClockSettings c;
  c.start = {y, mo, d, h, mi, s};
  c.text = ClockTextFormat::FromChoices(0, 2, 0, 0, 0);  // dd-mm-yy hh:mm:ss
  return c;
}

// The clock steps (seconds) of measurements 2..count+1.
std::vector<long double> Steps(TMeasurementClock& clock, int count) {
  // The first call stands at the start time and is not recorded; after a later call gClockStep
  // holds the step that led to that measurement.
  std::vector<long double> steps;
  int n = 0;
  clock.NextMeasurement(n, true, true);
  for (int i = 0; i < count; ++i) {
    clock.NextMeasurement(n, true, true);
    steps.push_back(clock.gClockStep);
  }
  return steps;
}

}  // namespace

TEST(MeasurementClock, CalendarAgreesWithTheCalendarOver2000To2099) {
  // 25997 s has no factor in common with the 86400 s of a day, so the times of day keep shifting;
  // over the century the measurements reach each second of the day at least once. The step is also
  // shorter than a day, so no date is skipped.
  constexpr int64_t kStep = 7 * 3600 + 13 * 60 + 17;
  TMeasurementClock clock(StartAt(0, 1, 1, 0, 0, 0), Steady(kStep));
  const int64_t startDay = EncodeDateDays(2000, 1, 1);
  int n = 0;
  // 36525 days are 100 years of 365 days plus 25 leap days, 2000 included. The total starts at 0
  // because the first call does not step.
  for (int64_t total = 0; total < 36525LL * 86400; total += kStep) {
    clock.NextMeasurement(n, false, true);
    const DateParts d = DecodeDate(static_cast<TDateTime>(startDay + total / 86400));
    const int64_t rest = total % 86400;
    const TDateTime expected = EncodeDateTime(
        d, {static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60), 0});
    ASSERT_DOUBLE_EQ(clock.gMeasDateTime, expected) << "measurement " << n;
    ASSERT_EQ(clock.year(), d.year - 2000);
  }
}

// Each case takes one step from its start. The 30-day case crosses the whole of February: 31
// January plus 28 days is 28 February, and the remaining 2 lead to 2 March, so a carry of just one
// month end per step has to cope with a day count far beyond the month.
TEST(MeasurementClock, MonthAndYearEnds) {
  struct Case {
    TStartDateTimeParts start;
    int step;
    const char* date;
    const char* time;
  } cases[] = {
      {{99, 12, 31, 23, 59, 30}, 45, "01-01-00", "00:00:15"},  // after 2099 comes 2000
      {{8, 2, 28, 12, 0, 0}, 86400, "29-02-08", "12:00:00"},
      {{9, 2, 28, 12, 0, 0}, 86400, "01-03-09", "12:00:00"},
      {{26, 4, 30, 23, 0, 0}, 3600, "01-05-26", "00:00:00"},
      {{26, 1, 31, 0, 0, 0}, 30 * 86400, "02-03-26", "00:00:00"},
      // Steps below a minute carry from second to minute to hour, and into the next day.
      {{26, 3, 1, 10, 59, 59}, 1, "01-03-26", "11:00:00"},
      {{26, 3, 1, 23, 59, 0}, 59, "01-03-26", "23:59:59"},
      {{26, 2, 28, 23, 59, 59}, 1, "01-03-26", "00:00:00"},
      {{24, 2, 28, 23, 59, 59}, 1, "29-02-24", "00:00:00"},
      {{26, 3, 1, 12, 30, 15}, 0, "01-03-26", "12:30:15"},
  };
  for (const Case& c : cases) {
    ClockSettings s = StartAt(0, 1, 1, 0, 0, 0);
    s.start = c.start;
    TMeasurementClock clock(s, Steady(c.step));
    int n = 0;
    clock.NextMeasurement(n, true, true);
    clock.NextMeasurement(n, true, true);
    EXPECT_EQ(clock.gDateText, c.date);
    EXPECT_EQ(clock.gTimeText, c.time);
  }
}

// The delay of 90 s leads from 10:00:00 to 10:01:30; with alignment the first measurement moves on
// to the full minute, 10:02:00.
TEST(MeasurementClock, StartDelayAlignsToTheMinuteOnNewerFirmware) {
  for (bool align : {true, false}) {
    ClockSettings s = StartAt(26, 3, 1, 10, 0, 0);
    s.startDelay = 90;
    s.alignStartToMinute = align;
    TMeasurementClock clock(s, Steady(60));
    int n = 0;
    clock.NextMeasurement(n, true, true);
    EXPECT_EQ(clock.gTimeText, align ? "10:02:00" : "10:01:30");
  }
}

TEST(MeasurementClock, SlotsFollowTheFourteenStepSequence) {
  TMeasITs its{};
  its[0].S = 10;
  its[0].N = 3;
  its[1].S = 40;
  its[1].M = 1;  // 100 s
  its[1].N = 2;
  // Sequence entries are slot numbers counted from 1, while the arrays count from 0: entry 2 means
  // its[1]. An entry of 0 is a null interval.
  const TIntSeq seq{{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  const IntervalTable table = IntervalTableFromDefinition(its, seq, false, {});

  ClockSettings s = StartAt(26, 1, 1, 0, 0, 0);
  s.supportsNullInterval = true;
  TMeasurementClock withNull(s, table);
  // With null intervals supported, the twelve zero steps take no measurements and the sequence
  // starts over after 3 + 2 steps.
  EXPECT_EQ(Steps(withNull, 10), (std::vector<long double>{10, 10, 10, 100, 100, 10, 10, 10, 100, 100}));

  // Without null intervals a step of slot 0 counts as slot 1 for its count.
  s.supportsNullInterval = false;
  TMeasurementClock withoutNull(s, table);
  std::vector<long double> expected{10, 10, 10, 100, 100};
  // Twelve zero steps of 3 intervals each plus the 3 of step 1 give 39 steps of 10 s before slot 2
  // returns.
  expected.insert(expected.end(), 12 * 3 + 3, 10);  // steps 3..14, then step 1 again
  expected.insert(expected.end(), {100, 100});
  EXPECT_EQ(Steps(withoutNull, static_cast<int>(expected.size())), expected);
}

TEST(MeasurementClock, SlotChangeResetsThePrimarySecondaryCounter) {
  TMeasITs its{};
  its[0].S = 10;
  its[0].N = 2;
  its[1].S = 20;
  its[1].N = 2;
  TMeasurementClock clock(
      StartAt(26, 1, 1, 0, 0, 0),
      IntervalTableFromDefinition(its, TIntSeq{{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}}, false, {}));
  int n = 0;
  clock.NextMeasurement(n, true, false);
  // A value other than 0 is planted so that the reset at the slot change can be told from a
  // counter that was 0 anyway.
  clock.gPrimSecCounter = 5;
  clock.NextMeasurement(n, true, false);
  EXPECT_FALSE(clock.gSlotChanged);
  EXPECT_EQ(clock.gPrimSecCounter, 5);
  // Slot 1 has a count of 2, used up by the steps to measurements 2 and 3. The change is thus
  // reported with measurement 3, the last one reached by slot 1, and gCurrentSlot already names
  // the slot of the next step.
  clock.NextMeasurement(n, true, false);
  EXPECT_TRUE(clock.gSlotChanged);
  EXPECT_EQ(clock.gPrimSecCounter, 0);
  EXPECT_EQ(clock.gCurrentSlot, 2);
}

TEST(MeasurementClock, AlternatingIntervals) {
  ClockSettings s = StartAt(26, 1, 1, 0, 0, 0);
  s.altEncoder = true;
  s.altInterval1 = 10;
  s.altInterval2 = 60;
  s.altInterval1Count = 3;
  s.altInterval2Count = 2;
  // The table's 1 s differs from both alternating intervals, so a step wrongly taken from the
  // table would show.
  TMeasurementClock clock(s, Steady(1));
  // Measurements 2, 3, 4 by interval 1, 5, 6 by interval 2, 7, 8, 9 by interval 1, ...
  EXPECT_EQ(Steps(clock, 10), (std::vector<long double>{10, 10, 10, 60, 60, 10, 10, 10, 60, 60}));
}

TEST(MeasurementClock, LinearTimeCorrectionInBothDirections) {
  for (int sign : {1, -1}) {
    ClockSettings s = StartAt(26, 1, 1, 0, 0, 0);
    s.gTimeLinearOn = true;
    s.gTimeLinearStep = sign * 3600;
    TMeasurementClock clock(s, Steady(600));
    std::vector<long double> expected;
    long double total = 0;
    int k = 1;
    for (int i = 0; i < 20; ++i) {
      long double step = 600;
      total += step;
      // The limit is compared with the total that includes earlier corrections. Forwards, step 6
      // reaches 3600 and becomes 660 s, and step 12 reaches 7260 and is corrected next. Backwards,
      // step 6 leaves the total at 3540, so step 12 gets just to 7140 and the second correction
      // waits for step 13.
      if (total >= 3600.0L * k) {
        step += sign * 60;
        total += sign * 60;
        ++k;
      }
      expected.push_back(step);
    }
    EXPECT_EQ(Steps(clock, 20), expected);
    // Three corrections of one minute each, forwards or backwards.
    EXPECT_EQ(clock.gClockTotal, 20 * 600 + sign * 3 * 60);
    EXPECT_EQ(clock.gTimeText, sign > 0 ? "03:23:00" : "03:17:00");
  }
}

TEST(MeasurementClock, DateAndTimeTexts) {
  struct Case {
    // Despite its name, together = 1 separates date and time: with field separator 0 a tab stands
    // between them. Field separator 1 gives a space even then, as the last case shows.
    uint8_t dateFormat, dateSep, timeSep, fieldSep, together;
    const char* text;
  } cases[] = {
      {1, 1, 0, 0, 0, "03/14/26 09:05:07"},
      {0, 3, 1, 0, 0, "14.03.26 09:05:07"},  // "." dates force ":" times
      {0, 2, 1, 0, 1, "14-03-26\t09.05.07"},
      {0, 2, 0, 1, 1, "14-03-26 09:05:07"},
  };
  for (const Case& c : cases) {
    ClockSettings s = StartAt(26, 3, 14, 9, 5, 7);
    s.text = ClockTextFormat::FromChoices(c.dateFormat, c.dateSep, c.timeSep, c.fieldSep, c.together);
    TMeasurementClock clock(s, Steady(60));
    int n = 0;
    clock.NextMeasurement(n, true, true);
    EXPECT_EQ(clock.gDateTimeText, c.text);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(clock.gCountedMeas, 1);
  }
}

// The texts of a second are made once: records that share the second get them again, even
// after a decoder changed the time text, and the same second of another day has its own date.
TEST(MeasurementClock, RecordsOfOneSecondShareItsTexts) {
  ClockSettings s = StartAt(26, 3, 14, 23, 59, 59);
  s.altEncoder = true;  // half-second steps: the clock stays within its second
  // Half a second after 23:59:59 is still the same second, so the second call must give back the
  // texts without the added ",000" and the identical date-time, with the half second left out.
  s.altInterval1 = s.altInterval2 = 0.5L;
  s.altInterval1Count = s.altInterval2Count = 1;
  TMeasurementClock clock(s, Steady(1));
  int n = 0;
  clock.NextMeasurement(n, true, true);
  const TDateTime first = clock.gMeasDateTime;
  clock.gTimeText += ",000";  // as a burst's decoder adds its milliseconds
  clock.NextMeasurement(n, true, true);
  EXPECT_EQ(clock.gDateTimeText, "14-03-26 23:59:59");
  EXPECT_EQ(clock.gMeasDateTime, first);

  // Steps of exactly one day repeat the time of day, so texts shared by time alone would carry
  // over the old date.
  TMeasurementClock daily(StartAt(26, 3, 14, 23, 59, 59), Steady(86400));
  n = 0;
  daily.NextMeasurement(n, true, true);
  daily.NextMeasurement(n, true, true);
  EXPECT_EQ(daily.gDateTimeText, "15-03-26 23:59:59");
  EXPECT_EQ(daily.gMeasDateTime, EncodeDateTime({2026, 3, 15}, {23, 59, 59, 0}));
}

TEST(MeasurementClock, InvalidStartDateStopsTheClock) {
  // 2009 is not a leap year. Construction stands outside EXPECT_THROW: the date is refused by the
  // first NextMeasurement, not by the constructor.
  TMeasurementClock clock(StartAt(9, 2, 29, 0, 0, 0), Steady(60));
  int n = 0;
  EXPECT_THROW(clock.NextMeasurement(n, true, true), ClockError);
}

TEST(MeasurementClock, DurationsOfTheReconvertedRange) {
  ClockSettings s = StartAt(26, 1, 1, 0, 0, 0);
  s.isReconversion = true;
  s.gReconAllMeas = false;
  s.gConvertFromNr = 3;
  s.gConvertToNr = 5;
  TMeasurementClock clock(s, Steady(90));
  int n = 0;
  for (int i = 0; i < 5; ++i) clock.NextMeasurement(n, true, false);
  // Measurement 5 is 4 steps of 90 s after the start, hence 360 s; the range from 3 to 5 spans 2
  // steps, hence 180 s.
  EXPECT_EQ(clock.MeasDuration2().seconds, 360);
  EXPECT_EQ(clock.MeasDuration2().minutes, 6);
  EXPECT_EQ(clock.gMeasDuration1.seconds, 180);
  EXPECT_EQ(clock.gMeasDuration1.minutes, 3);
}

TEST(MeasurementClock, IntervalLayoutsOfTheImage) {
  std::vector<uint8_t> mid(200, 0);
  // Registers count from 1 and the vector from 0, hence the minus one.
  const auto set = [&](int reg, int v) { mid[static_cast<size_t>(reg - 1)] = static_cast<uint8_t>(v); };
  // Slot 1: registers 66..72.
  set(66, 0x02), set(67, 2), set(68, 1), set(69, 5), set(70, 30), set(71, 0x10), set(72, 0x01);
  set(115, 1), set(116, 3);
  // Old layout: hours, minutes, seconds.
  IntervalTable t = IntervalTableFromImage(mid, 1, 10, 5);
  // Register 67 holds the hours, 69 the minutes and 70 the seconds; 68 plays no part in this
  // layout. The count is stored low byte first: 0x10 and 0x01 make 0x110.
  EXPECT_EQ(t.gIntervalSeconds[0], 2 * 3600 + 5 * 60 + 30);
  EXPECT_EQ(t.gIntervalCounts[0], 0x110);
  EXPECT_EQ(t.gIntervalSequence[1], 3);
  // Minute counter and seconds.
  t = IntervalTableFromImage(mid, 6, 10, 5);
  // Registers 67 and 68 now form one minute counter, low byte first: 2 + 1 * 256 = 258.
  EXPECT_EQ(t.gIntervalSeconds[0], (2 + 256) * 60 + 30);
  // Newer layout: one 16-bit value, in minutes when bit 1 of the control byte is set.
  t = IntervalTableFromImage(mid, 10, 10, 5);
  EXPECT_EQ(t.gIntervalSeconds[0], 258 * 60);
  set(66, 0);
  // With the control byte cleared, the same 258 is read as seconds, and the 30 in register 70 is
  // ignored.
  t = IntervalTableFromImage(mid, 10, 10, 5);
  EXPECT_EQ(t.gIntervalSeconds[0], 258);
}

TEST(MeasurementClock, TextsBackToDateTime) {
  // Spaces around the texts are accepted. Two-digit years are placed in a century, 26 in 2026 but
  // 95 in 1995, unlike the clock's own years; the last argument puts the month first.
  EXPECT_DOUBLE_EQ(DateTimeFromTexts(" 14-03-26", "09:05:07 ", false), EncodeDateTime({2026, 3, 14}, {9, 5, 7, 0}));
  EXPECT_DOUBLE_EQ(DateTimeFromTexts("03/14/95", "09:05:07", true), EncodeDateTime({1995, 3, 14}, {9, 5, 7, 0}));
  EXPECT_DOUBLE_EQ(DateTimeFromTexts("14.03.2026", "09:05:07", false), EncodeDateTime({2026, 3, 14}, {9, 5, 7, 0}));
}

TEST(MeasurementClock, IntervalTableSources) {
  std::vector<uint8_t> mid(200, 0);
  mid[66] = 30;  // register 67: the hours of slot 1 in the old layout
  IntervalDefinition d;
  d.single.M = 5;
  d.single.N = 9;
  d.single.G = 2;
  d.NmsSiPrimary = 1;
  d.NmsMeasITs[2].S = 40;
  d.NmsIntSeq = TIntSeq{{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  d.primaryChoice[2] = 2;
  d.supportsPrimarySecondary = true;
  // The table comes from the image unless the first flag is true and the second false; then the
  // definition is used. The 30 hours in the image and the 5 minutes in the definition show which
  // source was read.
  EXPECT_EQ(ReadIntervalTable(false, false, mid, 1, 10, 10, d).gIntervalSeconds[0], 30 * 3600);
  EXPECT_EQ(ReadIntervalTable(true, true, mid, 1, 10, 10, d).gIntervalSeconds[0], 30 * 3600);
  // A single interval fills the whole table, so slots and steps far from the first are checked: 5
  // min is 300 s in slot 7, and step 14 still names slot 1.
  const IntervalTable single = ReadIntervalTable(true, false, mid, 1, 10, 10, d);
  EXPECT_EQ(single.gIntervalSeconds[6], 300);
  EXPECT_EQ(single.gIntervalCounts[6], 9);
  EXPECT_EQ(single.gIntervalSequence[13], 1);
  EXPECT_EQ(single.gIntervalSlots[4], (TIntervalSlotSettings{1, 0, 1, 0, 2}));
  // The definition holds both kinds at once and this flag picks between them. Slot 1 was not
  // described in the multi-interval part and keeps default settings.
  d.NmsMultiInterval = true;
  const IntervalTable multi = ReadIntervalTable(true, false, mid, 1, 10, 10, d);
  EXPECT_EQ(multi.gIntervalSeconds[2], 40);
  EXPECT_EQ(multi.gIntervalSequence[0], 3);
  EXPECT_EQ(multi.gIntervalSlots[2], (TIntervalSlotSettings{1, 0, 0, 1, 0}));
  EXPECT_EQ(multi.gIntervalSlots[0], TIntervalSlotSettings{});
  // The clock starts in the slot of step 1.
  EXPECT_EQ(TMeasurementClock(StartAt(26, 1, 1, 0, 0, 0), multi).gCurrentSlot, 3);
}

// While the clock makes no texts (a thread of formulas makes those it logs from the parts), its
// date-time still moves; turned on again, its texts are those of the measurement in hand, and
// the parts give the same texts.
TEST(MeasurementClock, TextsMadeAgainAfterAPauseAndFromTheParts) {
  TMeasurementClock clock(StartAt(24, 2, 28, 23, 59, 50), Steady(7));
  int n = 0;
  clock.NextMeasurement(n, false, false);
  EXPECT_EQ(clock.gDateText, "28-02-24");
  EXPECT_EQ(clock.gTimeText, "23:59:50");
  clock.MakeTexts(false);
  // Three steps of 7 s from 23:59:50 lead to 00:00:11 on 29 February. The time text stays as it
  // was when the texts were turned off, so it must not be used during the pause.
  for (int i = 0; i < 3; ++i) clock.NextMeasurement(n, false, false);  // into the leap day
  EXPECT_EQ(clock.gTimeText, "23:59:50");
  EXPECT_DOUBLE_EQ(clock.gMeasDateTime, EncodeDateTime({2024, 2, 29}, {0, 0, 11, 0}));
  const ClockParts at = clock.Parts();
  EXPECT_EQ(ClockDateText(clock.TextFormat(), at), "29-02-24");
  const std::array<char, 8> time = ClockTimeText(clock.TextFormat(), at);
  // The array holds exactly eight characters and no terminating zero, so the length has to be
  // passed.
  EXPECT_EQ(std::string(time.data(), time.size()), "00:00:11");
  // Turning the texts on brings them up to date at once, without waiting for another measurement.
  clock.MakeTexts(true);
  EXPECT_EQ(clock.gDateText, "29-02-24");
  EXPECT_EQ(clock.gTimeText, "00:00:11");
  clock.NextMeasurement(n, false, false);
  EXPECT_EQ(clock.gTimeText, "00:00:18");
}
