// The setup dialogs' rules without a display: corrections, the even rule of
// temperature-only recorders, rounding of counts, and what OK stores.
#include <gtest/gtest.h>

#include "core/per_model_tables.h"
#include "core/utc.h"
#include "setup/multiple_interval_rules.h"
#include "setup/setup_base_rules.h"
#include "setup/single_interval_rules.h"
#include "setup/two_interval_rules.h"
#include "setup_fixture.h"

namespace velmora::test {
namespace {

using SetupRulesTest = SetupTest;

// One row of the correction table: the typed interval as hours, minutes and seconds, whether the
// seconds spin is shown, the interval that must come back and the second line of the message.
struct SingleCase {
  SingleInterval typed;
  bool secondsVisible;
  SingleInterval corrected;
  const char* second;  // "" when accepted
};

// Seconds survive only when hours and minutes are both zero: 1:00:30 becomes 1:00:00, while
// 0:00:30 stays. An interval of zero length is raised to the smallest default the visible spins
// can express, 10 seconds with the seconds spin and 1 minute without it. With the spin hidden,
// 0:00:45 is therefore treated as 0:00:00 and becomes 0:01:00.
TEST_F(SetupRulesTest, SingleIntervalCorrections) {
  const SingleCase cases[] = {
      {{1, 0, 30}, true, {1, 0, 0}, "Sec. was cleared"},
      {{0, 5, 1}, true, {0, 5, 0}, "Sec. was cleared"},
      {{0, 0, 0}, true, {0, 0, 10}, "Sec. was changed to 10"},
      {{0, 0, 0}, false, {0, 1, 0}, "Min. was changed to 1"},
      {{0, 0, 45}, false, {0, 1, 0}, "Min. was changed to 1"},  // a hidden spin counts as 0
      {{0, 2, 0}, true, {0, 2, 0}, ""},
      {{0, 0, 30}, true, {0, 0, 30}, ""},
      {{99, 59, 0}, true, {99, 59, 0}, ""},
  };
  for (const SingleCase& c : cases) {
    const SingleIntervalCheck check = CheckSingleInterval(c.typed, c.secondsVisible);
    EXPECT_EQ(check.corrected, c.corrected) << c.second;
    // A missing message is turned into an empty string, so accepted rows can be compared with the
    // same line as corrected ones.
    EXPECT_EQ(check.message ? check.message->second : std::string(), c.second);
    if (check.message) {
      EXPECT_EQ(check.message->caption, "Interval correction");
    }
  }
}

// The layout is computed from the recorder, the connection options and the session, so each part
// switches the current recorder first and then asks again. A layout obtained earlier does not
// follow a later MakeLogger.
TEST_F(SetupRulesTest, SingleIntervalLayoutFollowsTheRecorder) {
  MakeLogger(QbxVessaActNr, 20);
  SingleIntervalLayout l = SingleIntervalLayoutFor(*ProgramSession().gCurrentLogger, {}, ProgramSession());
  ASSERT_TRUE(l.burstVisible);
  EXPECT_EQ(l.burstCaption, "Acc[Hz]");
  EXPECT_EQ(l.saveActCaption, "Save Acc");
  EXPECT_FALSE(l.secondsVisible) << "activity types other than 38 and 41";
  // The leading blank belongs to the item text; trimming the list would break this comparison.
  EXPECT_EQ(l.burstItems.front(), " 0.03 (2spm)");

  MakeLogger(QbxVessaHrtActNr, 20);
  EXPECT_TRUE(SingleIntervalLayoutFor(*ProgramSession().gCurrentLogger, {}, ProgramSession()).secondsVisible);

  MakeLogger(TarvikCompassNr, 20);
  // The fully charged option needs both flags. The same rechargeable recorder with connected set
  // to false, a few lines below, must hide it.
  l = SingleIntervalLayoutFor(*ProgramSession().gCurrentLogger, {.connected = true, .rechargeable = true},
                              ProgramSession());
  EXPECT_FALSE(l.burstVisible);
  EXPECT_TRUE(l.orientationVisible);
  EXPECT_TRUE(l.fullyChargedVisible);
  EXPECT_FALSE(SingleIntervalLayoutFor(*ProgramSession().gCurrentLogger, {.connected = false, .rechargeable = true},
                                       ProgramSession())
                   .fullyChargedVisible);
}

// For the tilt recorder the wording depends on the rate and on the two flags. Without flags, 5 and
// 10 Hz read "TD-tilt" and 20 Hz upwards reads "Tilt"; with the first flag, 100 Hz reads "D-Tilt".
// With both flags the 5 is padded to two places, hence the double blank. A rate of 0 is shown as
// "No" for both recorders.
TEST_F(SetupRulesTest, BurstTextsOfTiltAndPlainRecorders) {
  MakeLogger(TarvikTiltNr, 30);
  const std::vector<uint8_t> list = {0, 5, 10, 20, 50, 100};
  EXPECT_EQ(BurstItemTexts(*ProgramSession().gCurrentLogger, list, false),
            (std::vector<std::string>{"No", "TD-tilt 5Hz", "TD-tilt 10Hz", "Tilt 20Hz", "Tilt 50Hz", "Tilt 100Hz"}));
  EXPECT_EQ(BurstItemTexts(*ProgramSession().gCurrentLogger, list, true, true)[1], "TD-tilt  5Hz");
  EXPECT_EQ(BurstItemTexts(*ProgramSession().gCurrentLogger, list, true)[5], "D-Tilt 100Hz");
  MakeLogger(QBXWiskNr, 20);
  EXPECT_EQ(BurstItemTexts(*ProgramSession().gCurrentLogger, std::vector<uint8_t>{0, 10, 20}, false),
            (std::vector<std::string>{"No", "10 Hz", "20 Hz"}));
}

// One interval of 30 seconds must reach each layer of the definition that is checked here: the
// text, the calculated intervals, the template's interval types and both derived sequences. A
// layer left out would keep values of an earlier setup beside the new ones.
TEST_F(SetupRulesTest, SingleIntervalFillsEveryLayer) {
  MakeLogger(QBXCTDNr, 20);
  def.gBlinkOn = true;
  // 77 is a marker: it must still be there after the store, which shows that the single-interval
  // dialog does not overwrite the seven types the user set up elsewhere.
  def.NmsMeasITs[4].N = 77;  // the multiple definition is left alone
  SingleIntervalLayout layout = SingleIntervalLayoutFor(*ProgramSession().gCurrentLogger, {}, ProgramSession());
  SingleIntervalChoices c;
  c.interval = {0, 0, 30};
  EXPECT_FALSE(StoreSingleIntervalSettings(def, *ProgramSession().gCurrentLogger, layout, c));
  EXPECT_EQ(def.gIntervalText, "00:00:30");
  // The choices above set no count, so the stored one has to come from gDefaultN.
  EXPECT_EQ(def.NmsSiN, gDefaultN);
  for (const TCalcInterval& it : def.NmsIntervals) {
    EXPECT_EQ(it.Seconds, 30);
    EXPECT_EQ(it.HmsSum, 30);
    EXPECT_EQ(it.N, gDefaultN);
  }
  for (const TMeasIT& it : def.NmsTemplateMeasITs) EXPECT_EQ(it.S, 30);
  // With every step pointing to type 1, the sequence describes one interval repeated without
  // change.
  EXPECT_EQ(def.NmsCalcIntSeq.steps, TMeasurementDefinition::AllOnes().steps);
  EXPECT_EQ(def.NmsTemplateIntSeq.steps, TMeasurementDefinition::AllOnes().steps);
  EXPECT_EQ(def.NmsI1N, gDefaultN);
  EXPECT_EQ(def.NmsMeasITs[4].N, 77);
}

// The three rows fence in the exception from both sides: item 10 becomes 11 on firmware 7, stays
// 10 on firmware 8, and item 9 is left alone even on firmware 7. The flag must report exactly the
// case in which the index was altered.
TEST_F(SetupRulesTest, AnOldActivityRecorderGetsTwentyHertzForItemTen) {
  struct Case {
    uint8_t firmware;
    int item;
    uint8_t stored;
    bool changed;
  } cases[] = {{7, 10, 11, true}, {8, 10, 10, false}, {7, 9, 9, false}};
  for (const Case& c : cases) {
    MakeLogger(QbxVessaActNr, c.firmware);
    bool changed = false;
    EXPECT_EQ(CorrectedBurstIndex(*ProgramSession().gCurrentLogger, c.item, changed), c.stored);
    EXPECT_EQ(changed, c.changed);
  }
}

// ---- seven interval types ----

IntervalTypeRows Rows(std::initializer_list<std::pair<int, IntervalTypeRow>> set) {
  IntervalTypeRows rows;
  // Types a test does not mention get 2 minutes times 60, a row that passes the rules and so adds
  // no message of its own.
  for (auto& r : rows) r = {0, 2, 0, 60};
  // Types count from 1 but the rows from 0, so type 3 lands in rows[2]. A type of 0 would index
  // far outside the rows.
  for (const auto& [type, row] : set) rows[std::size_t(type - 1)] = row;
  return rows;
}

// Builds a sequence by repeating the given steps up to step 14; steps count from 1. Seq({1, 2})
// first sets steps 1 and 2, then step 3 copies step 1 and step 4 copies step 2, giving 1, 2, 1, 2
// and so on. The list must not hold more than 14 steps.
TIntSeq Seq(std::initializer_list<uint8_t> steps) {
  TIntSeq seq;
  std::size_t k = 1;
  for (uint8_t s : steps) seq[k++] = s;
  for (; k <= 14; ++k) seq[k] = seq[k - (steps.size())];
  return seq;
}

TEST_F(SetupRulesTest, OnlyTheTypesTheSequenceUsesAreCheckedAndStored) {
  // Type 3 starts with values that differ from its row below. That row is all zero in time and
  // would raise a message if it were checked, so the test fails both when an unused type is
  // checked and when it is stored.
  def.NmsMeasITs[2] = {.H = 1, .M = 1, .S = 1, .N = 11, .G = 0, .Settings = {}};
  const IntervalTypeRows rows = Rows({{1, {0, 5, 0, 12}}, {2, {1, 0, 0, 3}}, {3, {0, 0, 0, 1}}});
  const MultipleIntervalCheck check = CheckIntervalTypes(def, Seq({1, 2}), rows, true, false);
  EXPECT_FALSE(check.message);
  EXPECT_EQ(check.usedTypes, (std::set<int>{1, 2}));
  EXPECT_EQ(def.NmsMeasITs[0].M, 5);
  EXPECT_EQ(def.NmsMeasITs[1].N, 3);
  EXPECT_EQ(def.NmsMeasITs[2].N, 11) << "type 3 is not used and keeps its values";
}

// One row of the table for a single interval type. Null in `first` means that no message may
// appear, while an empty string means that the message is there but this line of it is blank.
struct MultiCase {
  IntervalTypeRow row;
  bool evenRule;
  IntervalTypeRow stored;
  const char* first;
  const char* second;
};

// Counts are rounded up until seconds times count is a multiple of 60: 30 x 61 = 1830 becomes 30 x
// 62 = 1860, and 7 x 100 = 700 becomes 7 x 120 = 840. A forbidden combination loses its seconds,
// but an all-zero time is reported and left as it is. The even rule turns 61 into 62, yet 65535
// goes down to 65534, because 65536 would need more than 16 bits.
TEST_F(SetupRulesTest, IntervalTypeCorrections) {
  const MultiCase cases[] = {
      {{0, 0, 30, 61}, false, {0, 0, 30, 62}, "", "Sec times number must be multiples of 60"},
      {{0, 0, 7, 100}, false, {0, 0, 7, 120}, "", "Sec times number must be multiples of 60"},
      {{0, 1, 30, 61}, false, {0, 1, 0, 61}, "Only the combinations hour, min, sec or hour-min is allowed", ""},
      {{0, 0, 0, 60}, false, {0, 0, 0, 60}, "Not all time interval fields can be zero", ""},
      {{0, 2, 0, 61}, true, {0, 2, 0, 62}, "For a T-only logger the number of measurements must be an even number", ""},
      {{0, 2, 0, 65535},
       true,
       {0, 2, 0, 65534},
       "For a T-only logger the number of measurements must be an even number",
       ""},
      {{0, 2, 0, 61}, false, {0, 2, 0, 61}, nullptr, nullptr},
  };
  for (const MultiCase& c : cases) {
    // Each case begins with a fresh definition, so that a value stored by the case before cannot
    // pass for a result of this one.
    def = TMeasurementDefinition{};
    // A sequence of nothing but 3 makes type 3 the only one checked; its result is stored at index
    // 2.
    const MultipleIntervalCheck check = CheckIntervalTypes(def, Seq({3}), Rows({{3, c.row}}), true, c.evenRule);
    const TMeasIT& it = def.NmsMeasITs[2];
    EXPECT_EQ(it.H, c.stored.h);
    EXPECT_EQ(it.M, c.stored.m);
    EXPECT_EQ(it.S, c.stored.s);
    EXPECT_EQ(it.N, c.stored.n) << c.row.n;
    ASSERT_EQ(bool(check.message), c.first != nullptr);
    if (check.message) {
      EXPECT_EQ(check.message->first, c.first);
      EXPECT_EQ(check.message->second, c.second);
    }
  }
}

// Two rows break different rules: type 1 mixes hours with seconds, and type 2 gives 7 x 10 = 70,
// which is no multiple of 60. Both findings must arrive in one message, each on its own line.
TEST_F(SetupRulesTest, CombinationAndRoundingTogether) {
  const IntervalTypeRows rows = Rows({{1, {1, 0, 5, 60}}, {2, {0, 0, 7, 10}}});
  const MultipleIntervalCheck check = CheckIntervalTypes(def, Seq({1, 2}), rows, true, false);
  ASSERT_TRUE(check.message);
  EXPECT_EQ(check.message->first, "Only the combinations hour, min, sec or hour-min is allowed");
  EXPECT_EQ(check.message->second, "Sec times number must be multiples of 60");
}

TEST_F(SetupRulesTest, TheEvenRuleIsForActiveTemperatureOnlySubTypes) {
  MakeLogger(QBXWiskNr, 20);
  ProgramSession().gCurrentLogger->SetSubTypeActive(true);
  // The expected value is read from the model table instead of being written as true, so the test
  // follows the table. The remaining checks each switch off one condition and must give false.
  EXPECT_EQ(TemperatureOnlyCountRule(*ProgramSession().gCurrentLogger, {}), gHasSubType[QBXWiskNr]);
  EXPECT_FALSE(TemperatureOnlyCountRule(*ProgramSession().gCurrentLogger, {.type3Fw30Mode1 = true}));
  EXPECT_FALSE(TemperatureOnlyCountRule(*ProgramSession().gCurrentLogger, {.sensorMode = 3}));
  ProgramSession().gCurrentLogger->SetSubTypeActive(false);
  EXPECT_FALSE(TemperatureOnlyCountRule(*ProgramSession().gCurrentLogger, {}));
}

// Goes through all recorder types, as the support for a step of 0 differs between them. A stored 0
// is shown as 1 where it is not supported, matching the lowest value that the layout allows there.
TEST_F(SetupRulesTest, NullStepsNeedNullIntervalSupport) {
  TIntSeq stored = Seq({1, 0});
  for (int t = 0; t < int(kLoggerTypeCount); ++t) {
    MakeLogger(TLoggerType(t), 1);
    const bool nulls = ProgramSession().gCurrentLogger->SupportsNullInterval();
    EXPECT_EQ(MultipleIntervalLayoutFor(*ProgramSession().gCurrentLogger, {}, ProgramSession()).sequenceMinimum,
              nulls ? 0 : 1);
    EXPECT_EQ(SequenceToShow(stored, *ProgramSession().gCurrentLogger)[2], nulls ? 0 : 1) << t;
  }
}

TEST_F(SetupRulesTest, MultipleIntervalsFillEveryLayerAndCorrectBursts) {
  MakeLogger(QbxVessaActNr, 7);
  const MultipleIntervalLayout layout =
      MultipleIntervalLayoutFor(*ProgramSession().gCurrentLogger, {}, ProgramSession());
  ASSERT_TRUE(layout.burstVisible);
  ASSERT_TRUE(layout.saveAccVisible);
  // The fifth value of a row is the burst item, 10 in both rows, and the last one asks for the
  // buffer to be saved. On firmware 7 the item has to be stored as 11.
  IntervalTypeRows rows = Rows({{1, {0, 1, 0, 60, 10}}, {2, {0, 5, 0, 12, 10, false, true}}});
  const TIntSeq seq = Seq({1, 2});
  // The check comes before the store, in the order a dialog's OK needs: it puts the times and
  // counts of the used types into the definition.
  CheckIntervalTypes(def, seq, rows, layout.secondsVisible, false);
  EXPECT_TRUE(StoreMultipleIntervalSettings(def, *ProgramSession().gCurrentLogger, layout, rows, seq));
  EXPECT_EQ(def.NmsMeasITs[0].Settings.BurstIndex, 11);
  EXPECT_EQ(def.NmsMeasITs[1].Settings.BurstIndex, 11);
  EXPECT_TRUE(def.NmsMeasITs[1].Settings.SaveActBuffer);
  EXPECT_EQ(def.NmsCalcIntSeq.steps, seq.steps);
  EXPECT_EQ(def.NmsTemplateIntSeq.steps, seq.steps);
  EXPECT_EQ(def.NmsIntervals[1].Seconds, 300);
  EXPECT_EQ(def.NmsIntervals[1].N, 12);
  EXPECT_TRUE(def.NmsIntervals[1].Settings.SaveActBuffer);
  EXPECT_EQ(def.NmsTemplateMeasITs[1].Settings.BurstIndex, 11);
  EXPECT_FALSE(def.NmsTemplateMeasITs[1].Settings.SaveActBuffer) << "the template keeps no buffer option";
  EXPECT_EQ(def.NmsI2M, 5);
  EXPECT_EQ(def.NmsI2N, 12);
}

// ---- two intervals ----

TEST_F(SetupRulesTest, TwoIntervalRows) {
  // Seconds times count decides the first two rows: 7 x 100 = 700 breaks the rule, 7 x 120 = 840
  // keeps it. Whole hours or minutes pass with any count tried here, such as 30 minutes times 7.
  struct Case {
    IntervalTypeRow row;
    bool breaks;
  } cases[] = {
      {{0, 0, 7, 100}, true}, {{0, 0, 7, 120}, false}, {{0, 0, 0, 10}, true},
      {{1, 0, 30, 10}, true}, {{1, 0, 0, 10}, false},  {{0, 30, 0, 7}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntervalRowBreaksRules(c.row), c.breaks) << c.row.h << ":" << c.row.m << ":" << c.row.s;
    // The row is tried in both positions beside a valid partner, so a check that looked at only
    // one of the two intervals would fail.
    const TwoIntervals first{c.row, {0, 2, 0, 60}}, second{{0, 2, 0, 60}, c.row};
    EXPECT_EQ(bool(CheckTwoIntervals(first)), c.breaks);
    EXPECT_EQ(bool(CheckTwoIntervals(second)), c.breaks);
  }
  // An all-zero time gets the same two lines here, although 0 x 1 is a multiple of 60; the
  // seven-type dialog has a text of its own for this case.
  const auto message = CheckTwoIntervals({{0, 0, 0, 1}, {0, 2, 0, 60}});
  ASSERT_TRUE(message);
  EXPECT_EQ(message->first, "Only the combinations hour, min, sec or hour-min is allowed");
  EXPECT_EQ(message->second, "Sec times number must be multiples of 60");
}

TEST_F(SetupRulesTest, TwoIntervalsAlternateOverAllSteps) {
  def.NmsMeasITs[0].N = 99;
  StoreTwoIntervalSettings(def, {{1, 30, 0, 100}, {0, 0, 20, 500}});
  EXPECT_EQ(def.NmsMiH1, 1);
  EXPECT_EQ(def.NmsMiN2, 500);
  // Odd steps use the first interval and even steps the second, through to step 14.
  for (std::size_t k = 1; k <= 14; ++k) {
    EXPECT_EQ(def.NmsCalcIntSeq[k], k % 2 ? 1 : 2);
    EXPECT_EQ(def.NmsTemplateIntSeq[k], k % 2 ? 1 : 2);
  }
  // Only index 1 holds the second interval. The unused places from 2 on repeat the first one, 1:30
  // hours or 5400 seconds with its count of 100.
  for (std::size_t i = 2; i < 7; ++i) {
    EXPECT_EQ(def.NmsIntervals[i].Seconds, 5400);
    EXPECT_EQ(def.NmsIntervals[i].N, 100);
  }
  EXPECT_EQ(def.NmsIntervals[1].Seconds, 20);
  EXPECT_EQ(def.NmsIntervals[1].HmsSum, 20);
  EXPECT_EQ(def.NmsI2S, 20);
  EXPECT_EQ(def.NmsMeasITs[0].N, 99) << "the seven types are left alone";
}

// ---- the base part ----

TEST_F(SetupRulesTest, ATooEarlyStartIsMovedAndTold) {
  MakeLogger(QBXCTDNr, 20);
  // Three minutes after 10:00:30 is 10:03:30, and the next full minute is 10:04:00, the start
  // expected below. The tolerance of 1e-9 day is less than a millisecond.
  const TDateTime now = EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 30, 0);
  TDateTime stored = 0;
  auto correction = StoreBaseSettings(def, *ProgramSession().gCurrentLogger, {now, true, 12}, now, stored);
  ASSERT_TRUE(correction);
  EXPECT_NEAR(stored, EncodeDate(2026, 12, 14) + EncodeTime(10, 4, 0, 0), 1e-9);
  EXPECT_EQ(correction->firstText, "The Start time must be set to at least 3 minutes future value");
  EXPECT_TRUE(def.NmsMultiMode);
  EXPECT_EQ(def.NmsCalcDays, 12);
  EXPECT_NEAR(def.StartDateTime(), stored, 1e-9);
  // Exactly the earliest start is accepted unchanged.
  EXPECT_FALSE(StoreBaseSettings(def, *ProgramSession().gCurrentLogger, {stored, false, 7}, now, stored));
}

// Dates count in days, so the limit lies at 45 days: a start exactly 45 days ahead is refused, and
// one about a quarter of an hour earlier is accepted. From the second firmware bound on, even 100
// days are allowed.
TEST_F(SetupRulesTest, TheMaximumStartDelayOfMsoRecorders) {
  const TDateTime now = EncodeDate(2026, 12, 14);
  int checked = 0;
  for (int t = 0; t < int(kLoggerTypeCount); ++t) {
    const uint8_t mso = gMsoMinVersion[TLoggerType(t)], rst = gRstMinVersion[TLoggerType(t)];
    // A model takes part only if there is firmware from the first bound up to, but not including,
    // the second; otherwise no version exists to which the limit applies.
    if (mso >= rst || mso == 255) continue;
    MakeLogger(TLoggerType(t), mso);
    EXPECT_TRUE(StartBeyondMaximumDelay(*ProgramSession().gCurrentLogger, now + 45, now)) << t;
    EXPECT_FALSE(StartBeyondMaximumDelay(*ProgramSession().gCurrentLogger, now + 44.99, now)) << t;
    MakeLogger(TLoggerType(t), rst);
    EXPECT_FALSE(StartBeyondMaximumDelay(*ProgramSession().gCurrentLogger, now + 100, now)) << t;
    ++checked;
  }
  // Without this the test would also pass if the loop had skipped every model.
  EXPECT_GT(checked, 0);
}

// The expected value uses the same conversion as the program, so the test holds in whatever time
// zone it runs. The other recorder must return the local time bit for bit, hence the exact
// comparison.
TEST_F(SetupRulesTest, TheSatelliteTagStartsInUtc) {
  MakeLogger(PTHessalNr, 20);
  const TDateTime local = EncodeDate(2026, 7, 1) + EncodeTime(12, 0, 0, 0);
  EXPECT_NEAR(FrameStartToRecorderTime(*ProgramSession().gCurrentLogger, local), TUtc::LocalTimeToUtcTime(local), 1e-9);
  MakeLogger(QBXCTDNr, 20);
  EXPECT_EQ(FrameStartToRecorderTime(*ProgramSession().gCurrentLogger, local), local);
}

}  // namespace
}  // namespace velmora::test
