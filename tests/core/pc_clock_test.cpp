/*
 * Checks the bytes that PutPcClockInIoBuffer writes for a given date and time: day, month, year,
 * seconds, minutes and hour in io[1] to io[6], two decimal digits to a byte. The current recorder,
 * set by Use, decides the coding of the hour, the year byte and the time zone, so Use comes before
 * each first call for a model. The buffer is shared within a test and overwritten by the next
 * call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/register_operations.h"
#include "core_state.h"

using namespace velmora;

namespace {

class PcClock : public test::CoreStateTest {
 protected:
  void Use(TLoggerType type, uint8_t firmware) {
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(type, firmware));
  }
  std::vector<uint8_t> io = std::vector<uint8_t>(16, 0);
};

}  // namespace

TEST_F(PcClock, OlderFirmwareGetsTheTwelveHourClock) {
  Use(QBXVessaNr, 21);
  struct Case {
    int hour;
    uint8_t bcd;
  };
  // Bit 0x20 marks the afternoon: 15 becomes 3 + 0x20 = 0x23, and 23 becomes 0x11 + 0x20 = 0x31.
  // Midnight is 12 without the bit, noon 12 with it.
  for (const Case c : {Case{0, 0x12}, Case{12, 0x32}, Case{15, 0x23}, Case{9, 0x09}, Case{23, 0x31}}) {
    PutPcClockInIoBuffer(io, EncodeDate(2026, 12, 14) + EncodeTime(c.hour, 15, 42, 0));
    EXPECT_EQ(io[6], c.bcd) << c.hour;
  }
  EXPECT_EQ(io[1], 0x14);
  EXPECT_EQ(io[2], 0x12);
  EXPECT_EQ(io[3], 0x26);
  EXPECT_EQ(io[4], 0x42);
  EXPECT_EQ(io[5], 0x15);
}

TEST_F(PcClock, NewerFirmwareKeepsTheDayClockAndSomeSendYearTwo) {
  Use(TarvikTDNr, 25);
  PutPcClockInIoBuffer(io, EncodeDate(2026, 12, 14) + EncodeTime(15, 0, 0, 0));
  EXPECT_EQ(io[6], 0x15);
  EXPECT_EQ(io[3], 0x26);
  Use(QBXWiskNr, 17);
  PutPcClockInIoBuffer(io, EncodeDate(2026, 12, 14) + EncodeTime(15, 0, 0, 0));
  // This model gets the fixed year 2 in place of 0x26.
  EXPECT_EQ(io[3], 0x02);
  EXPECT_EQ(io[6], 0x15);  // from firmware 11 the recorder keeps 24 hours
  Use(QbxBirdNr, 6);       // model 18 below firmware 7 keeps the 12-hour coding
  PutPcClockInIoBuffer(io, EncodeDate(2026, 12, 14) + EncodeTime(0, 0, 0, 0));
  EXPECT_EQ(io[6], 0x12);
}

TEST_F(PcClock, SatelliteTagGetsUtc) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer from getenv. `old` is still needed to
  // tell an unset variable from an empty one.
  const std::string saved = old ? old : "";
  // POSIX counts the offset westward, so the minus sign means east. 01:30 on the 14th is then
  // 23:30 UTC on the 13th, which changes the day byte as well.
  setenv("TZ", "UTC-2", 1);  // local time two hours ahead of UTC
  Use(PTHessalNr, 35);
  PutPcClockInIoBuffer(io, EncodeDate(2026, 12, 14) + EncodeTime(1, 30, 0, 0));
  EXPECT_EQ(io[6], 0x23);
  EXPECT_EQ(io[1], 0x13);
  Use(TarvikTDNr, 25);
  PutPcClockInIoBuffer(io, EncodeDate(2026, 12, 14) + EncodeTime(1, 30, 0, 0));
  EXPECT_EQ(io[6], 0x01);
  // The zone belongs to the whole process, so it is put back for the tests that follow.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
}
