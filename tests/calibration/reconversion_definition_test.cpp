// The data reconversion definition: the convert range, the linear time adjustment, the start
// time correction and what opening the dialog settles.
#include <gtest/gtest.h>

#include "calibration/reconversion_definition.h"
#include "core/date_time.h"

namespace velmora {
namespace {

TEST(ReconversionDefinition, UserRangeAsItIsStored) {
  struct Case {
    int type;
    int64_t from, to;
    int32_t wantFrom, wantTo;
  };
  // Worked row {5, 4, 9}: From 4 goes down to 3 and To 9 down to 8, so the range starts odd and
  // ends even and holds whole pairs; 3..10 already does and stays. For type 2 with To 1, one
  // before To would be 0, so From is held at 1.
  const Case cases[] = {
      {2, 10, 10, 9, 10},                    // From at To: one before
      {2, 50, 20, 19, 20},                   // From above To
      {2, 5, 0, 1, 1},                       // To 0 gives 1..1
      {2, 5, 1, 1, 1},     {5, 4, 9, 3, 8},  // CTD pairs: even From down, odd To down
      {8, 1, 9, 1, 8},                       // From 1 stays
      {5, 3, 10, 3, 10},
  };
  for (const Case& c : cases) {
    ReconversionDefinition d;
    StoreUserConvertRange(d, c.from, c.to, c.type);
    EXPECT_EQ(d.gConvertFromNr, c.wantFrom) << c.type << ": " << c.from << ".." << c.to;
    EXPECT_EQ(d.gConvertToNr, c.wantTo) << c.type << ": " << c.from << ".." << c.to;
    // The remembered range has to equal the corrected numbers, not the typed ones.
    EXPECT_EQ(d.gLastReconStartNr, d.gConvertFromNr);
    EXPECT_EQ(d.gLastReconEndNr, d.gConvertToNr);
  }
}

TEST(ReconversionDefinition, TimeAdjustmentMargins) {
  ReconversionDefinition d;
  EXPECT_TRUE(StoreTimeLinear(d, 1440, true, 10).empty());
  // The flag true puts the direction into the sign of the minutes, while the step stays positive.
  EXPECT_EQ(d.gTimeLinearMinutes, -1440);
  EXPECT_EQ(d.gTimeLinearStep, 600);  // 10 days of 86400 s over 1440 minutes

  EXPECT_TRUE(StoreTimeLinear(d, 1, false, 3650).empty());
  // One minute over 3650 days is the largest step the margins allow, 3650 × 86400, and it still
  // fits a signed 32-bit integer.
  EXPECT_EQ(d.gTimeLinearStep, 315360000);

  // These lie just outside 1..1440. The preset 5 shows that a refused entry leaves the stored
  // value alone.
  for (int64_t minutes : {0, 1441}) {
    ReconversionDefinition kept;
    kept.gTimeLinearMinutes = 5;
    const auto faults = StoreTimeLinear(kept, minutes, false, 1);
    ASSERT_EQ(faults.size(), 1u) << minutes;
    EXPECT_EQ(faults[0].caption, "Time Linear Input Fault");
    EXPECT_EQ(faults[0].text, "User Time Linear def. outside margins");
    EXPECT_EQ(kept.gTimeLinearMinutes, 5);
  }
  // A day count beyond a 16-bit word does not wrap round into a valid one.
  for (int64_t days : {0, 3651, 65537}) {
    // Cut to 16 bits, 65537 would become 1, a valid day count, so the check has to see the full
    // 64-bit number.
    ReconversionDefinition kept;
    kept.gTimeLinearDays = 7;
    const auto faults = StoreTimeLinear(kept, 1, false, days);
    ASSERT_EQ(faults.size(), 1u) << days;
    EXPECT_EQ(faults[0].caption, "Linear TimeSpan Input Fault");
    EXPECT_EQ(kept.gTimeLinearDays, 7);
  }
}

TEST(ReconversionDefinition, StartLaterTodayBecomesNowLessTwoMinutes) {
  const TDateTime now = EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0);
  TDateTime time = EncodeTime(11, 0, 0, 0);
  // The time is passed by reference and rewritten; the return value tells the caller that it was
  // changed.
  EXPECT_TRUE(CorrectFutureStartTime(EncodeDate(2026, 12, 14), time, now));
  // Times are fractions of a day, so 1e-6 allows about 0.09 seconds of rounding.
  EXPECT_NEAR(time, EncodeTime(9, 58, 0, 0), 1e-6);
  TDateTime earlier = EncodeTime(9, 0, 0, 0);
  EXPECT_FALSE(CorrectFutureStartTime(EncodeDate(2026, 12, 14), earlier, now));
  TDateTime tomorrow = EncodeTime(11, 0, 0, 0);
  EXPECT_FALSE(CorrectFutureStartTime(EncodeDate(2026, 12, 15), tomorrow, now)) << "only today's start";
}

TEST(ReconversionDefinition, OpeningCompletesTheRangeAndDropsWhatIsNotOffered) {
  ReconversionDefinition d;
  d.gReconAllMeasLast = false;
  d.gLastReconStartNr = 0;
  d.gLastReconEndNr = 0;
  d.gOorUor = 2;
  // All three flags start on, so finding them off below proves that the call cleared them.
  d.gConvOption = d.gReconChBox = d.gReconvertFlag = true;
  ReconversionContext c;
  c.type = 2;
  c.maxMeasurements = 32000;
  // A remembered range of 0..0 cannot be used, so From becomes 1 and To the context's maximum of
  // 32000.
  PrepareReconversionDefinition(d, c);
  EXPECT_FALSE(d.gReconAllMeas);
  EXPECT_EQ(d.gConvertFromNr, 1);
  EXPECT_EQ(d.gConvertToNr, 32000);
  EXPECT_EQ(d.gOorUor, 0) << "RID values not offered";
  EXPECT_FALSE(d.gConvOption);
  EXPECT_FALSE(d.gReconChBox);
  EXPECT_FALSE(d.gReconvertFlag);

  ReconversionDefinition offered;
  offered.gOorUor = 1;
  offered.gReconChBox = true;
  c.type = 27;
  c.rbdValuesOffered = true;
  // With type 27 and the values offered, the same kind of selections survive, so the clearing
  // above depends on the context.
  PrepareReconversionDefinition(offered, c);
  EXPECT_EQ(offered.gOorUor, 1);
  EXPECT_TRUE(offered.gReconChBox);
  // A stored duration of 0 is shown as 1 day; 12 is shown as it is.
  EXPECT_EQ(LastDurationText(0), "Last calc. meas. time (days):  1");
  EXPECT_EQ(LastDurationText(12), "Last calc. meas. time (days):  12");
}

}  // namespace
}  // namespace velmora
