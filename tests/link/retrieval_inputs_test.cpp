/*
 * Checks the values a retrieval derives from the current recorder: the packet layout and trailer
 * length, and the memory use that three decoders read from a register image. A test puts a
 * recorder of a given type and firmware into the program session, sets the flags that matter, and
 * compares the computed values with worked-out ones. The flags live in the program session and are
 * read when the input is built, so they must be set before CurrentLayoutRecorder or
 * CurrentMemoryUseInput is called, and a changed flag needs a new input.
 */
#include "link/retrieval_inputs.h"
#include "link/memory_use_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/core_state.h"
#include "core/per_model_tables.h"

namespace velmora {
namespace {

class RetrievalInputsTest : public test::CoreStateTest {
 protected:
  TCurrentLogger& Current(TLoggerType type, uint8_t firmware) {
    // Replaces and destroys the previous logger, so a reference from an earlier call must not be
    // used after this one.
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(type, firmware));
    return *ProgramSession().gCurrentLogger;
  }
};

// The layout of a retrieval follows the current recorder's model, firmware
// and variant flags through the model tables.
TEST_F(RetrievalInputsTest, LayoutFollowsTheCurrentRecorder) {
  struct Case {
    const char* name;
    TLoggerType type;
    uint8_t firmware;
    // Points into the program session. The address is taken once, before the loop, and used after
    // the Reset of each round.
    bool* flag;  // a variant flag identification would set, or none
    bool usb;
    int64_t bytes;
    TMemoryLayout layout;
    // Checked apart from the layout because the two vary separately: model 27 is flat with Flat or
    // Usb framing, and model 19 keeps the Heart layout with Heart or Flat framing.
    TPacketFraming framing;
    uint32_t firstLen, firstPage;
    // Follows the packet numbering, which can jump at a bank. In "13 fw 5", 7873 bytes are 192 +
    // 30 * 256 + 1, just 32 pieces, yet 128 is expected because the last byte opens bank 2.
    int64_t packets;
    // A full last packet counts as 256, not 0: 512 bytes make two packets, while 1000 bytes are 3
    // * 256 + 232 and make four.
    uint32_t lastLen;
    int trailer;
  };
  const Case cases[] = {
      // Model 2 below its capacity firmware: 32 KiB banks, bank 2 opens at packet 128.
      {"2 fw 15", TLoggerType(2), 15, nullptr, false, 32449, TMemoryLayout::Banks32K, TPacketFraming::Banks, 192, 2,
       128, 1, 2},
      {"2 fw 16", TLoggerType(2), 16, nullptr, false, 65217, TMemoryLayout::Banks64K, TPacketFraming::Banks, 192, 1,
       256, 1, 3},
      // Model 13: short first bank below firmware 9, the newer start layout from 3.
      {"13 fw 5", TLoggerType(13), 5, nullptr, false, 7873, TMemoryLayout::Banks32K, TPacketFraming::Banks, 192, 1, 128,
       1, 3},
      {"13 fw 6", TLoggerType(13), 6, nullptr, false, 16065, TMemoryLayout::Banks64K, TPacketFraming::Banks, 192, 1,
       256, 1, 3},
      {"27 serial", TLoggerType(27), 13, nullptr, false, 1000, TMemoryLayout::Flat, TPacketFraming::Flat, 256, 0, 4,
       232, 3},
      {"27 usb", TLoggerType(27), 13, nullptr, true, 1000, TMemoryLayout::Flat, TPacketFraming::Usb, 256, 0, 4, 232, 3},
      {"42", TLoggerType(42), 11, nullptr, false, 512, TMemoryLayout::Flat, TPacketFraming::Flat, 256, 0, 2, 256, 3},
      {"19 fw 11", TLoggerType(19), 11, nullptr, false, 300, TMemoryLayout::Heart, TPacketFraming::Heart, 256, 0, 2, 44,
       3},
      {"19 fw 30", TLoggerType(19), 30, &ProgramSession().gType19Fw30, false, 300, TMemoryLayout::Heart,
       TPacketFraming::Flat, 256, 0, 2, 44, 3},
      {"25 extended heart", TLoggerType(25), 6, &ProgramSession().gHrtExtLayout, false, 300, TMemoryLayout::Flat,
       TPacketFraming::Flat, 256, 0, 2, 44, 3},
      {"3 fw 14", TLoggerType(3), 14, &ProgramSession().gType3Fw14, false, 192, TMemoryLayout::Banks64K,
       TPacketFraming::Banks, 192, 1, 1, 192, 3},
      {"5 old firmware", TLoggerType(5), 7, &ProgramSession().gOldFwType5, false, 36, TMemoryLayout::Banks32K,
       TPacketFraming::Banks, 36, 2, 1, 36, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the flag of the previous case, which would otherwise change this one; the case's own
    // flag therefore comes after it.
    Reset();
    if (c.flag) *c.flag = true;
    Current(c.type, c.firmware);
    const TLayoutRecorder rec = CurrentLayoutRecorder(c.usb);
    const TPacketLayout l = ComputeLayout(rec, c.bytes);
    EXPECT_EQ(l.layout, c.layout);
    EXPECT_EQ(l.framing, c.framing);
    EXPECT_EQ(l.firstLen, c.firstLen);
    EXPECT_EQ(l.firstPage, c.firstPage);
    EXPECT_EQ(l.packetCount, c.packets);
    EXPECT_EQ(l.lastLen, c.lastLen);
    EXPECT_EQ(TrailerLength(rec), c.trailer);
  }
}

TEST_F(RetrievalInputsTest, HeartLayoutOpensItsSecondBankWhereTheFirmwareSays) {
  Current(TLoggerType(19), 11);
  // 70000 bytes reach past either bank size. A 64 KiB bank fills 256 packets of 256 bytes, so the
  // second opens at 257; with firmware 10 a 32 KiB bank fills 128 and it opens at 129.
  EXPECT_EQ(ComputeLayout(CurrentLayoutRecorder(false), 70000).p2, 257);
  Current(TLoggerType(19), 10);
  EXPECT_EQ(ComputeLayout(CurrentLayoutRecorder(false), 70000).p2, 129);
}

TEST_F(RetrievalInputsTest, NoCurrentRecorderIsAnError) {
  ProgramSession().gCurrentLogger.reset();
  EXPECT_THROW(CurrentLayoutRecorder(false), std::logic_error);
  // A filled image leaves the missing recorder as the reason for the second throw.
  std::vector<uint8_t> regs(300);
  EXPECT_THROW(CurrentMemoryUseInput(regs), std::logic_error);
}

std::vector<uint8_t> Image(std::initializer_list<std::pair<int, uint8_t>> values) {
  // Indexed directly by register number, with unlisted registers 0. Numbers must stay below 400,
  // as the index is not checked.
  std::vector<uint8_t> regs(400, 0);
  for (auto [r, v] : values) regs[std::size_t(r)] = v;
  return regs;
}

// The banked decoder of model 2 with the current recorder's register count,
// bytes per measurement and sub-type.
TEST_F(RetrievalInputsTest, MemoryUseOfModel2ComesFromItsTables) {
  TCurrentLogger& logger = Current(TLoggerType(2), 15);
  const auto regs = Image({{48, 1}, {49, 0x10}, {50, 0x01}});
  TMemoryUseInput in = CurrentMemoryUseInput(regs);
  EXPECT_EQ(in.maxInd, gTypeTable[TLoggerType(2)].MaxInd);
  // Register 48 says bank 1, so the first bank is full and gives 0x7FFF less the registers.
  // Registers 49 and 50 hold 0x1001, the next free address, which adds 0x1000.
  const int64_t bytes = 0x7FFF - gTypeTable[TLoggerType(2)].MaxInd + 0x1000;
  TMemoryUse u = ComputeMemoryUsedBanked(in);
  EXPECT_EQ(u.bytes, bytes);
  EXPECT_EQ(u.measurements, bytes / 3);

  logger.SetSubTypeActive(true);
  ProgramSession().gSensorMode = 1;
  ProgramSession().gExtraTempValid = true;  // the recorder reported its extra measurement
  // The input is built again to pick up the new flags; the earlier one was made without them.
  u = ComputeMemoryUsedBanked(CurrentMemoryUseInput(regs));
  ProgramSession().gExtraTempValid = false;
  // The division comes before the doubling: 10 bytes would give 3 * 2 + 1 = 7. The added 1 is the
  // extra measurement.
  EXPECT_EQ(u.measurements, bytes / 3 * 2 + 1);

  gApplicationType = atQuorra;  // that edition does not double
  // Sub-type and sensor mode are still on, so this shows that the edition overrides them.
  u = ComputeMemoryUsedBanked(CurrentMemoryUseInput(regs));
  EXPECT_EQ(u.measurements, bytes / 3);
}

TEST_F(RetrievalInputsTest, MemoryUseOfModel13UsesItsCapacityFirmware) {
  const auto regs = Image({{48, 1}, {49, 0x00}, {50, 0x11}});
  Current(TLoggerType(13), 9);  // 64 KiB banks from firmware 9
  const int64_t maxInd = gTypeTable[TLoggerType(13)].MaxInd;
  // Address 0x11 adds 0x10 to the full first bank. The same image gives 32768 bytes less with
  // firmware 8, the difference between the two bank sizes.
  EXPECT_EQ(ComputeMemoryUsedBanked(CurrentMemoryUseInput(regs)).bytes, 0xFFFF - maxInd + 0x10);
  Current(TLoggerType(13), 8);
  EXPECT_EQ(ComputeMemoryUsedBanked(CurrentMemoryUseInput(regs)).bytes, 0x7FFF - maxInd + 0x10);
}

TEST_F(RetrievalInputsTest, MemoryUseOfTheUsbModelsReadsTheLongAddress) {
  // Low byte first: 0x40 + 0x9C * 256 = 40000. This is a plain byte count, so no registers are
  // subtracted as in the banked models.
  const auto regs = Image({{48, 0x40}, {49, 0x9C}, {50, 0x00}, {51, 0x00}});  // 40000 bytes
  Current(TLoggerType(27), 13);
  TMemoryUse u = ComputeMemoryUsedLong48(CurrentMemoryUseInput(regs));
  EXPECT_EQ(u.bytes, 40000);
  EXPECT_EQ(u.measurements, 10000);  // 4 bytes per measurement
  Current(TLoggerType(42), 11);
  u = ComputeMemoryUsedLong48(CurrentMemoryUseInput(regs));
  EXPECT_EQ(u.measurements, 20000);  // 2 bytes per measurement
}

TEST_F(RetrievalInputsTest, HeartMemoryUseAndTheCorruptBoxWording) {
  const auto regs = Image({{48, 1}, {49, 0x00}, {50, 0x30}});
  Current(TLoggerType(22), 4);  // below firmware 5 the bank is 32 KiB
  TMemoryUse u = ComputeMemoryUsedHeart(CurrentMemoryUseInput(regs));
  // Unlike the banked decoder, this one takes off neither the register count nor 1: a full bank
  // plus 0x30 is 32816 bytes, or 10938 whole measurements.
  EXPECT_EQ(u.bytes, 32768 + 0x30);
  EXPECT_EQ(u.measurements, (32768 + 0x30) / 3);

  // A corrupt pointer below the register count, seen with and without a recorder on line.
  Current(TLoggerType(2), 15);
  const auto corrupt = Image({{48, 0}, {49, 0}, {50, 5}});
  ProgramSession().gPowerDownRegistered = true;  // the recorder registered a power-down
  u = ComputeMemoryUsedBanked(CurrentMemoryUseInput(corrupt));
  // Must be fatal, since the next line dereferences the value.
  ASSERT_TRUE(u.corrupt);
  EXPECT_EQ(u.corrupt->caption, "Error in MID");
  ProgramSession().gConnected = true;
  u = ComputeMemoryUsedBanked(CurrentMemoryUseInput(corrupt));
  // Both flags are put back before the assertion, which would leave the test on failure with them
  // still set.
  ProgramSession().gPowerDownRegistered = false;
  ProgramSession().gConnected = false;
  ASSERT_TRUE(u.corrupt);
  EXPECT_EQ(u.corrupt->caption, "Error in RID");
}

}  // namespace
}  // namespace velmora
