// The GPS recorder's interval rules: the single-interval check with its
// corrections and STDI placement, the interval types of a sequence, the
// sequence's steps and the placement of the STDI in each step. Expected
// values are worked out by hand from the rules in minutes.
#include <gtest/gtest.h>

#include "setup/gps_interval_rules.h"

namespace velmora {
namespace {

using F = GpsFlag;

// The argument order differs from the field order: primary, g and stdi come before the count n,
// which goes last so that the single-interval cases can leave it at 1.
GpsIntervalRow Row(uint16_t h, uint16_t m, uint16_t s, bool primary, uint16_t g, uint8_t stdi, uint16_t n = 1) {
  return {h, m, s, n, g, primary, stdi, 0};
}

// One call of CheckGpsSingle: the typed interval and STDI, then the expected flags, the row after
// correction and the placement. The STDI itself is expected back unchanged.
struct SingleCase {
  const char* what;
  GpsIntervalRow typed;
  GpsStdi stdi;
  std::vector<GpsFlag> flags;
  GpsIntervalRow corrected;
  // Holds hours, minutes, and then a step count as low byte and high byte. The single check uses
  // just the first two; all zeros means nothing was placed.
  TGpsCor cor;
};

TEST(GpsSingleCheck, CorrectionsAndStdiPlacementFollowTheRules) {
  const GpsStdi tenTimesThree{0, 10, 0, 3};  // 30 minutes
  // The STDI length is interval times count, and it needs spare room inside the measuring
  // interval. A refusal can still leave a partial placement: 90 minutes in 3:20 first gives one
  // hour, then the remaining 30 + 2 exceed the 20 minutes, so kMismatch is set while the hour
  // stays in cor.
  const std::vector<SingleCase> cases = {
      {"0:00:00 becomes ten seconds",
       Row(0, 0, 0, false, 0, kStdiNever),
       tenTimesThree,
       {F::kIntervalSetTo10},
       Row(0, 0, 10, false, 0, kStdiNever),
       {}},
      {"seconds with hours are cleared",
       Row(1, 0, 10, false, 0, kStdiNever),
       tenTimesThree,
       {F::kIntervalCleared},
       Row(1, 0, 0, false, 0, kStdiNever),
       {}},
      {"a primary GPS fix every 30 s is switched off",
       Row(0, 0, 30, true, 0, kStdiNever),
       tenTimesThree,
       {F::kPrimary},
       Row(0, 0, 30, false, 0, kStdiNever),
       {}},
      {"a secondary GPS count with seconds clears the seconds",
       Row(0, 0, 30, false, 2, kStdiNever),
       tenTimesThree,
       {F::kSecondary},
       Row(0, 0, 0, false, 2, kStdiNever),
       {}},
      {"2:01:00 with GPS loses its hours",
       Row(2, 1, 0, true, 0, kStdiNever),
       tenTimesThree,
       {F::kHour},
       Row(0, 1, 0, true, 0, kStdiNever),
       {}},
      {"30 min STDI in an hour: minutes 30",
       Row(1, 0, 0, true, 0, kStdiAlways),
       tenTimesThree,
       {},
       Row(1, 0, 0, true, 0, kStdiAlways),
       {0, 30, 0, 0}},
      {"30 min STDI in 30 min is too big (30 <= 31)",
       Row(0, 30, 0, true, 0, kStdiAlways),
       tenTimesThree,
       {F::kTooBig},
       Row(0, 30, 0, true, 0, kStdiAlways),
       {}},
      {"no GPS: the STDI is set to never",
       Row(0, 10, 0, false, 0, kStdiOnlyOnce),
       tenTimesThree,
       {F::kNoGps},
       Row(0, 10, 0, false, 0, kStdiNever),
       {}},
      {"90 min STDI in 2 h: one hour",
       Row(2, 0, 0, true, 0, kStdiAlways),
       {0, 30, 0, 3},
       {},
       Row(2, 0, 0, true, 0, kStdiAlways),
       {1, 0, 0, 0}},
      {"60 min STDI in 1:40: hours do not fit",
       Row(1, 40, 0, true, 0, kStdiAlways),
       {0, 20, 0, 3},
       {F::kMismatch},
       Row(1, 40, 0, true, 0, kStdiAlways),
       {}},
      {"90 min STDI in 3:20: 30 + 2 > 20 minutes",
       Row(3, 20, 0, true, 0, kStdiAlways),
       {0, 30, 0, 3},
       {F::kMismatch},
       Row(3, 20, 0, true, 0, kStdiAlways),
       {1, 0, 0, 0}},
      {"30 min STDI in 1:20: 31 is not below 20",
       Row(1, 20, 0, false, 3, kStdiAlways),
       tenTimesThree,
       {F::kTooBig},
       Row(1, 20, 0, false, 3, kStdiAlways),
       {}},
      {"30 min STDI in 1:40: minutes 30",
       Row(1, 40, 0, false, 3, kStdiAlways),
       tenTimesThree,
       {},
       Row(1, 40, 0, false, 3, kStdiAlways),
       {0, 30, 0, 0}},
      {"59 min STDI in 2 h is more than 58",
       Row(2, 0, 0, true, 0, kStdiAlways),
       {0, 59, 0, 1},
       {F::kTooBig},
       Row(2, 0, 0, true, 0, kStdiAlways),
       {}},
      {"30 min STDI in 45 min",
       Row(0, 45, 0, true, 0, kStdiAlways),
       tenTimesThree,
       {},
       Row(0, 45, 0, true, 0, kStdiAlways),
       {0, 30, 0, 0}},
      {"the STDI only once is not placed",
       Row(1, 0, 0, true, 0, kStdiOnlyOnce),
       tenTimesThree,
       {},
       Row(1, 0, 0, true, 0, kStdiOnlyOnce),
       {}},
  };
  for (const SingleCase& c : cases) {
    const GpsSingleCheck check = CheckGpsSingle(c.typed, c.stdi);
    EXPECT_EQ(check.flags, c.flags) << c.what;
    EXPECT_EQ(check.interval.row, c.corrected) << c.what;
    EXPECT_EQ(check.interval.cor, c.cor) << c.what;
    EXPECT_EQ(check.stdi, c.stdi) << c.what << ": a sound STDI stays";
  }
}

TEST(GpsSingleCheck, TheStdiIsCorrectedAndFlaggedBesideTheInterval) {
  struct Case {
    GpsStdi typed, corrected;
  };
  // In the last case the new count has to be derived from the 25 seconds as typed, before they are
  // cleared. With 0 seconds, 5 repeats would already be whole minutes and the count would not
  // become 12.
  const std::vector<Case> cases = {
      {{0, 1, 30, 4}, {0, 1, 0, 4}},    // seconds with minutes cleared; 30 x 4 = 120 s stays
      {{0, 0, 0, 5}, {0, 0, 10, 5}},    // nothing becomes 10 s
      {{0, 0, 25, 5}, {0, 0, 25, 12}},  // 25 x 5 = 125 s; the next whole minute is 25 x 12 = 300 s
      {{1, 0, 25, 5}, {1, 0, 0, 12}},   // both rules at once
  };
  for (const Case& c : cases) {
    // The interval is a valid one with its STDI set to never, so the flag can only come from the
    // STDI's own correction.
    const GpsSingleCheck check = CheckGpsSingle(Row(1, 0, 0, true, 0, kStdiNever), c.typed);
    EXPECT_EQ(check.stdi, c.corrected) << c.typed.h << ":" << c.typed.m << ":" << c.typed.s << " x " << c.typed.n;
    // One flag is reported even when both the seconds and the count were changed.
    EXPECT_EQ(check.flags, std::vector<GpsFlag>{F::kStdi});
  }
  // Changes its argument in place and returns true when it did. Unlike the single check, which
  // leaves 0:00:10 x 5 at 50 seconds, it also raises the count to fill a minute: 10 s x 6.
  GpsStdi none{0, 0, 0, 1};
  EXPECT_TRUE(CorrectStdiMultiple(none));
  EXPECT_EQ(none, (GpsStdi{0, 0, 10, 6})) << "the sequence dialog makes an empty STDI 0:00:10 x 6";
}

// The second argument selects between two sets of texts, and a caption is not unique to a flag:
// "Interval correction" stands for kStdi in one set and for kTooBig in the other.
TEST(GpsSingleCheck, EveryFlagHasItsBox) {
  EXPECT_EQ(GpsFlagMessage(F::kHour, false).caption, "Hour meas. def. correction");
  EXPECT_EQ(GpsFlagMessage(F::kStdi, false).caption, "Interval correction");
  EXPECT_EQ(GpsFlagMessage(F::kStdi, true).caption, "SI interval correction");
  EXPECT_EQ(GpsFlagMessage(F::kTooBig, false).caption, "Error in SI definition");
  EXPECT_EQ(GpsFlagMessage(F::kTooBig, true).caption, "Interval correction");
  EXPECT_EQ(GpsFlagMessage(F::kNoGps, true).second, "SI changed to never");
}

// Shared ground for the sequence tests: rows holds the interval types, with type 1 at index 0, and
// the helpers build the 14 steps that refer to them by number. Results of the checks end up in
// def.
class GpsSequence : public ::testing::Test {
 protected:
  TMeasurementDefinition def;
  GpsRows rows{};
  TIntSeq AllOf(uint8_t type) {
    TIntSeq seq;
    seq.steps.fill(type);
    return seq;
  }
  // Steps count from 1, so step 1 gets the odd type. As step 14 is even, the alternation also
  // holds where the sequence wraps round to step 1.
  TIntSeq Alternating(uint8_t odd, uint8_t even) {
    TIntSeq seq;
    for (std::size_t k = 1; k <= 14; ++k) seq[k] = k % 2 ? odd : even;
    return seq;
  }
};

// The types are examined in order and each sound one is stored at once. The first one needing a
// correction is corrected in the caller's rows only, and the call returns its number, counted from
// 1. Types 1 and 2 are therefore already in def when type 3 fails.
TEST_F(GpsSequence, IntervalTypesStopAtTheFirstThatNeedsACorrection) {
  for (GpsIntervalRow& r : rows) r = Row(0, 10, 0, true, 0, kStdiNever, 6);
  rows[1] = Row(0, 20, 0, false, 4, kStdiNever, 30);
  // 30 s x 60 is a whole 30 minutes, so the primary GPS fix is the sole reason for a correction.
  rows[2] = Row(0, 0, 30, true, 0, kStdiNever, 60);
  rows[4] = Row(0, 0, 0, true, 0, kStdiNever, 60);  // would be corrected, but is not reached
  const TMeasITs before = def.NmsMeasITs;
  // The check alters the rows it is given, so it works on a copy and rows stays available for
  // comparison.
  GpsRows shown = rows;
  const GpsTypesCheck check = ReadGpsIntervalTypes(def, shown, 30);
  EXPECT_EQ(check.failedType, 3);
  EXPECT_EQ(check.flags, std::vector<GpsFlag>{F::kPrimary});
  EXPECT_FALSE(shown[2].primary) << "the row shows the box unchecked";
  EXPECT_EQ(shown[4], rows[4]) << "types 4 to 7 are not examined";
  EXPECT_EQ(def.NmsMeasITs[0].M, 10);
  EXPECT_EQ(def.NmsMeasITs[1].G, 4);
  EXPECT_EQ(def.NmsMeasITs[1].N, 30);
  EXPECT_EQ(def.NmsMeasITs[2].S, before[2].S) << "the failing type keeps its stored values";
  EXPECT_EQ(def.NmsMeasITs[4].N, before[4].N);

  // Seconds times count are rounded to whole minutes: 25 s x 5 -> 25 s x 12.
  rows[2] = Row(0, 0, 25, false, 0, kStdiNever, 5);
  // The earlier call switched off the primary box in the copy, so it is taken again from rows.
  shown = rows;
  const GpsTypesCheck rounded = ReadGpsIntervalTypes(def, shown, 30);
  EXPECT_EQ(rounded.failedType, 3);
  EXPECT_EQ(rounded.flags, std::vector<GpsFlag>{F::kIntervalCleared});
  EXPECT_EQ(shown[2].n, 12);
}

TEST_F(GpsSequence, StepsAreCheckedAgainstTheStepBefore) {
  for (GpsIntervalRow& r : rows) r = Row(0, 10, 0, true, 0, kStdiNever, 6);
  // Type 1 has a GPS fix and type 2 is 1:01:00 without one. Only the change from step 1 to step 2
  // breaks the rule; going back to type 1 in step 3 is allowed.
  rows[1] = Row(1, 1, 0, false, 0, kStdiNever, 2);
  TIntSeq seq = AllOf(1);
  seq[2] = 2;
  auto shown = ValidateGpsSequence(def, rows, seq, 30);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Not allowed to have GPS meas. in sequence.nr/interval.nr: 1/1");
  EXPECT_EQ(shown[0].second, "and followed by (H > 0) and (M = 1) in sequence.nr/interval.nr: 2/2");

  // The second shape the rule forbids after a GPS step: a single measurement after one minute.
  rows[1] = Row(0, 1, 0, false, 0, kStdiNever, 1);
  shown = ValidateGpsSequence(def, rows, seq, 30);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second, "and followed by (H=0)&(M=1)/(S=60)& (N=1) in sequence.nr/interval.nr: 2/2");

  // Only once followed by always; step 1 follows step 14.
  rows[1] = Row(0, 10, 0, true, 0, kStdiOnlyOnce, 6);
  rows[2] = Row(0, 10, 0, true, 0, kStdiAlways, 6);
  // Only the pair 14 to 1 runs from only once to always. The next pair, 1 to 2, goes the other way
  // and brings no message. An STDI of 1 minute fits easily into 10, so the placement adds none
  // either.
  seq = AllOf(2);
  seq[1] = 3;
  shown = ValidateGpsSequence(def, rows, seq, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Not allowed to have \"SI=Only Once\" in sequence.nr/interval.nr: 14/2");
  EXPECT_EQ(shown[0].second, "and followed by \"SI=Always\" in sequence.nr/interval.nr: 1/3");
}

TEST_F(GpsSequence, AStepAfterOneWithoutGpsHasNoCorrection) {
  rows.fill(Row(0, 10, 0, false, 0, kStdiNever, 6));
  rows[1] = Row(0, 10, 0, true, 0, kStdiAlways, 6);
  // Old values are put in to show that a type needing no correction is reset to zeros and does not
  // keep what was there.
  def.gMgpsCor[1] = {5, 5, 5, 5};
  // The correction belongs to the type that follows the GPS step with the STDI, not to the type
  // that has it. Type 1 has no GPS of its own but still receives 5 minutes, because it comes after
  // type 2.
  EXPECT_TRUE(ValidateGpsSequence(def, rows, Alternating(1, 2), 5).empty());
  EXPECT_EQ(def.gMgpsCor[1], TGpsCor{}) << "type 2 always follows type 1, which has no GPS";
  EXPECT_EQ(def.gMgpsCor[0], (TGpsCor{0, 5, 0, 0})) << "type 1 follows type 2: 5 + 2 <= 10 minutes";
}

struct PlacementCase {
  const char* what;
  GpsIntervalRow row;  // interval type 1, every step
  GpsStdi stdi;
  TGpsCor cor;
  const char* refusal;  // "" when placed
};

// Each case uses one interval type for all steps, so that the type follows itself and its shape
// (hours only, hours and minutes, or minutes only) decides how the STDI is split.
TEST_F(GpsSequence, TheStdiIsPlacedInEveryIntervalShape) {
  // Whole intervals go into the step count and the rest into hours or minutes. For 27 minutes in
  // steps of 10 that is two steps and 7, allowed since 7 + 2 <= 10; 29 leaves 9, and 9 + 2 is too
  // much. Hours need one to spare: 1 h fits in 2:30 but not in 1:30.
  const std::vector<PlacementCase> cases = {
      {"too big: 29 + 2 > 10 x 3",
       Row(0, 10, 0, true, 0, kStdiAlways, 3),
       {0, 29, 0, 1},
       {},
       "SI interval is too big to be corrected in "},
      {"hours only, 3 h in 2 h steps: one step and 1 h",
       Row(2, 0, 0, true, 0, kStdiAlways, 10),
       {1, 0, 0, 3},
       {1, 0, 1, 0},
       ""},
      {"hours only, 3 h inside 5 h", Row(5, 0, 0, true, 0, kStdiAlways, 10), {1, 0, 0, 3}, {3, 0, 0, 0}, ""},
      {"hours only, 90 min is not whole hours",
       Row(2, 0, 0, true, 0, kStdiAlways, 10),
       {0, 30, 0, 3},
       {},
       "SI interval does not fit hours only correction in"},
      {"hours and minutes, 20 min in 1:30", Row(1, 30, 0, true, 0, kStdiAlways, 10), {0, 20, 0, 1}, {0, 20, 0, 0}, ""},
      {"hours and minutes, 20 + 2 > 20",
       Row(1, 20, 0, true, 0, kStdiAlways, 10),
       {0, 20, 0, 1},
       {},
       "Minutes part in SI interval too big for correction in"},
      {"hours and minutes, 1 h in 2:30", Row(2, 30, 0, true, 0, kStdiAlways, 10), {1, 0, 0, 1}, {1, 0, 0, 0}, ""},
      {"hours and minutes, 1 h + 1 > 1 h",
       Row(1, 30, 0, true, 0, kStdiAlways, 10),
       {1, 0, 0, 1},
       {},
       "Hours in SI interval can not be corrected in"},
      {"hours and minutes, 1:10 in 3:30", Row(3, 30, 0, true, 0, kStdiAlways, 10), {1, 10, 0, 1}, {1, 10, 0, 0}, ""},
      {"hours and minutes, 1:29 in 3:30: 29 + 2 > 30",
       Row(3, 30, 0, true, 0, kStdiAlways, 10),
       {1, 29, 0, 1},
       {},
       "Hours and minutes in SI interval can not be corrected in"},
      {"minutes, 5 inside 10", Row(0, 10, 0, true, 0, kStdiAlways, 6), {0, 5, 0, 1}, {0, 5, 0, 0}, ""},
      {"minutes, 20 = two steps of 10", Row(0, 10, 0, true, 0, kStdiAlways, 6), {0, 10, 0, 2}, {0, 0, 2, 0}, ""},
      {"minutes, 27 = two steps and 7", Row(0, 10, 0, true, 0, kStdiAlways, 6), {0, 9, 0, 3}, {0, 7, 2, 0}, ""},
      {"minutes, 29 = two steps and 9, 9 + 2 > 10",
       Row(0, 10, 0, true, 0, kStdiAlways, 6),
       {0, 29, 0, 1},
       {},
       "Minutes and number of measurements in SI interval can not be corrected in"},
  };
  for (const PlacementCase& c : cases) {
    // The nines tell a stored result from an untouched one, since a placement overwrites all four
    // numbers.
    def.gMgpsCor.fill(TGpsCor{9, 9, 9, 9});
    rows.fill(c.row);
    const auto shown = ValidateGpsSequence(def, rows, AllOf(1), StdiMinutes(c.stdi));
    if (*c.refusal) {
      // All 14 steps would fail alike, yet a single message comes back, naming step 1.
      ASSERT_EQ(shown.size(), 1u) << c.what;
      EXPECT_EQ(shown[0].first, c.refusal) << c.what;
      EXPECT_EQ(shown[0].second, "sequence.nr/interval.nr: 1/1") << c.what;
      EXPECT_EQ(def.gMgpsCor[0], (TGpsCor{9, 9, 9, 9})) << c.what << ": nothing stored";
    } else {
      EXPECT_TRUE(shown.empty()) << c.what;
      EXPECT_EQ(def.gMgpsCor[0], c.cor) << c.what;
    }
  }
}

TEST_F(GpsSequence, ASecondsIntervalCountsItsStepsInTwoBytes) {
  // Type 2 (GPS every 10 min) before type 1, 30 s x 1200 (600 min): a 300 min STDI is
  // 300 x 60 / 30 = 600 steps = 2 x 256 + 88.
  rows.fill(Row(0, 0, 30, false, 0, kStdiNever, 1200));
  rows[1] = Row(0, 10, 0, true, 0, kStdiAlways, 6);
  EXPECT_TRUE(ValidateGpsSequence(def, rows, Alternating(2, 1), 300).empty());
  // A count of 600 does not fit one byte, so it is split into low byte 88 and high byte 2. Hours
  // and minutes stay 0 because the steps cover the 300 minutes exactly.
  EXPECT_EQ(def.gMgpsCor[0], (TGpsCor{0, 0, 88, 2}));
}

TEST(GpsDefaults, AFreshProgramStartsWithTheGpsSequenceDefaults) {
  TMeasurementDefinition def;
  // Everything set here differs from the expected defaults, so the reset has to write each value;
  // Blink is the exception and must survive.
  def.NmsMeasITs[2].Settings.Blink = true;
  def.NmsIntSeq[5] = 4;
  def.NmsMiSetting10 = 3;
  def.gMgpsPrim.fill(true);
  def.gMgpsSiDef.fill(2);
  def.gMgpsAG.fill(1);
  ResetMultiIntervalDefaults(def);
  for (std::size_t i = 0; i < 6; ++i) {
    const TMeasIT& it = def.NmsMeasITs[i];
    // The first six types measure every second, with counts rising by 600: i = 2 gives 1800.
    EXPECT_EQ((std::array<int, 5>{it.H, it.M, it.S, it.N, it.G}), (std::array<int, 5>{0, 0, 1, int(600 * (i + 1)), 0}));
  }
  // The seventh type breaks the pattern with 24 hours and a count of 700.
  const TMeasIT& day = def.NmsMeasITs[6];
  EXPECT_EQ((std::array<int, 5>{day.H, day.M, day.S, day.N, day.G}), (std::array<int, 5>{24, 0, 0, 700, 0}));
  EXPECT_TRUE(def.NmsMeasITs[2].Settings.Blink) << "options are not touched";
  EXPECT_EQ(def.NmsIntSeq[5], 1);
  EXPECT_EQ(def.NmsMiSetting10, 10);
  EXPECT_EQ(def.gMgpsPrim, (std::array<bool, 7>{}));
  EXPECT_EQ(def.gMgpsSiDef, (std::array<uint8_t, 7>{}));
  EXPECT_EQ(def.gMgpsAG, (std::array<uint8_t, 7>{}));
}

TEST(GpsStore, TheCalculatorCountsTheStdiRuns) {
  TMeasurementDefinition def;
  TCD_SET calc;
  // Has to be set before the settings are stored, as the number of STDI runs is derived from it.
  // The same calc is used for the later calls, so 100 stays the limit there.
  calc.NGPS = 100;
  StoreGpsSingleSettings(def, calc, {Row(1, 0, 0, true, 0, kStdiAlways), {0, 10, 0, 3}, {0, 30, 0, 0}, 1, 2, {}});
  // The STDI 0:10:00 x 3 is split into its count, 3, and the length of one interval in seconds,
  // 600.
  EXPECT_EQ(calc.SINTDM, 3);
  EXPECT_EQ(calc.SITTS, 600);
  EXPECT_EQ(calc.NSI, 100) << "always: as many as the GPS fixes";
  EXPECT_EQ(def.gGpsCor, (TGpsCor{0, 30, 0, 0}));
  // The single settings go to the template fields as well as to the current ones.
  EXPECT_EQ(def.NmsTemplateGpsCor, def.gGpsCor);
  EXPECT_EQ(def.gIntervalText, "01:00:00");
  EXPECT_EQ(def.NmsIntervals[3].Kind, 1) << "GPS is the primary measurement";
  // The one STDI choice reaches the last of the seven interval types too.
  EXPECT_EQ(def.NmsTemplateMgpsSiDef[6], kStdiAlways);

  GpsMultipleChoices multi;
  multi.rows.fill(Row(0, 10, 0, true, 0, kStdiNever, 6));
  multi.rows[1].stdi = kStdiOnlyOnce;
  multi.rows[4].stdi = kStdiOnlyOnce;
  multi.stdi = {0, 0, 30, 4};
  StoreGpsMultipleSettings(def, calc, multi);
  EXPECT_EQ(calc.NSI, 2) << "one run for each type with only once";
  // The length of one interval, 0:00:30, without its count of 4.
  EXPECT_EQ(calc.SITTS, 30);
  // The two types with only once are still set, but a single type with always is enough to lift
  // the count from 2 to the limit.
  multi.rows[6].stdi = kStdiAlways;
  StoreGpsMultipleSettings(def, calc, multi);
  EXPECT_EQ(calc.NSI, 100) << "capped at the GPS fixes";
}

}  // namespace
}  // namespace velmora
