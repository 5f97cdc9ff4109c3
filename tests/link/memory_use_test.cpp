/*
 * Checks the decoders that turn a recorder's address registers into used bytes and a measurement
 * count. Each test sets registers in an Image, passes its input to one decoder and compares with
 * values worked out beforehand. The decoders differ in which registers they read, in bank size and
 * in bytes per measurement, so one address can give different results. The last test covers the
 * percentage shown for used memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/memory_use.h"

using namespace velmora;

namespace {

// A register image of 400 registers with the address bytes set.
struct Image {
  // 401 entries, so that index and register number agree from 0 to 400.
  std::vector<uint8_t> regs = std::vector<uint8_t>(401, 0);
  TMemoryUseInput in;
  // The input gets regs once, here, and the decoders see registers changed later, so it views this
  // vector. A copied Image would still look at the original's registers, and regs must not be
  // resized.
  Image() {
    in.maxInd = 319;
    in.bytesPerMeasurement = 2;
    in.regs = regs;
  }
  // For the banked decoders these are the bank, the high byte and the low byte of the address.
  Image& Address(int a, int b, int c) {
    regs[48] = uint8_t(a);
    regs[49] = uint8_t(b);
    regs[50] = uint8_t(c);
    return *this;
  }
  // Stores the lowest byte first: 1200 is 0x04B0, so register 48 gets 0xB0 and 49 gets 0x04.
  Image& Long(std::size_t first, uint32_t v) {
    for (int i = 0; i < 4; ++i) regs[first + i] = uint8_t(v >> (8 * i));
    return *this;
  }
};

}  // namespace

TEST(MemoryUse, BankedAddressesByBank) {
  struct Case {
    int a, b, c;
    bool alt;
    int64_t bytes;
  };
  // Older firmware: bank size 0x7FFF, first-bank room 0x7FFF - 319.
  const int64_t s = 0x7FFF, r = s - 319;
  // The address points one past the last byte: 1 * 256 + 65 - 1 = 320, less 319 gives 1 byte. Each
  // bank beyond the first adds s but loses one byte, so bank 2 gives s + r + 9 and bank 3 gives 2
  // * s + r + 8. The alternative encoder takes off two more, and from bank 32 on the result is 0.
  const Case cases[] = {
      {0, 1, 64, false, 0},  // G = 319 = MaxInd: nothing measured yet
      {0, 1, 63, false, 0},  // below MaxInd
      {0, 1, 65, false, 1},
      {1, 0, 11, false, r + 10},
      {1, 0, 11, true, r + 8},
      {2, 0, 11, false, s + r + 9},
      {2, 0, 11, true, s + r + 7},
      {3, 0, 11, false, 2 * s + r + 8},
      {4, 0, 11, false, r + 10 + 3 * s + 1 - 4},
      {31, 0, 11, false, r + 10 + 30 * s + 1 - 31},
      {32, 0, 11, false, 0},
      {200, 0, 11, false, 0},
  };
  for (const auto& c : cases) {
    Image im;
    im.Address(c.a, c.b, c.c);
    im.in.altEncoder = c.alt;
    const auto u = ComputeMemoryUsedBanked(im.in);
    EXPECT_EQ(u.bytes, c.bytes) << c.a << " " << c.b << " " << c.c;
    // The division drops a remainder, so a single byte is no measurement yet.
    EXPECT_EQ(u.measurements, c.bytes / 2);
    EXPECT_EQ(u.text, std::to_string(c.bytes / 2));
  }
}

TEST(MemoryUse, BankedMeasurementAdjustments) {
  Image im;
  im.Address(0, 2, 0);  // G = 511, 192 bytes
  im.in.extraTempValid = im.in.extraPressValid = true;
  EXPECT_EQ(ComputeMemoryUsedBanked(im.in).measurements, 96 + 1);  // both count once

  im.in.extraTempValid = im.in.extraPressValid = false;
  im.in.subTypeActive = true;
  // An active sub-type makes it one byte each, 192 in all; sensor mode 3 brings back two bytes and
  // 96.
  EXPECT_EQ(ComputeMemoryUsedBanked(im.in).measurements, 192);
  im.in.sensorMode = 3;
  EXPECT_EQ(ComputeMemoryUsedBanked(im.in).measurements, 96);
  im.in.model = 5;  // CTD with an active sub-type: three bytes each
  EXPECT_EQ(ComputeMemoryUsedBanked(im.in).measurements, 64);

  // The extra pressure measurement is added even where the address itself gives no bytes.
  Image bank32;
  bank32.Address(32, 0, 11);
  bank32.in.extraPressValid = true;
  const auto u = ComputeMemoryUsedBanked(bank32.in);
  EXPECT_EQ(u.bytes, 0);
  EXPECT_EQ(u.measurements, 1);

  Image wisk;  // model 3 with the address 0x8000 reads the end of bank 0
  wisk.in.model = 3;
  // 128 * 256 - 1 = 0x7FFF, the last address of bank 0, so all the room after register 319 counts
  // as used.
  wisk.Address(0, 128, 0);
  EXPECT_EQ(ComputeMemoryUsedBanked(wisk.in).bytes, 0x7FFF - 319);
}

TEST(MemoryUse, CorruptRegistersStopAndAsk) {
  Image im;
  im.in.layoutMinVersion = 20;
  im.in.version = 5;
  im.in.powerDownRegistered = true;
  im.Address(0, 1, 0);  // 256 <= MaxInd
  auto u = ComputeMemoryUsedBanked(im.in);
  // An assertion that stops the test, because the lines below read through corrupt.
  ASSERT_TRUE(u.corrupt);
  EXPECT_EQ(u.bytes, 0);
  EXPECT_FALSE(u.text);
  EXPECT_EQ(u.corrupt->caption, "Error in MID");
  EXPECT_EQ(u.corrupt->text, "The data file size registers\rin the RID-file are corrupted\r");
  // With a recorder connected, the same registers blame the RID instead of the MID and the text
  // adds advice.
  im.in.connected = true;
  u = ComputeMemoryUsedBanked(im.in);
  EXPECT_EQ(u.corrupt->caption, "Error in RID");
  EXPECT_EQ(u.corrupt->text,
            "The data file size registers\rin the RID-file are corrupted\r"
            "There may be data in the recorder\rPlease try to retreive the whole eeprom file");
  // The version equals layoutMinVersion, and that already counts as the newer layout.
  im.in.version = 20;  // newer layout: no test
  EXPECT_FALSE(ComputeMemoryUsedBanked(im.in).corrupt);
}

TEST(MemoryUse, LongAddressesWithTheTopBitGiveNothing) {
  Image im;
  im.Long(48, 0x80000010u);
  auto u = ComputeMemoryUsedLong48(im.in);
  EXPECT_EQ(u.bytes, 0);
  EXPECT_EQ(u.measurements, 0);
  EXPECT_FALSE(u.text);
  im.Long(48, 1200);
  u = ComputeMemoryUsedLong48(im.in);
  EXPECT_EQ(u.bytes, 1200);
  EXPECT_EQ(u.measurements, 600);
  // An active sub-type here takes six bytes a measurement: 1200 / 6 = 200.
  im.in.subTypeActive = true;
  EXPECT_EQ(ComputeMemoryUsedLong48(im.in).measurements, 200);

  im.Long(293, 0xFFFFFFFFu);
  EXPECT_EQ(ComputeMemoryUsedLong293(im.in).bytes, 0);
  // The largest value without the top bit is still accepted in full.
  im.Long(293, 0x7FFFFFFFu);
  EXPECT_EQ(ComputeMemoryUsedLong293(im.in).bytes, 0x7FFFFFFF);
}

TEST(MemoryUse, TheSmallerDecoders) {
  Image im;
  im.Address(1, 2, 3);
  EXPECT_EQ(ComputeMemoryUsedBigEndian(im.in).bytes, 0x010203);
  im.in.model = 41;
  // Model 41 keeps the address in other registers and in falling order, 44 being the highest byte.
  im.regs[44] = 4, im.regs[43] = 5, im.regs[42] = 6;
  EXPECT_EQ(ComputeMemoryUsedBigEndian(im.in).bytes, 0x040506);

  im.in.version = 5;
  EXPECT_EQ(ComputeMemoryUsedHeart(im.in).bytes, 65536 + 515);
  // The bank size follows the version: bank 1 adds 65536 bytes for version 5 but 32768 for version
  // 4; 515 is 2 * 256 + 3.
  im.in.version = 4;
  EXPECT_EQ(ComputeMemoryUsedHeart(im.in).bytes, 32768 + 515);
  EXPECT_FALSE(ComputeMemoryUsedHeart(im.in).text);
  im.Address(0, 0, 2);
  EXPECT_EQ(ComputeMemoryUsedHeart(im.in).bytes, 0);

  // Two bytes a measurement, taken before a tiny address is dropped.
  auto u = ComputeMemoryUsedTwoBytes(im.in);
  EXPECT_EQ(u.bytes, 0);
  EXPECT_EQ(u.measurements, 1);

  im.Address(1, 0, 100);
  // The count is stored low byte first: 2 + 1 * 256 = 258, at six bytes each.
  im.regs[108] = 2, im.regs[109] = 1;
  u = ComputeMemoryUsedTransmitter(im.in);
  EXPECT_EQ(u.bytes, 100);
  EXPECT_EQ(u.txMesCount, 258);
  EXPECT_EQ(u.txMesBytes, 258 * 6);
  im.Address(2, 0, 100);
  EXPECT_EQ(ComputeMemoryUsedShort(im.in).bytes, 0);
  im.Address(0, 0, 3);
  EXPECT_EQ(ComputeMemoryUsedShort(im.in).bytes, 0);

  im.Address(0, 1, 255);
  EXPECT_EQ(ComputeMemoryUsedFlat512(im.in).bytes, 0);  // bank 0 below page 2
  // The first 512 bytes do not count: 3 * 256 - 512 = 256.
  im.Address(0, 3, 0);
  EXPECT_EQ(ComputeMemoryUsedFlat512(im.in).bytes, 256);
  im.Address(1, 0, 0);
  EXPECT_EQ(ComputeMemoryUsedFlat512(im.in).bytes, 65536 - 512);
}

TEST(MemoryUse, ThreeByteBanks) {
  Image im;
  im.Address(0, 3, 0);  // 768 - 1 - 319 = 448
  EXPECT_EQ(ComputeMemoryUsedThreeBytes(im.in).bytes, 448);
  // 448 / 3 is 149 with one byte left over, which is dropped.
  EXPECT_EQ(ComputeMemoryUsedThreeBytes(im.in).measurements, 149);
  im.Address(0, 2, 0);  // 511 - 319 = 192, below MaxInd
  EXPECT_EQ(ComputeMemoryUsedThreeBytes(im.in).bytes, 0);
  im.Address(1, 0, 10);
  EXPECT_EQ(ComputeMemoryUsedThreeBytes(im.in).bytes, 0xFFFF - 319 + 9);
  im.regs[47] = 2;
  EXPECT_EQ(ComputeMemoryUsedThreeBytes(im.in).bytes, 130750);
  EXPECT_EQ(ComputeMemoryUsedOneAndHalf(im.in).bytes, 130749);
  // One and a half bytes each: 130749 * 2 / 3 = 87166.
  EXPECT_EQ(ComputeMemoryUsedOneAndHalf(im.in).measurements, 87166);
  im.Address(2, 0, 10);
  EXPECT_EQ(ComputeMemoryUsedThreeBytes(im.in).bytes, 0);
}

TEST(MemoryUse, ShortImageIsAnError) {
  // Registers 0 to 49 only, so the low address byte in 50 is absent and the decoder must throw
  // instead of reading past the end.
  std::vector<uint8_t> regs(50, 0);
  TMemoryUseInput in;
  in.regs = regs;
  EXPECT_THROW(ComputeMemoryUsedBanked(in), std::out_of_range);
}

namespace velmora {
namespace {

TEST(MemoryUse, PercentInUseIsRoundedAndBounded) {
  struct Case {
    int64_t used, size;
    int percent;
  };
  // Worked by hand.
  for (const Case& c : {Case{0, 1000, 0}, Case{4, 1000, 0}, Case{5, 1000, 1}, Case{250, 1000, 25}, Case{1, 3, 33},
                        Case{2, 3, 67}, Case{1000, 1000, 100}, Case{1200, 1000, 100}, Case{10, 0, 0}, Case{-3, 1000, 0},
                        Case{int64_t(3) << 40, int64_t(4) << 40, 75}})
    EXPECT_EQ(MemoryUsedPercent(c.used, c.size), c.percent) << c.used << " of " << c.size;
}

}  // namespace
}  // namespace velmora
