// The start of a sequence from its register image: the initiation registers, the
// delay in either of its forms, the repairs of impossible registers and the carries.
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/register_image.h"
#include "shell/sequence_start.h"

namespace velmora {
namespace {

// One row: raw register values as a recorder would hold them, impossible ones included, then the
// calendar start expected from them. The register year has two digits, the wanted year four, so 26
// pairs with 2026.
struct Case {
  const char* what;
  int day, month, year, hour, minute, second;  // registers 18, 19, 20, 23, 22, 21
  // Hours when inMinutes is false, so 48 moves the start two days. With inMinutes it is minutes
  // counted from 1: 1441 gives 1440 minutes, one day, and both 0 and 1 give no delay.
  unsigned delayWord;                          // registers 62-63
  int delayMinutes, delaySeconds;              // registers 64, 65
  bool inMinutes;
  int wantYear, wantMonth, wantDay, wantHour, wantMinute, wantSecond;
};

// The casts keep only the low 8 or 16 bits, so a row's values must fit their registers or another
// case is tested unnoticed.
RegisterImage Image(const Case& c) {
  RegisterImage mid(160);
  mid[18] = uint8_t(c.day);
  mid[19] = uint8_t(c.month);
  mid[20] = uint8_t(c.year);
  mid[21] = uint8_t(c.second);
  mid[22] = uint8_t(c.minute);
  mid[23] = uint8_t(c.hour);
  mid.setWordAt(62, uint16_t(c.delayWord));
  mid[64] = uint8_t(c.delayMinutes);
  mid[65] = uint8_t(c.delaySeconds);
  return mid;
}

TEST(SequenceStart, InitiationPlusDelayWithItsCarries) {
  const Case cases[] = {
      {"45 s past the end of January", 31, 1, 26, 23, 59, 30, 0, 0, 45, false, 2026, 2, 1, 0, 0, 15},
      {"month 0 is January, hour 24 is midnight", 5, 0, 26, 24, 10, 0, 0, 0, 0, false, 2026, 1, 5, 0, 10, 0},
      {"day 0 and second 60 repaired", 0, 3, 26, 8, 60, 60, 0, 0, 0, false, 2026, 3, 1, 8, 0, 0},
      {"48 hours over the new year", 30, 12, 26, 10, 0, 0, 48, 0, 0, false, 2027, 1, 1, 10, 0, 0},
      {"hours, minutes and seconds of delay", 28, 2, 24, 22, 50, 0, 1, 15, 5, false, 2024, 2, 29, 0, 5, 5},
      {"delay minutes of 60 and seconds of 60 count nothing", 1, 6, 26, 12, 0, 0, 0, 60, 60, false, 2026, 6, 1, 12, 0,
       0},
      {"a minute word of 1 is no delay", 14, 12, 26, 10, 29, 5, 1, 0, 0, true, 2026, 12, 14, 10, 29, 5},
      {"a minute word of 0 is no delay", 14, 12, 26, 10, 29, 5, 0, 0, 0, true, 2026, 12, 14, 10, 29, 5},
      {"a minute word of 1441 is one day", 14, 12, 26, 10, 29, 5, 1441, 0, 0, true, 2026, 12, 15, 10, 29, 5},
      {"a minute word of 91 is an hour and a half", 14, 12, 26, 23, 0, 0, 91, 0, 0, true, 2026, 12, 15, 0, 30, 0},
  };
  for (const Case& c : cases) {
    const SequenceStart s = DecodeSequenceStart(Image(c), {.storedStart = false, .delayInMinutes = c.inMinutes});
    EXPECT_TRUE(s.dateValid && s.timeValid) << c.what;
    // The date must match exactly, which catches a lost carry: 23:59:30 on 31 January plus 45 s
    // has to become 1 February, 00:00:15. Only the time gets a floating-point tolerance.
    EXPECT_EQ(s.date, EncodeDate(c.wantYear, c.wantMonth, c.wantDay)) << c.what;
    EXPECT_NEAR(s.time, EncodeTime(c.wantHour, c.wantMinute, c.wantSecond, 0), 1e-9) << c.what;
  }
}

TEST(SequenceStart, ADayTheMonthDoesNotHaveKeepsTheDefaultDate) {
  // Unlike day 0, which is repaired to 1, day 31 is not clamped to February's end. The want fields
  // are unused here, and 48 hours are whole days, so 9:15 is expected with or without the delay.
  const Case c{"31 February", 31, 2, 26, 9, 15, 0, 48, 0, 0, false, 0, 0, 0, 0, 0, 0};
  const SequenceStart s = DecodeSequenceStart(Image(c), {});
  EXPECT_FALSE(s.dateValid);
  EXPECT_EQ(s.date, 2000.0);
  EXPECT_TRUE(s.timeValid);
  EXPECT_NEAR(s.time, EncodeTime(9, 15, 0, 0), 1e-9);
}

}  // namespace
}  // namespace velmora
