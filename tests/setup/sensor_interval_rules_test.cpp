// The interval features of heart-rate and activity recorders and the checks of
// their setup dialogs, on the cases the dialogs must get right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_variables.h"
#include "setup/nms_interval.h"
#include "setup/sensor_interval_rules.h"
#include "setup_fixture.h"

namespace velmora::test {
namespace {

using F = TFeatureSetting;
using C = SensorCorrection;
using SensorRulesTest = SetupTest;

// Records what the view is told.
struct RecordingView : IIntervalSettingsView {
  // The feature is written as its number, so the expected strings below use 1 for continuous, 2
  // for saved ECG, 3 for primary and 4 for the big heart buffer.
  void FeatureActiveChanged(int index, F f, bool on) override {
    said.push_back("active " + std::to_string(index) + " " + std::to_string(int(f)) + (on ? " on" : " off"));
  }
  void FeatureEnabledChanged(int index, F f, bool on) override {
    said.push_back("enabled " + std::to_string(index) + " " + std::to_string(int(f)) + (on ? " on" : " off"));
  }
  std::vector<std::string> said;
};

// Type 33 at firmware 5 in production mode has continuous ECG and saved ECG.
TEST_F(SensorRulesTest, SavedEcgContinuousAndPrimaryExcludeEachOtherOnAHeartRecorder) {
  ProgramSession().gProductionMode = true;
  const TCurrentLogger& logger = MakeLogger(TLoggerType(33), 5);
  RecordingView view;
  auto interval = TNmsInterval::CreateDefault(3, &view, logger, ProgramSession());
  interval->SetActive(F::ifsECG, true);
  // The switched feature is reported first, then the features it blocks in ascending number.
  // Feature 4 stays enabled and so gets no message.
  EXPECT_EQ(view.said, (std::vector<std::string>{"active 3 2 on", "enabled 3 1 off", "enabled 3 3 off"}));
  EXPECT_FALSE(interval->IsEnabled(F::ifsContinuous));
  EXPECT_FALSE(interval->IsEnabled(F::ifsPrimarySecondary));
  EXPECT_TRUE(interval->IsEnabled(F::ifsBigHrBuffer)) << "long ECG goes with everything";
  // A blocked feature is refused silently, on or off.
  view.said.clear();
  // ifsPrimarySecondary is blocked while saved ECG is on. Both requests must leave the state and
  // the message list as they were, so a caller learns of the refusal by asking IsActive.
  interval->SetActive(F::ifsPrimarySecondary, true);
  interval->SetActive(F::ifsPrimarySecondary, false);
  EXPECT_FALSE(interval->IsActive(F::ifsPrimarySecondary));
  EXPECT_TRUE(view.said.empty());
  interval->SetActive(F::ifsECG, false);
  EXPECT_EQ(view.said, (std::vector<std::string>{"active 3 2 off", "enabled 3 1 on", "enabled 3 3 on"}));
  EXPECT_TRUE(interval->IsEnabled(F::ifsContinuous));
}

// One feature is switched on in a fresh interval, then the three that may exclude each other are
// looked at. For type 19 with saved ECG on, the wanted results are false, true, false: saved ECG
// doesn't block itself, while continuous and primary are blocked.
TEST_F(SensorRulesTest, WhatBlocksWhatDependsOnTheRecorder) {
  struct Case {
    int type;
    uint8_t firmware;
    bool production;
    F on;
    bool continuousEnabled, ecgEnabled, primaryEnabled;
  } cases[] = {
      // heart rate without continuous measurement: saved ECG and a primary exclude each other
      // (continuous measurement, which the recorder lacks, is blocked with them)
      {19, 20, false, F::ifsECG, false, true, false},
      {19, 20, false, F::ifsPrimarySecondary, false, false, true},
      // heart rate with continuous measurement: pairwise
      {33, 5, true, F::ifsContinuous, true, false, false},
      // the two mode models: nothing blocks anything
      {38, 5, true, F::ifsECG, true, true, true},
      {41, 5, true, F::ifsPrimarySecondary, true, true, true},
      // no saved ECG on the recorder: its flag blocks nothing; a primary blocks only unsupported features
      {5, 20, false, F::ifsECG, true, true, true},
      {5, 20, false, F::ifsPrimarySecondary, false, false, true},
  };
  for (const Case& c : cases) {
    // The mode is set anew for each case, since it stays in the session and would otherwise carry
    // over from the case before.
    ProgramSession().gProductionMode = c.production;
    const TCurrentLogger& logger = MakeLogger(TLoggerType(c.type), c.firmware);
    // A null view is accepted here: SetActive below still applies the rules, with nobody to tell.
    auto interval = TNmsInterval::CreateDefault(1, nullptr, logger, ProgramSession());
    interval->SetActive(c.on, true);
    EXPECT_TRUE(interval->IsActive(c.on)) << c.type;
    EXPECT_EQ(interval->IsEnabled(F::ifsContinuous), c.continuousEnabled) << c.type << " " << int(c.on);
    EXPECT_EQ(interval->IsEnabled(F::ifsECG), c.ecgEnabled) << c.type << " " << int(c.on);
    EXPECT_EQ(interval->IsEnabled(F::ifsPrimarySecondary), c.primaryEnabled) << c.type << " " << int(c.on);
    EXPECT_TRUE(interval->IsEnabled(F::ifsBigHrBuffer));
  }
}

// A feature blocked by two becomes enabled when both are off, and the view hears it once.
TEST_F(SensorRulesTest, TwoBlockersMustBothGo) {
  const TCurrentLogger& logger = MakeLogger(TLoggerType(19), 20);
  RecordingView view;
  // The constructor is used in place of CreateDefault so that the two constraints added below are
  // the ones in force. With the default rules of type 19, saved ECG would block
  // ifsPrimarySecondary and the second SetActive would be refused.
  TNmsInterval interval(2, &view, logger, ProgramSession());
  interval.AddConstraint(F::ifsECG, {F::ifsBigHrBuffer});
  interval.AddConstraint(F::ifsPrimarySecondary, {F::ifsBigHrBuffer});
  interval.SetActive(F::ifsECG, true);
  interval.SetActive(F::ifsPrimarySecondary, true);
  view.said.clear();
  interval.SetActive(F::ifsECG, false);
  EXPECT_FALSE(interval.IsEnabled(F::ifsBigHrBuffer));
  interval.SetActive(F::ifsPrimarySecondary, false);
  EXPECT_TRUE(interval.IsEnabled(F::ifsBigHrBuffer));
  EXPECT_EQ(view.said, (std::vector<std::string>{"active 2 2 off", "active 2 3 off", "enabled 2 4 on"}));
}

// One interval type through the checks: what it becomes and the message it gives.
TEST_F(SensorRulesTest, IntervalTypeCorrections) {
  // Each row gives an interval type before and after correction. Example: 45 s times 10 is 450 s,
  // no multiple of 60; 11 gives 495 s and 12 gives 540 s, so the count goes up to 12.
  struct Case {
    const char* what;
    int type;
    // The values are hours, minutes, seconds, count, secondary counter and primary choice, where
    // choice 0 is normal. Two flags may follow, for continuous ECG and long ECG; fields left out
    // at the end of a row take their defaults.
    SensorRow row;
    // Where no value can be chosen for the user, as with an all-zero interval or one minute in
    // mode 0, this equals row and the message asks for a change. Disallowed counters go up to the
    // next allowed value, for example 5 to 7 where 3, 7, 11 and so on are allowed; a normal
    // interval has its counter cleared.
    SensorRow want;
    const char* first;
    const char* second;
    C flag;
  } cases[] = {
      {"seconds with hours",
       5,
       {1, 0, 30, 60},
       {1, 0, 0, 60},
       "Only the combinations hour, min, sec or hour-min is allowed",
       "",
       C::combination},
      {"45 s x 10",
       5,
       {0, 0, 45, 10},
       {0, 0, 45, 12},
       "",
       "Sec times number must be multiples of 60",
       C::secondsTimesCount},
      {"all zero",
       5,
       {0, 0, 0, 60},
       {0, 0, 0, 60},
       "All the time interval fields are zero",
       "Please correct this",
       C::allZero},
      {"odd rule, counter 4",
       5,
       {0, 10, 0, 60, 4, 1},
       {0, 10, 0, 60, 5, 1},
       "Only the 0,3,5,7,9..255 secondary counter values are allowed",
       "Secondary counter was corrected",
       C::oddCounter},
      {"odd rule, counter 1",
       19,
       {0, 10, 0, 60, 1, 1},
       {0, 10, 0, 60, 3, 1},
       "Only the 0,3,5,7,9..255 secondary counter values are allowed",
       "Secondary counter was corrected",
       C::oddCounter},
      {"odd rule, counter 0, N 61",
       5,
       {0, 10, 0, 61, 0, 1},
       {0, 10, 0, 62, 0, 1},
       "If not Normal and secondary counter = 0 then\rprimary counter should be an equal number.",
       "Primary counter was corrected",
       C::evenCount},
      {"light, counter 0, N 61",
       18,
       {0, 10, 0, 61, 0, 1},
       {0, 10, 0, 64, 0, 1},
       "If not TL-normal and secondary counter = 0 then\rprimary counter should be dividable by four",
       "Primary counter was corrected",
       C::countByFour},
      {"light, counter 5",
       18,
       {0, 10, 0, 70, 5, 1},
       {0, 10, 0, 70, 7, 1},
       "Only the 0,3,7,11,15..255 secondary counter values are allowed",
       "Secondary counter was corrected",
       C::birdCounter},
      {"tilt, counter 3, N 100",
       14,
       {0, 10, 0, 100, 3, 1},
       {0, 10, 0, 99, 3, 1},
       "Primary counter must be dividable with secondary counter",
       "Primary counter was corrected",
       C::countDividable},
      {"tilt, counter 1",
       14,
       {0, 10, 0, 100, 1, 1},
       {0, 10, 0, 100, 2, 1},
       "Secondary counter = 1 not allowed",
       "Secondary counter was corrected",
       C::counterOne},
      {"normal with counter 5",
       5,
       {0, 10, 0, 60, 5, 0},
       {0, 10, 0, 60, 0, 0},
       "If Normal then secondary counter should be 0",
       "Secondary counter was corrected",
       C::normalCounter},
      {"activity, second primary, G 4, N 12",
       34,
       {0, 10, 0, 12, 4, 2},
       {0, 10, 0, 16, 4, 2},
       "Primary counter must be dividable by two times secondary counter",
       "Primary counter was corrected",
       C::countByTwoCounters},
      {"activity, temperature primary, G 4, N 13",
       34,
       {0, 10, 0, 13, 4, 1},
       {0, 10, 0, 56, 4, 1},
       "If Temperature is primary then\rprimary counter should be an equal number.\rand dividable secondary",
       "Primary counter was corrected",
       C::temperaturePrimaryCount},
      {"activity, normal, N 61",
       34,
       {0, 10, 0, 61, 0, 0},
       {0, 10, 0, 62, 0, 0},
       "Primary counter must be dividable by two",
       "Primary counter was corrected",
       C::countByTwo},
      {"mode 0 with one minute",
       38,
       {0, 1, 0, 60, 0, 0},
       {0, 1, 0, 60, 0, 0},
       "Interval time must be longer than 1 minute",
       "Please change the Interval time",
       C::oneMinute},
      {"mode 0 with 1:30",
       38,
       {0, 1, 30, 60, 0, 0},
       {0, 1, 0, 60, 0, 0},
       "Only the combinations hour, min, sec or hour-min is allowed",
       "",
       C::combination},
      {"mode 1 with 10 s",
       38,
       {0, 0, 10, 60, 0, 1},
       {0, 0, 15, 60, 0, 1},
       "Seconds selection error",
       "With normal-ECG minimum 15sec are allowed",
       C::normalEcgSeconds},
      {"mode 1 with 10 s, long ECG",
       41,
       {0, 0, 10, 60, 0, 1, false, true},
       {0, 0, 30, 60, 0, 1, false, true},
       "Seconds selection error",
       "With Long ECG minimum 30sec are allowed",
       C::longEcgSeconds},
      // The count correction would not fit the count: the count stays and OK is refused.
      {"count past its register",
       34,
       {0, 10, 0, 65533, 255, 1},
       {0, 10, 0, 65534, 255, 1},
       "The corrected primary counter would be larger than 65535",
       "Please lower the primary or the secondary counter",
       C::countTooLarge},
  };
  // The count rules differ in direction: with counter 3 a count of 100 falls to 99, while with
  // counter 4 a count of 12 rises to 16, the next multiple of two times 4. With temperature as
  // primary, 13 becomes 56, which is the next even number, 14, times the counter 4.
  for (const Case& c : cases) {
    // The context is built from the type of the row, with the seconds minimum that holds outside
    // production: 15 s for normal ECG and 30 s with long ECG, which are also the numbers in the
    // messages.
    const SensorCheckContext context{c.type, MultipleOddCounterRule(c.type), false, 5, EcgSecondsMinimumFor(false)};
    SensorRow row = c.row;
    SensorCorrections flags;
    CorrectIntervalType(row, context, flags);
    EXPECT_EQ(row.h, c.want.h) << c.what;
    EXPECT_EQ(row.m, c.want.m) << c.what;
    EXPECT_EQ(row.s, c.want.s) << c.what;
    EXPECT_EQ(row.n, c.want.n) << c.what;
    EXPECT_EQ(row.g, c.want.g) << c.what;
    EXPECT_TRUE(Has(flags, c.flag)) << c.what;
    const auto message = SensorCorrectionMessage(flags, context.minimum);
    ASSERT_TRUE(message.has_value()) << c.what;
    EXPECT_EQ(message->caption, "Interval correction");
    EXPECT_EQ(message->first, c.first) << c.what;
    EXPECT_EQ(message->second, c.second) << c.what;
  }
}

TEST_F(SensorRulesTest, ContinuousEcgMustBeShorterThanTheInterval) {
  // The context carries a continuous time of 60 and the row is one minute, thus 60 s. Equal is not
  // longer, so the row is flagged.
  const SensorCheckContext context{33, true, true, 60, EcgSecondsMinimumFor(true)};
  SensorRow row{0, 1, 0, 60, 0, 0, true};
  SensorCorrections flags;
  CorrectIntervalType(row, context, flags);
  const auto message = SensorCorrectionMessage(flags, context.minimum);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->first, "Interval time must be longer than the Continuous ECG time");
  EXPECT_EQ(message->second, "Please change either the Interval time or the Continuous ECG time");
  SensorRow longer{0, 2, 0, 60, 0, 0, true};
  // A new flag set, so that the continuous flag of the first run can't leak into this check. Two
  // minutes are 120 s and pass.
  SensorCorrections none;
  CorrectIntervalType(longer, {33, true, true, 60, {}}, none);
  EXPECT_FALSE(Has(none, C::continuous));
}

TEST_F(SensorRulesTest, HeartSecondsAndFilter) {
  const EcgSecondsMinimum outside = EcgSecondsMinimumFor(false), production = EcgSecondsMinimumFor(true);
  // Turns an optional box into one string, empty when the check has no objection, so acceptance
  // and message are compared the same way.
  const auto text = [](const std::optional<SensorBox>& box) { return box ? box->caption + ": " + box->text : ""; };
  EXPECT_EQ(text(HeartSecondsCheck({0, 0, 10, 60}, outside)),
            "Second interval error: Interval must be at least 15 seconds");
  // The same 10 s pass with the production minimum. With long ECG that minimum is 8 s, so 5 s are
  // refused next.
  EXPECT_EQ(text(HeartSecondsCheck({0, 0, 10, 60}, production)), "");
  EXPECT_EQ(text(HeartSecondsCheck({0, 0, 5, 60, 0, 0, false, true}, production)),
            "Second interval error: Interval must be at least 8 seconds");
  EXPECT_EQ(text(HeartSecondsCheck({0, 0, 10, 60, 0, 1}, outside)), "") << "no heart rate with a primary and counter 0";
  EXPECT_EQ(text(HeartSecondsCheck({0, 0, 10, 60, 3, 1}, outside)),
            "Second interval error: Interval must be at least 15 seconds");
  // A refusal needs both choice 11 and the default caption: the two checks after it change one of
  // them at a time and get no box.
  EXPECT_EQ(text(FilterSelectionCheck(11, kDefaultImportFilterCaption)),
            "Filter selection error: Please select another filter or import a filter");
  EXPECT_EQ(text(FilterSelectionCheck(11, "My filter")), "");
  EXPECT_EQ(text(FilterSelectionCheck(3, kDefaultImportFilterCaption)), "");
}

TEST_F(SensorRulesTest, SingleIntervalSecondaryCounter) {
  struct Case {
    int type, choice;
    uint16_t counter;
    // The mark is -1 and not 0, because 0 is a real correction: the last row clears counter 5.
    int corrected;  // -1 accepted
    const char* text;
  } cases[] = {
      {5, 1, 1, 3, "Only values 0,3,5,7,9 -> 255 are allowed \rSecondary counter was changed"},
      {5, 1, 4, 5, "Only values 0,3,5,7,9 -> 255 are allowed \rSecondary counter was changed"},
      {5, 1, 3, -1, ""},
      {5, 1, 0, -1, ""},
      {18, 1, 4, 7, "Only values 0,3,7,11 -> 255 are allowed \rSecondary counter was changed"},
      {18, 1, 5, 7, "Only values 0,3,7,11 -> 255 are allowed \rSecondary counter was changed"},
      {18, 1, 6, 7, "Only values 0,3,7,11 -> 255 are allowed \rSecondary counter was changed"},
      {18, 1, 2, 3, "Only values 0,3,7,11 -> 255 are allowed \rSecondary counter was changed"},
      {18, 1, 255, -1, ""},
      {32, 1, 7, 8, "Only values 0,2,4,6 -> 254 are allowed \rSecondary counter was changed"},
      {34, 1, 32, 30, "Primary (65520) must be a multiple of secondary\rSecondary counter was changed"},
      {34, 1, 16, -1, ""},
      {34, 1, 30, -1, ""},
      {20, 1, 1, -1, ""},
      {23, 1, 1, -1, ""},
      {14, 1, 1, 2, "1 is not allowed \rSecondary counter was changed"},
      {5, 0, 5, 0, "With Normal sampling, then no secondary\rSecondary counter was cleared"},
  };
  // Types 5, 18 and 32 move up to the next allowed value, such as 4 to 7 for type 18. Type 34 goes
  // down instead: 65520 / 32 is 2047.5 and 65520 / 31 is not whole either, while 65520 / 30 is
  // 2184.
  for (const Case& c : cases) {
    const auto check = CheckSecondaryCounter(c.type, SingleOddCounterRule(c.type), c.choice, c.counter, 0, 0, 10);
    EXPECT_EQ(check ? int(check->corrected) : -1, c.corrected) << c.type << " " << c.counter;
    if (check) {
      EXPECT_EQ(check->box.caption, "Secondary counter error");
      EXPECT_EQ(check->box.text, c.text);
    }
  }
}

TEST_F(SensorRulesTest, SingleIntervalCountAndRegisters) {
  // 65532 is the largest multiple of 4 that fits below 65535. With counter 11 the count divides by
  // 44: 1489 times 44 is 65516, and one more step would be 65560.
  EXPECT_EQ(SingleIntervalCount(18, 1, 0), 65532);
  EXPECT_EQ(SingleIntervalCount(18, 1, 11), 65516);
  EXPECT_EQ(SingleIntervalCount(5, 1, 7), 65520);
  EXPECT_EQ(SingleIntervalCount(5, 0, 0), 65520);
  // 1 times 60 plus 30 is 90, times 3 is 270. The next call would give 99 times 60 times 255,
  // which is 1514700 and far above 65535, so it returns no value.
  EXPECT_EQ(RfPeriod(1, 30, 3), 270);
  EXPECT_FALSE(RfPeriod(99, 0, 255).has_value()) << "refused rather than cut";
  // A second value above the first is cut to one less than the first, here 15 to 9. With 0 as the
  // first there is no such value, so 3 is refused, while 0 with 0 is taken as it is.
  EXPECT_EQ(RetransmitInterval(10, 15), 9);
  EXPECT_EQ(RetransmitInterval(10, 5), 5);
  EXPECT_EQ(RetransmitInterval(0, 0), 0);
  EXPECT_FALSE(RetransmitInterval(0, 3).has_value());
}

}  // namespace
}  // namespace velmora::test
