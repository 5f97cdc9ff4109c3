// Every device command of the satellite tag against the simulated tag on its
// pseudo-terminal: what goes out, what the driver keeps, and what a failure leaves.
#include <gtest/gtest.h>

#include <fstream>

#include "devices/sat_tag_basic.h"
#include "resources/argos_orbital.h"
#include "sat_tag_fixture.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The link base and the members link and layout are built before the driver, which is constructed
// from them, so the driver must stay a member of this class or of one further down. Every test
// gets a freshly connected tag, so refusals and faults set in one test do not reach the next.
class SatTagCommandsTest : public ::testing::Test, protected test::SatTagLink {
 protected:
  void SetUp() override { Connect(); }
  TPtHessalBasic driver{link, layout};
};

TEST_F(SatTagCommandsTest, SimpleCommandsSucceedOnUAndFailOnAnythingElse) {
  struct Case {
    std::uint8_t code;
    // A pointer to member lets one loop run commands that share the signature bool().
    bool (TPtHessalBasic::*run)();
  };
  const Case cases[] = {
      {35, &TPtHessalBasic::AdcOffsetCorrect},
      {42, &TPtHessalBasic::AdcGainCorrect},
      {45, &TPtHessalBasic::BurnOn},
      {46, &TPtHessalBasic::BurnOff},
      {62, &TPtHessalBasic::TxPackageToArticTxBuffer},
      {65, &TPtHessalBasic::Argos3ContinuousRxMode},
      {66, &TPtHessalBasic::Set1MesRx},
      {69, &TPtHessalBasic::ArticTransmitTxBufferAndSleep},
      {71, &TPtHessalBasic::ArticChipIdleMode},
      {72, &TPtHessalBasic::SatelliteDetection},
      {74, &TPtHessalBasic::Argos2TxMode},
      {75, &TPtHessalBasic::Argos3TxMode},
      {79, &TPtHessalBasic::OpenSessionRequest},
      {90, &TPtHessalBasic::Argos3RxMode},
      {94, &TPtHessalBasic::SetTransparentMode},
      {96, &TPtHessalBasic::ClearArticInterruptLines},
      {130, &TPtHessalBasic::InteractiveTest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    EXPECT_TRUE((driver.*c.run)());
    // The tag's own log is checked too, because a method that returned true after sending another
    // code would pass the first check.
    EXPECT_EQ(tag.SimpleCommands().back(), c.code);
    // The same command is repeated with the tag refusing just this code; erasing the code
    // afterwards keeps the set down to one refusal at a time.
    tag.refused.insert(c.code);
    EXPECT_FALSE((driver.*c.run)()) << "a reply other than 'U'";
    tag.refused.erase(c.code);
  }
}

TEST_F(SatTagCommandsTest, StatusReadsKeepWhatTheTagAnswered) {
  ASSERT_TRUE(driver.ArticChipPowerOn());
  EXPECT_EQ(driver.Register1(0), 0x55);
  EXPECT_EQ(driver.Register1(2), 0x02);
  // The reset overwrites the same register copy that power-on filled, so byte 0 goes from 0x55 to
  // 0x00.
  ASSERT_TRUE(driver.SWReset());
  EXPECT_EQ(driver.Register1(0), 0x00);
  ASSERT_TRUE(driver.ReadINTReg());
  EXPECT_EQ(driver.RegisterINT(1), 0x02);
  ASSERT_TRUE(driver.RequestBurnStatus());
  EXPECT_EQ(driver.BurnStatus(0), 0x12);
  EXPECT_EQ(driver.BurnStatus(1), 0xAB);
  ASSERT_TRUE(driver.ReadArticRxFilterMode());
  EXPECT_EQ(driver.RxFilterMode(2), 0x07);
  // The argument acts as a mask of bits that must all be set: 0x03 turns on 1, 2 and 3, while 0x02
  // leaves both 1 and 3 off because bit 0 is missing.
  tag.interruptLines = 0x03;
  ASSERT_TRUE(driver.ReadInterruptLines());
  EXPECT_TRUE(driver.IsInterruptLineOn(1));
  EXPECT_TRUE(driver.IsInterruptLineOn(2));
  EXPECT_TRUE(driver.IsInterruptLineOn(3));
  tag.interruptLines = 0x02;
  ASSERT_TRUE(driver.ReadInterruptLines());
  EXPECT_FALSE(driver.IsInterruptLineOn(1));
  EXPECT_FALSE(driver.IsInterruptLineOn(3));
  ASSERT_TRUE(driver.ReadArticProgramVersion());
  EXPECT_EQ(driver.ProgramVersionText(), "V02.03  ");
  // Marks at indexes 0 and 32 show that the answer is kept at its full reach, not just at its
  // start.
  tag.buffer84[0] = 0x84;
  tag.buffer84[32] = 0x48;
  ASSERT_TRUE(driver.Do84());
  EXPECT_EQ(driver.Buffer84()[0], 0x84);
  EXPECT_EQ(driver.Buffer84()[32], 0x48);
}

TEST_F(SatTagCommandsTest, AFailedReadLeavesTheStatusAsItWas) {
  ASSERT_TRUE(driver.ReadINTReg());
  // The tag now holds 9s, so a driver that copied the answer despite the refusal of command 64
  // would show 9 instead of the earlier 0x01 and 0x02.
  tag.intRegister = {9, 9, 9};
  tag.refused.insert(64);
  EXPECT_FALSE(driver.ReadINTReg());
  EXPECT_EQ(driver.RegisterINT(0), 0x01);
  EXPECT_EQ(driver.RegisterINT(1), 0x02);
}

TEST_F(SatTagCommandsTest, PowerOffZeroesTheRegistersOnlyWhenTheTagAccepts) {
  // Both register copies are filled with non-zero values first; otherwise the zeroes after an
  // accepted power-off would prove nothing.
  ASSERT_TRUE(driver.ArticChipPowerOn());
  ASSERT_TRUE(driver.ReadINTReg());
  tag.refused.insert(48);
  EXPECT_FALSE(driver.ArticChipPowerOff());
  EXPECT_EQ(driver.Register1(0), 0x55);
  EXPECT_EQ(driver.RegisterINT(1), 0x02);
  tag.refused.erase(48);
  EXPECT_TRUE(driver.ArticChipPowerOff());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(driver.Register1(i), 0);
    EXPECT_EQ(driver.RegisterINT(i), 0);
  }
}

TEST_F(SatTagCommandsTest, MeasurementsAreFilledFromTheirOwnAnswerOnly) {
  TPtHessalPrimaryMeasurement primary;
  // Every field has its own value, so two fields swapped in decoding would fail here.
  ASSERT_TRUE(driver.TakePrimaryMeasurement(primary));
  EXPECT_EQ(primary.FTemperatureInner, 0x0110);
  EXPECT_EQ(primary.FTemperature, 0x0220);
  EXPECT_EQ(primary.FPressure, 0x0330);
  EXPECT_EQ(primary.FLight, 0x0440);
  TPtHessalSecondaryMeasurement secondary;
  ASSERT_TRUE(driver.TakeSecondaryMeasurement(secondary));
  EXPECT_EQ(secondary.FConduct, 0x11);
  EXPECT_EQ(secondary.FTiltZ, 0x44);

  // A silent tag: the I/O buffer still holds the previous answer, which must not land
  // in the new record.
  ASSERT_TRUE(driver.Do84());
  recorder.faults.silent = true;
  TPtHessalPrimaryMeasurement stale{};
  TPtHessalSecondaryMeasurement stale2{};
  EXPECT_FALSE(driver.TakePrimaryMeasurement(stale));
  EXPECT_FALSE(driver.TakeSecondaryMeasurement(stale2));
  EXPECT_EQ(stale.FTemperature, 0);
  EXPECT_EQ(stale2.FConduct, 0);
  // The 0xEE filling shows that a failed header read neither resizes nor overwrites the caller's
  // vector.
  std::vector<std::uint8_t> header(6, 0xEE);
  EXPECT_FALSE(driver.ReadArticProgramHeaderFromLogger(header));
  EXPECT_EQ(header, Bytes(6, 0xEE));
  // The new 0x77 exists only in the silent tag, so it must not turn up in the driver's copy.
  tag.buffer84[0] = 0x77;
  EXPECT_FALSE(driver.Do84());
  EXPECT_EQ(driver.Buffer84()[0], 0);
}

TEST_F(SatTagCommandsTest, WritesSendTheirPayloads) {
  ASSERT_TRUE(driver.Do87());
  const auto orbital = ArgosOrbitalResource();
  EXPECT_EQ(tag.Written(87), Bytes(orbital.begin(), orbital.begin() + 76)) << "the trailer is never sent";

  ASSERT_TRUE(driver.Do82());
  const Bytes sent = tag.Written(82);
  ASSERT_EQ(sent.size(), 15u);
  // Only the last 7 of the 15 bytes are compared, those from offset 8 on.
  EXPECT_EQ(Bytes(sent.begin() + 8, sent.end()), (Bytes{0x15, 0x05, 0x07, 0x19, 0x00, 0x00, 25}));

  // Three 16-bit lengths, low byte first: 0xE8 0x03 is 1000, 0x2C 0x01 is 300 and 0xC8 0x00 is
  // 200.
  const Bytes header{0xE8, 0x03, 0x2C, 0x01, 0xC8, 0x00};
  ASSERT_TRUE(driver.WriteArticProgramHeaderToLogger(header));
  EXPECT_EQ(tag.Header(), header);
  Bytes back;
  ASSERT_TRUE(driver.ReadArticProgramHeaderFromLogger(back));
  EXPECT_EQ(back, header);

  ASSERT_TRUE(driver.EraseFlashBlock(1));
  EXPECT_EQ(tag.ErasedBlocks(), std::vector<int>{1});
}

// The package carries the counter as it stood before the send. The 256 sends carry 0 to 255 and
// bring it back to 0; the next one carries 0 and leaves 1, and the failed one still moves it on to
// 2.
TEST_F(SatTagCommandsTest, TheStandardPackageCounterWrapsAndAdvancesOnFailure) {
  for (int i = 0; i < 256; ++i) {
    ASSERT_TRUE(driver.SendStandardTxPackageToArticTxBuffer()) << i;
    ASSERT_EQ(tag.Written(103), Bytes{std::uint8_t(i)});
  }
  EXPECT_EQ(driver.TxMessage(), 0);
  ASSERT_TRUE(driver.SendStandardTxPackageToArticTxBuffer());
  EXPECT_EQ(tag.Written(103), Bytes{0});
  recorder.faults.silent = true;
  EXPECT_FALSE(driver.SendStandardTxPackageToArticTxBuffer());
  EXPECT_EQ(driver.TxMessage(), 2);
}

// The length of the caller's vector decides how many bytes count: a matching prefix of three
// passes against nine, but an empty vector is refused rather than matching trivially.
TEST_F(SatTagCommandsTest, ChecksumCheckComparesTheGivenLength) {
  tag.chipCrc = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_TRUE(driver.CheckArticProgramCrc(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(driver.CheckArticProgramCrc(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0}));
  EXPECT_TRUE(driver.CheckArticProgramCrc(Bytes{1, 2, 3}));
  EXPECT_FALSE(driver.CheckArticProgramCrc(Bytes{}));
}

TEST_F(SatTagCommandsTest, RawChipCommands) {
  ASSERT_TRUE(driver.FlashArticProgramToArtic());
  EXPECT_EQ(driver.Register1(0), 0x55);
  // A second run with three different bytes shows that the register copy comes from this command's
  // own answer.
  tag.flashStatus = {0x21, 0x22, 0x23};
  ASSERT_TRUE(driver.FlashArticProgramToArtic());
  EXPECT_EQ(driver.Register1(0), 0x21);
  EXPECT_EQ(driver.Register1(2), 0x23);

  EXPECT_TRUE(driver.StartChip());
  // StartChip judges the status byte it gets back, so an answered command can still fail.
  tag.startChipStatus = 0x33;
  EXPECT_FALSE(driver.StartChip());
}

TEST_F(SatTagCommandsTest, BufferDumpsAndTheProgramReadBack) {
  Bytes buffer(700);
  // Since 13 is odd, the values repeat only after 256 bytes, so bytes lost or shifted between
  // packets show up. Index 20, for example, holds 260 mod 256 = 4.
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = std::uint8_t(i * 13);
  SetBuffer(53, buffer);
  const test::TempDir dir;
  ASSERT_TRUE(driver.ReadBufferDataFromLogger(dir / "bulk.DAD", 53, 700)) << int(link.gComError);
  std::ifstream in(dir / "bulk.DAD");
  Bytes got;
  // The dump is decimal text; reading into an int parses numbers, where a std::uint8_t would take
  // single characters.
  for (int v; in >> v;) got.push_back(std::uint8_t(v));
  EXPECT_EQ(got, buffer);
}

// The kill is lasting: it is not used up by the first throw. A pause of 0 returns even after it,
// so only non-zero pauses act as points where a sequence can end.
TEST_F(SatTagCommandsTest, KillEndsEveryLaterPause) {
  driver.WaitOrAbort(0);
  driver.Kill();
  driver.WaitOrAbort(0);  // no pause, no abort
  EXPECT_THROW(driver.WaitOrAbort(1), TPtHessalAbort);
  EXPECT_THROW(driver.WaitOrAbort(1000), TPtHessalAbort);
}

}  // namespace
}  // namespace velmora
