// The clock test and the clock trim against simulated recorders.
#include "core/global_variables.h"
#include "core/per_model_tables.h"
#include "erase_fixture.h"
#include "link/clock_trim.h"

namespace velmora {
namespace {

using test::RecorderOnLine;

// Firmware matters as well as the model: model 18 gets 0x20, 0x00 with firmware 6 but 0x30, 0x08
// with firmware 5.
TEST(ClockControl, BytesPerModelAndFirmware) {
  struct Case {
    int type, firmware;
    std::uint8_t h, l;
  };
  for (const Case& c :
       {Case{2, 21, 0x06, 0x20}, Case{12, 14, 0x06, 0x28}, Case{18, 6, 0x20, 0x00}, Case{18, 5, 0x30, 0x08},
        Case{29, 1, 0x30, 0x00}, Case{37, 1, 0x30, 0x00}, Case{21, 9, 0x30, 0x28}}) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(ClockControlFor(c.type, c.firmware).H, c.h);
    EXPECT_EQ(ClockControlFor(c.type, c.firmware).L, c.l);
  }
  // Model 28 compares no bit of the second byte.
  EXPECT_EQ(ClockControlFor(28, 1).L, 0x00);
}

class ClockTest : public RecorderOnLine {
 protected:
  // Runs the clock test with its two callbacks tied to the log: one replaces the last line, the
  // other adds a line. A finished step therefore rewrites its own line, and a passing run leaves a
  // single line.
  std::uint8_t Test() {
    return TestClockWriteRead(
        *link, [this](const std::string& s) { log.replaceLastLine(s); },
        [this](const std::string& s) { log.addLine(s); });
  }
};

TEST_F(ClockTest, WritesTheControlBytesAndComparesTheReadBack) {
  Start(QBXVessaNr);
  EXPECT_EQ(Test(), kClockTestOk);
  EXPECT_EQ(recorder->DataWrites(1).at(0).data, (std::vector<std::uint8_t>{0x06, 0x20}));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Testing CLK-Write/Read Compare\tOK"});
}

TEST_F(ClockTest, TheSecondByteMayCarryMoreBitsButNotFewer) {
  Start(QBXVessaFNr);
  // SetAnswer changes only what command 25 reads back, not what was written. 0xFF has each bit
  // that could be required, so it passes, while 0x08 lacks one.
  recorder->SetAnswer(25, {0x06, 0xFF});
  EXPECT_EQ(Test(), kClockTestOk);
  recorder->SetAnswer(25, {0x06, 0x08});
  EXPECT_EQ(Test(), kClockTestDiffered);
  EXPECT_EQ(log.lines().back(), "Testing CLK-Write/Read Compare");
  // The first byte has to match exactly: 0x07 holds the bits of 0x06 and one more, and is still
  // refused.
  recorder->SetAnswer(25, {0x07, 0x28});
  EXPECT_EQ(Test(), kClockTestDiffered);
}

TEST_F(ClockTest, AFailedWriteOrReadIsACommandFault) {
  Start(QBXVessaNr);
  recorder->faults.corruptEchoOf = 24;
  EXPECT_EQ(Test(), kClockTestFailedCommand);
  EXPECT_EQ(log.lines().back(), "Testing CLK-Write \tFault");
  // Moving the fault from command 24 to 25 lets the write through and hits the read-back. The
  // return code is the same for both, so only the log line tells which step failed.
  recorder->faults.corruptEchoOf = 25;
  EXPECT_EQ(Test(), kClockTestFailedCommand);
  EXPECT_EQ(log.lines().back(), "Testing CLK-Write/Read \tFault");
}

// An old model-0 recorder gets no acknowledge before its data or its answer.
TEST_F(ClockTest, AnOldModel0RecorderSpeaksWithoutAcknowledge) {
  Start(TarvikZellNr, 0, 500);
  ProgramSession().gType0OldSerial = true;
  EXPECT_EQ(Test(), kClockTestOk);
  const auto received = recorder->ReceivedBytes();
  // The wire holds command 24, its two data bytes and command 25, with no 0x55 between them. The
  // control bytes are looked up for the simulated recorder's own firmware.
  EXPECT_EQ(received, (std::vector<std::uint8_t>{24, ClockControlFor(0, recorder->Model().firmware).H,
                                                 ClockControlFor(0, recorder->Model().firmware).L, 25}));
}

class TrimTest : public RecorderOnLine {};

TEST_F(TrimTest, TheTrimIsWrittenAndReadBack) {
  Start(QBXVessaNr);
  EXPECT_TRUE(WriteClockTrim(*link, 40, true));
  EXPECT_EQ(recorder->Trim(), 40);
  EXPECT_EQ(ClockTrimValue(QBXVessaNr), gClockTrimValues[QBXVessaNr]);
}

TEST_F(TrimTest, AReadBackOtherThanTheTrimFails) {
  Start(QBXVessaNr);
  // Reading 39 after asking for 40 means the preset took but the final value did not, so a result
  // one step off must fail just like the unrelated 7 below.
  recorder->SetAnswer(27, {39});  // the preset, trim - 1, left in place
  EXPECT_FALSE(WriteClockTrim(*link, 40, true));
  recorder->SetAnswer(27, {7});
  EXPECT_FALSE(WriteClockTrim(*link, 40, true));
}

TEST_F(TrimTest, FixedTrimFirmwareIsNotWritten) {
  Start(QbxUlvoHrtNr, 3);
  // The result is true although no byte goes out, so a caller cannot take true to mean that the
  // trim was written.
  EXPECT_TRUE(WriteClockTrim(*link, 40, true));
  Start(QbxVessaHRTnr, 9);
  EXPECT_TRUE(WriteClockTrim(*link, 40, true));
  EXPECT_TRUE(recorder->ReceivedBytes().empty());
}

}  // namespace
}  // namespace velmora
