// The rules behind the logic, satellite-tag and transmitter setup dialogs,
// on tables of cases worked out by hand.
#include <gtest/gtest.h>

#include "core/calibration_ranges.h"
#include "core/date_time.h"
#include "core/features.h"
#include "setup/logic_limit_rules.h"
#include "setup/satellite_tag_rules.h"
#include "setup/telemetry_tx_rules.h"

namespace velmora {
namespace {

TEST(LogicLimitRules, TheFrameShowsTheStoredChoice) {
  struct Case {
    bool supported;
    TLogicType type;
    TLogicSource source;
    bool typeVisible, groupEnabled;
    TLogicSource checked;
  };
  // The first two rows differ only in `supported`. With a switch, ltCl disables the group and
  // checks lsDisabled; without one, the same stored values leave the group enabled with lsUser
  // checked.
  const Case cases[] = {
      {false, ltCl, lsUser, false, true, lsUser},     // no switch: the stored switch choice does not apply
      {true, ltCl, lsUser, true, false, lsDisabled},  // switch only: no depth limit
      {true, ltDlCl, lsFactory, true, true, lsFactory},
      {true, ltDl, lsLast, true, true, lsLast},
      {true, ltDl, TLogicSource(7), true, true, lsDisabled},  // an unknown source
  };
  for (const Case& c : cases) {
    const LogicFrameView v = LogicFrameToShow(c.supported, c.type, c.source, false, 1, 2, 3);
    EXPECT_EQ(v.typeVisible, c.typeVisible) << int(c.type) << ' ' << int(c.source);
    EXPECT_EQ(v.groupEnabled, c.groupEnabled) << int(c.type) << ' ' << int(c.source);
    EXPECT_EQ(v.checked, c.checked) << int(c.type) << ' ' << int(c.source);
    EXPECT_FALSE(v.recorderValuesVisible);
  }
}

TEST(LogicLimitRules, WhatTheFrameStores) {
  // The session is shared by the whole program, so both values are put back at the end. The checks
  // in between are EXPECT, which lets a failing case still reach those lines.
  const int32_t savedFactor = ProgramSession().gMsFactor;
  const TRangeBins savedBins = ProgramSession().gPressRangeBins;
  ProgramSession().gMsFactor = 50;
  ProgramSession().gPressRangeBins.Bin1 = 40;  // bin 0: -40 * 50 / 1000 = -2.0, +0.5 towards zero -> -1
  struct Case {
    bool typeVisible;
    TLogicType item;
    TLogicSource checked;
    TLogicType type;
    TLogicSource source;
    int32_t user;
  };
  const Case cases[] = {
      {false, ltCl, lsUser, ltDl, lsUser, 25},     // hidden choice: depth limit only
      {true, ltCl, lsUser, ltCl, lsDisabled, -1},  // switch only: disabled, metres of bin 0
      {true, ltDlCl, lsDisabled, ltDlCl, lsDisabled, -1},
      {true, ltDlCl, lsFactory, ltDlCl, lsFactory, 77},  // factory: the stored metres stay
      {true, ltDl, lsLast, ltDl, lsLast, 77},
  };
  for (const Case& c : cases) {
    // 25 is the depth entered by the user and 77 the one already stored. lsUser takes 25,
    // lsFactory and lsLast keep 77, and lsDisabled takes the -1 worked out from bin 0.
    const LogicChoice got = StoredLogicChoice(c.typeVisible, c.item, c.checked, 25, 77);
    EXPECT_EQ(got.type, c.type) << int(c.item) << ' ' << int(c.checked);
    EXPECT_EQ(got.source, c.source) << int(c.item) << ' ' << int(c.checked);
    EXPECT_EQ(got.user, c.user) << int(c.item) << ' ' << int(c.checked);
  }
  ProgramSession().gMsFactor = savedFactor;
  ProgramSession().gPressRangeBins = savedBins;
}

TEST(SatelliteTagRules, PositionsKeepTheirHemisphere) {
  struct Case {
    // The hemisphere is a flag of its own because zero degrees cannot carry a sign: 0° 30' south
    // has to become -0.5.
    PositionParts parts;
    double limit;
    double degrees;
  };
  const Case cases[] = {
      {{0, 30, 0, true}, 90, -0.5},  // less than a degree south stays south
      {{0, 0, 36, false}, 90, 0.01},    {{10, 15, 36, true}, 180, -10.26},
      {{90, 30, 0, false}, 90, 90},  // beyond the pole: the pole
      {{180, 59, 59, true}, 180, -180},
  };
  // The limit applies to the size and the sign follows, so 180° 59' 59" west gives -180. An
  // ordinary case: 10 + 15/60 + 36/3600 = 10.26.
  for (const Case& c : cases) EXPECT_NEAR(PositionDegrees(c.parts, c.limit), c.degrees, 1e-9) << c.degrees;

  struct Back {
    double degrees;
    int d, m, s;
    bool negative;
  };
  // In the last row 0.99999 of a degree is 3599.964 s, which rounds to 3600. It must carry over
  // into 46 full degrees and not show 60 seconds or 60 minutes.
  const Back backs[] = {{-0.5, 0, 30, 0, true}, {10.26, 10, 15, 36, false}, {-45.99999, 46, 0, 0, true}};
  for (const Back& b : backs) {
    const PositionParts p = PositionPartsOf(b.degrees);
    EXPECT_EQ(p.degrees, b.d) << b.degrees;
    EXPECT_EQ(p.minutes, b.m) << b.degrees;
    EXPECT_EQ(p.seconds, b.s) << b.degrees;
    EXPECT_EQ(p.negative, b.negative) << b.degrees;
  }
}

TEST(SatelliteTagRules, BulkCountsAndDaysToRelease) {
  // The first argument is in minutes; of the interval that follows, the second argument is hours
  // and the last seconds. Here 120 s / 20 s = 6.
  EXPECT_EQ(BulkCountFor(2, 0, 0, 20), 6);
  // No time at all would give a count of 0, which is raised to the minimum of 1.
  EXPECT_EQ(BulkCountFor(0, 0, 0, 20), 1);
  EXPECT_EQ(BulkCountFor(59, 1, 0, 0), 1);  // 3540 s / 3600 s = 0 -> 1
  EXPECT_EQ(BulkCountFor(10, 0, 0, 0), 1);  // no interval: no division
  EXPECT_EQ(BulkCountFor(59, 0, 0, 1), 3540);

  const TDateTime start = EncodeDate(2026, 12, 15) + EncodeTime(23, 0, 0, 0);
  // Only 29 days and 2 hours pass, yet the answer is 30, the distance between the dates 15
  // December and 14 January. Cutting the elapsed time down to whole days would give 29.
  EXPECT_EQ(DaysToRelease(EncodeDate(2027, 1, 14) + EncodeTime(1, 0, 0, 0), start), 30);
  EXPECT_EQ(DaysToRelease(start, start), 0);
  EXPECT_EQ(DaysToRelease(start - 3, start), 0) << "never negative";
}

TEST(SatelliteTagRules, TheReleaseIsAtLeastThirtyDaysAheadAndAfterTheStart) {
  const TDateTime now = EncodeDate(2026, 12, 14) + EncodeTime(10, 30, 0, 0);
  // Dates count in days, so a release 5 days ahead is moved to 30 days ahead, while one at 45 days
  // stays as it is.
  EXPECT_DOUBLE_EQ(ReleaseToShow(now + 5, now), now + 30);
  EXPECT_DOUBLE_EQ(ReleaseToShow(now + 45, now), now + 45);
  EXPECT_FALSE(CheckReleaseTime(now + 2, now + 1));
  // An empty result means the time is accepted. A release equal to the start is refused, because
  // it has to be strictly later.
  ASSERT_TRUE(CheckReleaseTime(now + 1, now + 1));
  EXPECT_EQ(CheckReleaseTime(now, now + 1)->text, "The release time must be later than the start time");
}

TEST(TelemetryTxRules, TheTransmissionTimeMovesOnlyWhenItIsNotAfterTheStart) {
  const TDateTime start = EncodeDate(2026, 12, 14) + EncodeTime(10, 34, 0, 0);
  EXPECT_DOUBLE_EQ(TransmissionTimeToShow(start + 3, start), start + 3);
  // Feeding the shown time back in must not move it again, so showing it repeatedly cannot push
  // the transmission further away.
  EXPECT_DOUBLE_EQ(TransmissionTimeToShow(TransmissionTimeToShow(start + 3, start), start), start + 3);
  EXPECT_DOUBLE_EQ(TransmissionTimeToShow(start - 1, start), start + 10);
  // A time equal to the start counts as not after it and moves to ten days past the start, just
  // like an earlier one.
  EXPECT_DOUBLE_EQ(TransmissionTimeToShow(start, start), start + 10);
}

}  // namespace
}  // namespace velmora
