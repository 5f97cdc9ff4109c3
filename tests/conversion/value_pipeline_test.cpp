/*
 * Checks the decisions made for each measurement during a conversion: whether it lies in the
 * user's range, what pasteurisation and CO2 text it adds, and which channels it carries. The
 * pasteurisation state and the selectors' counters are passed by reference and live on between
 * calls, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "conversion/value_pipeline.h"

using namespace velmora;

TEST(ValuePipeline, UserConvertRange) {
  ConvertRange r;
  r.isReconversion = true;
  r.gReconAllMeas = false;
  r.gConvertFromNr = 10;
  r.gConvertToNr = 20;
  for (int n : {9, 10, 20, 21}) EXPECT_EQ(InUserConvertRange(r, n, 1000), n >= 10 && n <= 20) << n;
  r.gReconvertFlag = true;
  // With the flag set, the clock record's time is an upper limit too: 1000.25 passes and 1000.75
  // does not. NaN stands for no clock record and lifts the limit.
  r.clockRecordDateTime = 1000.5;
  EXPECT_TRUE(InUserConvertRange(r, 15, 1000.25));
  EXPECT_FALSE(InUserConvertRange(r, 15, 1000.75));
  r.clockRecordDateTime = std::nan("");
  EXPECT_TRUE(InUserConvertRange(r, 15, 1000.75));
  EXPECT_TRUE(InUserConvertRange(ConvertRange{}, 99999, 0));  // not a reconversion
}

TEST(ValuePipeline, PasteurisationUnitsAndCo2) {
  PasteurisationState s;
  s.applies = true;
  s.decimalsPu = 3;
  EXPECT_EQ(PasteurisationAndCo2(s, "01-03-26", "10:00:00", true, 60, 1, 60), "\t1.000\t____");
  EXPECT_EQ(s.secondsAbove, 60);
  EXPECT_DOUBLE_EQ(s.startTime, DateTimeFromTexts("01-03-26", "10:00:00", false));
  // The second minute, at 66.94, adds about 9.98 units to the 1 from the minute at 60, so the
  // total is near 10.98.
  PasteurisationAndCo2(s, "01-03-26", "10:01:00", true, 60, 1, 66.94L);
  EXPECT_NEAR(static_cast<double>(s.puTotal), 1 + 9.98, 0.05);
  PasteurisationAndCo2(s, "01-03-26", "10:02:00", false, 60, 1, 20);
  EXPECT_DOUBLE_EQ(s.endTime, DateTimeFromTexts("01-03-26", "10:02:00", false));
  EXPECT_NEAR(static_cast<double>(s.gMaxCo2), 3.29, 0.005);
  EXPECT_EQ(s.gMaxCo2Text, "3.29");
  PasteurisationState other;
  EXPECT_EQ(PasteurisationAndCo2(other, "01-03-26", "10:00:00", false, 60, 1, 70), "");
}

TEST(ValuePipeline, PrimarySecondarySelectors) {
  TPrimSecSettings s{true, true, false, 3};
  uint16_t c = 0;
  ChannelOnlyFlags f;
  for (int i = 0; i < 5; ++i) {
    SelectPrimarySecondaryBasic(s, c, f);  // a counter that stays 0: always temperature only
    EXPECT_TRUE(f.firstChannelOnly);
    EXPECT_FALSE(f.secondChannelOnly);
  }
  c = 2;
  SelectPrimarySecondaryBasic(s, c, f);
  EXPECT_FALSE(f.firstChannelOnly);
  // With default settings the selector resets the counter, here from 7 to 0, and clears both
  // flags.
  c = 7;
  SelectPrimarySecondaryBasic({}, c, f);
  EXPECT_EQ(c, 0);
  EXPECT_FALSE(f.firstChannelOnly || f.secondChannelOnly);

  // Heart rate: every third measurement primary.
  c = 0;
  bool primary = false;
  std::vector<bool> seen;
  for (int n = 1; n <= 6; ++n) {
    SelectPrimarySecondaryHeart(s, n, c, primary);
    seen.push_back(primary);
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true}));
  // The counter must start from 0 again for the second run. With the same N of 3, the heart
  // selector marks measurements 2, 4 and 6 as primary, the activity selector 3 and 6.
  c = 0;
  seen.clear();
  for (int n = 1; n <= 6; ++n) {
    SelectPrimarySecondaryActivity(s, n, c, primary);
    seen.push_back(primary);
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, false, true}));

  BirdChannelFlags b;
  c = 0;
  SelectPrimarySecondaryBird({true, false, true, 5}, 1, c, b);
  EXPECT_TRUE(b.secondChannelOnly);
  // At counter 2 the bird selector sets the marker in place of the second-channel-only flag that
  // counter 0 gave.
  c = 2;
  SelectPrimarySecondaryBird({true, false, true, 5}, 1, c, b);
  EXPECT_TRUE(b.secondChannelMarker);
  EXPECT_FALSE(b.secondChannelOnly);
  // Slot element 2 selects the first channel, element 3 the second, and element 4 becomes N.
  const TIntervalSlotSettings slot{1, 0, 1, 0, 4};
  const TPrimSecSettings fromSlot = PrimSecFromSlot(slot);
  EXPECT_TRUE(fromSlot.On && fromSlot.SecondaryFirstChannel && !fromSlot.SecondarySecondChannel);
  EXPECT_EQ(fromSlot.N, 4);
}
