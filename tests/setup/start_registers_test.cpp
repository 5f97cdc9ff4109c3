/*
 * Checks how a start time becomes bytes in the register image, and which starts are refused or
 * moved because they come too soon or too late. A relative start is stored as a delay from a
 * synchronising moment that the encoder returns, while an absolute start is stored in a layout
 * that depends on model and firmware. Most tests pass the current time in as a plain value, so
 * nothing waits for a real clock. CheckAbsoluteStartTime also waits and encodes again, so it runs
 * on a fake clock that moves on when a delay is requested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/date_time.h"
#include "setup/start_registers.h"
#include "setup/start_time_rules.h"
#include "setup_fixture.h"

namespace velmora::test {
namespace {

// TDateTime counts in days, so a second is 1/86400 of one.
constexpr double kSecond = 1.0 / 86400.0;

TDateTime At(int y, int mo, int d, int h, int mi, int s = 0) { return EncodeDateTime({y, mo, d}, {h, mi, s, 0}); }

class StartRegistersTest : public SetupTest {
 protected:
  RegisterImage image{400};
  const TDateTime now = At(2025, 5, 31, 10, 0, 0);
};

TEST_F(StartRegistersTest, RelativeStartWithExtraDelay) {
  TCurrentLogger& logger = MakeLogger(TarvikZellNr);
  ASSERT_TRUE(UsesRelativeStart(logger));
  // The 10 s programming delay comes off first: 125 - 10 = 115 s. That splits into one whole
  // minute for register 64 and 55 s that are waited out before the start, which is what syncTarget
  // marks.
  const auto r = EncodeRelativeStartTime(image, logger, {now + 125 * kSecond, now, 10});
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(image[61], 2);
  EXPECT_EQ(image.wordAt(62), 0);
  EXPECT_EQ(image[64], 1);
  EXPECT_EQ(image[65], 0);
  EXPECT_NEAR((r.syncTarget - now) / kSecond, 55.0, 1e-3);
  // Programming moment: now + 10 s + 55 s = 10:01:05, written without seconds.
  const std::vector<uint8_t> moment = {image[18], image[19], image[20], image[21], image[22], image[23]};
  // The bytes run day, month, two-digit year, seconds, minutes, hour. The seconds byte is 0
  // although the moment is 10:01:05.
  EXPECT_EQ(moment, (std::vector<uint8_t>{31, 5, 25, 0, 1, 10}));
}

TEST_F(StartRegistersTest, RelativeStartOf300Hours) {
  TCurrentLogger& logger = MakeLogger(TarvikZellNr);
  // The extra 10 s cancel the programming delay and leave exactly 300 h. The hours form a word
  // with the low byte first: 300 = 1 * 256 + 44, so register 62 holds 44 and register 63 holds 1.
  const auto r = EncodeRelativeStartTime(image, logger, {now + 300.0 / 24 + 10 * kSecond, now, 10});
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(image[61], 4);
  EXPECT_EQ(image[62], 44);
  EXPECT_EQ(image[63], 1);
  EXPECT_EQ(image[64], 0);
}

TEST_F(StartRegistersTest, RelativeStartTwoMinutesAheadIsTheLimit) {
  TCurrentLogger& logger = MakeLogger(TarvikZellNr);
  EXPECT_TRUE(EncodeRelativeStartTime(image, logger, {now + 120 * kSecond, now, 10}).accepted);
  const auto refused = EncodeRelativeStartTime(image, logger, {now + 119 * kSecond, now, 10});
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.refusal.caption, "Synchronizing error");
}

TEST_F(StartRegistersTest, NegativeDelayIsRefusedWithAClearMessage) {
  TCurrentLogger& logger = MakeLogger(TarvikZellNr);
  // A value the encoder would not leave by chance marks the image, so an untouched register can be
  // told from one written as 0.
  image.fill(9);
  // The start is 130 s away but programming takes 150 s, which would leave a delay of -20 s. The
  // relative encoder refuses with a text, the absolute one with return code 1, and both leave the
  // image alone.
  const auto r = EncodeRelativeStartTime(image, logger, {now + 130 * kSecond, now, 150});
  EXPECT_FALSE(r.accepted);
  EXPECT_NE(r.refusal.text.find("within the programming delay of 150 s"), std::string::npos) << r.refusal.text;
  EXPECT_EQ(image[61], 9);  // nothing encoded
  EXPECT_EQ(EncodeAbsoluteStartTime(image, MakeLogger(QBXGPSNr, 17), {now + 130 * kSecond, now, 150}), 1);
  EXPECT_EQ(image[61], 9);
}

TEST_F(StartRegistersTest, RelativeStartOfMsoRecorderLimitedTo45Days) {
  TCurrentLogger& logger = MakeLogger(QBXWiskNr, 12);
  // Exactly 45 days ahead is already refused. The absolute encoder treats the same distance the
  // same way and returns 2.
  const auto r = EncodeRelativeStartTime(image, logger, {now + 45, now, 0});
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.refusal.caption, "Invalid Start Date");
  EXPECT_EQ(r.refusal.text, "The maximum start delay for this recorder is 45 days");
}

TEST_F(StartRegistersTest, AbsoluteStartOlderFirmware) {
  TCurrentLogger& logger = MakeLogger(QBXGPSNr, 17);
  ASSERT_FALSE(UsesRelativeStart(logger));
  // The delay of 26 h 3 min 15 s is stored by parts: hours as a word at 62, minutes at 64, seconds
  // at 65. Hours are not folded into days.
  const TDateTime start = now + (26 * 3600 + 3 * 60 + 15) * kSecond;
  ASSERT_EQ(EncodeAbsoluteStartTime(image, logger, {start, now, 0}), 0);
  EXPECT_EQ(image[61], 7);
  EXPECT_EQ(image.wordAt(62), 26);
  EXPECT_EQ(image[64], 3);
  EXPECT_EQ(image[65], 15);
  const std::vector<uint8_t> moment = {image[18], image[19], image[20], image[21], image[22], image[23]};
  EXPECT_EQ(moment, (std::vector<uint8_t>{31, 5, 25, 0, 0, 10}));
}

TEST_F(StartRegistersTest, AbsoluteStartMsoFirmware) {
  TCurrentLogger& logger = MakeLogger(QBXWiskNr, 12);
  // This firmware counts the delay in minutes plus one: 1 h 10 min 30 s is 70 full minutes, stored
  // as 71, with the 30 s kept apart in register 65.
  const TDateTime start = now + (3600 + 10 * 60 + 30) * kSecond;
  ASSERT_EQ(EncodeAbsoluteStartTime(image, logger, {start, now, 0}), 0);
  EXPECT_EQ(image[61], 2);
  EXPECT_EQ(image.wordAt(62), 71);  // 1 h 10 min + 1
  EXPECT_EQ(image[64], 0);
  EXPECT_EQ(image[65], 30);
  EXPECT_EQ(EncodeAbsoluteStartTime(image, logger, {now + 45, now, 0}), 2);
}

TEST_F(StartRegistersTest, AbsoluteStartRstFirmware) {
  TCurrentLogger& logger = MakeLogger(QbxVessaHRTnr, 31);
  const TDateTime start = At(2025, 6, 1, 14, 30);
  ASSERT_EQ(EncodeAbsoluteStartTime(image, logger, {start, now, 5}), 0);
  const std::vector<uint8_t> regs = {image[61], image[62], image[63], image[64], image[65],
                                     image[24], image[25], image[26], image[27], image[28]};
  // The start is stored twice as year, month, day, hour, minute: registers 61 to 65 in BCD, where
  // 14:30 reads 0x14 0x30, and registers 24 to 28 as plain numbers.
  EXPECT_EQ(regs, (std::vector<uint8_t>{0x25, 0x06, 0x01, 0x14, 0x30, 25, 6, 1, 14, 30}));
  EXPECT_EQ(image[21], 5);  // programming moment with its seconds

  // Early RST firmware of type 20 keeps only whether the start is next year.
  TCurrentLogger& rf = MakeLogger(QBXWiskRFNr, 5);
  const TDateTime december = At(2025, 12, 31, 23, 0);
  // Register 61 becomes 3 when the start falls in the year after the current one, as from 31
  // December to 1 January, and 2 when both lie in the same year.
  ASSERT_EQ(EncodeAbsoluteStartTime(image, rf, {At(2026, 1, 1, 1, 0), december, 0}), 0);
  EXPECT_EQ(image[61], 3);
  ASSERT_EQ(EncodeAbsoluteStartTime(image, rf, {start, now, 0}), 0);
  EXPECT_EQ(image[61], 2);
}

// Stands in for clock, delay, message box and failure report. A delay returns at once but moves
// the clock on by its length, so code that waits sees time pass. The callbacks hold a pointer to
// this object, which must outlive the services it hands out.
struct FakeServices {
  TDateTime clock = 0;
  explicit FakeServices(TDateTime start) : clock(start) {}
  std::vector<int> delays;
  std::vector<std::string> boxes;
  std::vector<int> failures;

  StartTimeServices services() {
    return {[this] { return clock; }, [this](int ms) { delays.push_back(ms), clock += ms / 86400000.0; },
            [this](const std::string& c, const std::string& t) { boxes.push_back(c + "|" + t); },
            [this](int code) { failures.push_back(code); }, [] { return false; }};
  }
};

TEST_F(StartRegistersTest, MsoStartWaitsAwayFromTheMinuteBoundary) {
  TCurrentLogger& logger = MakeLogger(QBXWiskNr, 12);
  struct Case {
    int delaySeconds;
    std::vector<int> waits;
  };
  // 5 s waits 5 s and lands on 0 s: the second wait is followed by a last
  // encoding, so the registers hold the delay left when they are written.
  for (const Case& c : {Case{10 * 60 + 55, {15000}}, Case{10 * 60 + 5, {5000, 10000}}, Case{10 * 60 + 30, {}}}) {
    // The seconds left must end between 10 and 50. From 10:55 a 15 s wait leaves 10:40; from 10:05
    // a 5 s wait leaves 10:00 and another 10 s leaves 9:50; 10:30 needs no wait.
    FakeServices fake{now};
    def.SetStartDateTime(now + c.delaySeconds * kSecond);
    // Here 2 means success and 0 means refused, unlike EncodeAbsoluteStartTime, where 0 is
    // success.
    EXPECT_EQ(CheckAbsoluteStartTime(image, def, logger, 0, fake.services()), 2);
    EXPECT_EQ(fake.delays, c.waits) << c.delaySeconds;
    EXPECT_GE(image[65], 10);
    EXPECT_LE(image[65], 50);
    // Decodes the registers again, taking off the extra minute, and compares with the delay left
    // on the fake clock. For 9:50 the word is 10 and the seconds are 50. An image encoded before
    // the last wait would fail here.
    EXPECT_NEAR(def.StartDateTime() - fake.clock, (image.wordAt(62) - 1) / 1440.0 + image[65] * kSecond, 1e-6);
  }
}

TEST_F(StartRegistersTest, StartThatCameTooCloseDuringTheWaitIsRefused) {
  TCurrentLogger& logger = MakeLogger(QBXWiskNr, 12);
  FakeServices fake{now};
  // Set beforehand so that the refusal can be seen to clear it.
  def.NmsMultiMode = true;
  // At 10:01:55 a start at 10:03:00 is still allowed (whole minutes count);
  // its 5 s wait crosses the minute and the second encoding refuses it.
  fake.clock = At(2025, 5, 31, 10, 1, 55);
  def.SetStartDateTime(At(2025, 5, 31, 10, 3, 0));
  EXPECT_EQ(CheckAbsoluteStartTime(image, def, logger, 0, fake.services()), 0);
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0],
            "Start time error|Start time is invalid!\rPlease set the start time again, to at least 3min future time");
  EXPECT_EQ(fake.failures, std::vector<int>{13});
  EXPECT_FALSE(def.NmsMultiMode);
}

TEST_F(StartRegistersTest, MemberStartIsShifted) {
  TCurrentLogger& logger = MakeLogger(QBXWiskRFNr, 9);
  // The shift is in minutes and carries into the date: 23:00 plus 90 minutes is 00:30 on the next
  // day, so the day registers change too.
  const TDateTime t = MemberStartTime(image, logger, 90, At(2025, 6, 1, 23, 0));
  EXPECT_DOUBLE_EQ(t, At(2025, 6, 2, 0, 30));
  const std::vector<uint8_t> regs = {image[61], image[62], image[63], image[64], image[65],
                                     image[24], image[25], image[26], image[27], image[28]};
  EXPECT_EQ(regs, (std::vector<uint8_t>{0x25, 0x06, 0x02, 0x00, 0x30, 25, 6, 2, 0, 30}));
}

// ---- earliest start ----

TEST_F(StartRegistersTest, EarliestStartRule) {
  const TDateTime clock = At(2025, 5, 31, 10, 0, 30);
  const TDateTime earliest = At(2025, 5, 31, 10, 4, 0);
  // The seconds of the clock are dropped before the minutes are added: 10:00:30 becomes 10:00,
  // plus 4 gives 10:04:00. That leaves at least three full minutes, the figure the texts below
  // name.
  EXPECT_DOUBLE_EQ(EarliestStart(clock, 4), earliest);
  EXPECT_FALSE(IsInvalidStartTime(earliest, 4, clock));
  EXPECT_TRUE(IsInvalidStartTime(At(2025, 5, 31, 10, 3, 59), 4, clock));

  TDateTime start = At(2025, 5, 31, 10, 2, 0);
  StartTimeCorrection correction;
  // The start is passed by reference and is moved to the earliest allowed time when it is too
  // soon. A valid start, as further down, stays as it was.
  EXPECT_TRUE(InvalidStartTime(start, 4, clock, QBXWiskNr, &correction));
  EXPECT_DOUBLE_EQ(start, earliest);
  EXPECT_EQ(correction.caption, "Start time correction");
  EXPECT_EQ(correction.firstText, "The Start time must be set to at least 3 minutes future value");
  EXPECT_EQ(correction.secondText, "The start time was changed to current time + 3 minutes");

  TDateTime later = At(2025, 5, 31, 11, 0, 0);
  EXPECT_FALSE(InvalidStartTime(later, 4, clock, QBXWiskNr));
  EXPECT_DOUBLE_EQ(later, At(2025, 5, 31, 11, 0, 0));
}

TEST_F(StartRegistersTest, EarliestStartInUtcForRecordersThatKeepUtc) {
  const TDateTime clock = At(2025, 5, 31, 10, 0, 30);
  const LocalToRecorderTime toUtc = [](TDateTime t) { return t - 2.0 / 24; };
  TDateTime start = At(2025, 5, 31, 8, 1, 0);
  // The clock is local and the start is already in recorder time, so only the clock is converted:
  // 10:00:30 becomes 08:00:30, and six minutes on from 08:00 is 08:06.
  EXPECT_TRUE(InvalidStartTime(start, 6, clock, PTHessalNr, nullptr, toUtc));
  EXPECT_DOUBLE_EQ(start, At(2025, 5, 31, 8, 6, 0));
}

TEST_F(StartRegistersTest, MinimumStartDelayAndDefaultStart) {
  for (TLoggerType t : {TarvikTDNr, PTHessalNr, TarvikTiltNr, TarvikCompassNr, TarvikZellUsbNr})
    EXPECT_EQ(MinimumStartDelay(t), 5);
  EXPECT_EQ(MinimumStartDelay(QBXWiskNr), 3);

  const TDateTime clock = At(2025, 5, 31, 10, 0, 30);
  def.NmsDefaultStartDate = DatePart(clock);
  def.NmsDefaultStartTime = TimePart(At(2025, 5, 31, 12, 0));
  CheckDefaultStartTime(def, false, clock);
  EXPECT_DOUBLE_EQ(def.NmsDefaultStartDate + def.NmsDefaultStartTime, At(2025, 5, 31, 12, 0));
  // With true, even a default that still lies ahead is replaced. The new one is the clock plus
  // four minutes with its seconds kept, 10:04:30, where EarliestStart would drop them.
  CheckDefaultStartTime(def, true, clock);
  EXPECT_NEAR(def.NmsDefaultStartDate + def.NmsDefaultStartTime, At(2025, 5, 31, 10, 4, 30), 1e-9);
}

}  // namespace
}  // namespace velmora::test
