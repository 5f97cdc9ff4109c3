/*
 * Checks day-number dates, rounding to even and ten-byte extended floats against known values and
 * the standard library. A moment is the sum of a whole day number and a fraction for the time, so
 * the tests add EncodeDate and EncodeTime and decode the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/date_time.h"
#include "core/extended_float.h"
#include "core/rounding.h"

using namespace velmora;

TEST(DateTime, DayNumbersMatchTheOriginalEpoch) {
  struct Case {
    int y, m, d;
    double days;
  };
  const Case cases[] = {
      {1899, 12, 30, 0}, {1900, 1, 1, 2}, {1970, 1, 1, 25569}, {2000, 2, 29, 36585}, {2026, 12, 14, 46370}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    const auto back = DecodeDate(c.days);
    EXPECT_EQ(back.year, c.y);
    EXPECT_EQ(back.month, c.m);
    EXPECT_EQ(back.day, c.d);
  }
}

TEST(DateTime, EveryDayOfTheCenturyRoundTrips) {
  for (int y = 2000; y <= 2099; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= DaysInMonth(y, m); ++d) {
        // The last millisecond of the day is the time most likely to be rounded into the next
        // date, so it must still decode to the same day.
        const auto back = DecodeDate(EncodeDate(y, m, d) + EncodeTime(23, 59, 59, 999));
        ASSERT_EQ(back.year * 10000 + back.month * 100 + back.day, y * 10000 + m * 100 + d);
      }
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_TRUE(IsValidDate(2024, 2, 29));
  // 2100 can be divided by 100 but not by 400, so it has no leap day.
  EXPECT_FALSE(IsValidDate(2100, 2, 29));
}

TEST(DateTime, TimeDecodingRoundsToTheMillisecond) {
  const auto t = DecodeTime(EncodeDate(2024, 3, 1) + EncodeTime(13, 45, 7, 250));
  EXPECT_EQ(t.hour, 13);
  EXPECT_EQ(t.minute, 45);
  EXPECT_EQ(t.second, 7);
  EXPECT_EQ(t.millisecond, 250);
  DateParts d;
  TimeParts tt;
  // The time is under a microsecond short of midnight, so the nearest millisecond belongs to the
  // next day and the date has to carry into 2025 as well.
  DecodeDateTime(EncodeDate(2024, 12, 31) + 0.99999999999, d, tt);  // rounds into the next day
  EXPECT_EQ(d.year, 2025);
  EXPECT_EQ(tt.hour, 0);
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 14)), 2);  // a Monday
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(Round(0.5), 0);
  EXPECT_EQ(Round(1.5), 2);
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Round(2.5000001), 3);
  EXPECT_EQ(Trunc(-2.7), -2);
}

// Both widths round as the library's rounding functions do, halves and extremes alike.
TEST(Rounding, BothWidthsAgreeWithTheLibrary) {
  // 4503599627370495.5 is the largest half a double can hold, and 9.2e18 lies just inside the
  // range of a 64-bit integer.
  const long double cases[] = {0.5L,     -0.5L,     1.5L,    -1.5L,          65535.5L,
                               65534.5L, -65535.5L, 1e-300L, 0.49999999999L, 4503599627370495.5L,
                               9.2e18L,  -9.2e18L,  0.0L};
  for (const long double x : cases) {
    EXPECT_EQ(Round(x), std::llrintl(x)) << static_cast<double>(x);
    EXPECT_EQ(Round(static_cast<double>(x)), std::llrint(static_cast<double>(x))) << static_cast<double>(x);
  }
}

TEST(ExtendedFloat, KnownEncodingsRoundTrip) {
  // 1.0: mantissa 0x8000000000000000, exponent 0x3FFF.
  const ExtendedBytes one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(DecodeExtended(one), 1.0L);
  EXPECT_EQ(EncodeExtended(1.0L), one);
  // -1e4000 is far outside the range of double, so a detour through double would lose it.
  for (long double v : {0.0L, -2.5L, 3.14159265358979323846L, 1e-300L, 6.02e23L, -1e4000L}) {
    const auto bytes = EncodeExtended(v);
    EXPECT_EQ(DecodeExtended(bytes), v);
  }
  ExtendedBytes nan = one;
  nan[9] = 0x7F;
  nan[8] = 0xFF;
  // The exponent bits are all ones, and 0xC0 sets a bit below the leading one, which makes this a
  // NaN; 0x80 would mean infinity.
  nan[7] = 0xC0;
  EXPECT_TRUE(std::isnan(DecodeExtended(nan)));
}
