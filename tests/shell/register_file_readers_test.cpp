/*
 * Loads register files and RAM dumps from a temporary directory and checks what the readers leave
 * in the buffer and in the state around it. The first half covers ReadRegisterFile, whose file
 * length decides an old-layout flag; the second covers ReadRAMFile, which looks for a power-down
 * marker in a complete dump. The layout flags live in the shared ProgramSession(), so tests set
 * them before reading, while the power-down state sits in a RamDumpState local to each test.
 */
#include "shell/register_file_readers.h"

#include <gtest/gtest.h>

#include "core/current_logger.h"
#include "core/model_table.h"
#include "temp_dir.h"

namespace velmora {
namespace {

// `flag` points into the shared session, and two models may share one flag. `oldLength` is the
// file size in bytes that marks the old layout.
struct LayoutRow {
  TLoggerType type;
  bool* flag;
  std::size_t oldLength;
};

class OldLayout : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(OldLayout, FileLengthDecidesTheLayout) {
  const LayoutRow row = GetParam();
  test::TempDir dir;
  // Ten registers are fewer than any old length in the table, so the read has to grow the image:
  // highest() goes from 10 to 397 for the first row.
  RegisterImage image(10);
  *row.flag = false;
  ASSERT_TRUE(ReadRegisterFile(dir.Write("old.RID", std::vector<uint8_t>(row.oldLength, 7)), row.type, image));
  EXPECT_TRUE(*row.flag);
  EXPECT_EQ(image.highest(), row.oldLength);
  // Registers count from 1, so file byte n - 1 lands in register n and the last byte of a 397-byte
  // file is image[397].
  EXPECT_EQ(image[row.oldLength], 7);

  // The flag is still true from the read before; 397 + 5 = 402 bytes must neither fail nor clear
  // it.
  ASSERT_TRUE(ReadRegisterFile(dir.Write("odd.RID", std::vector<uint8_t>(row.oldLength + 5, 1)), row.type, image));
  EXPECT_TRUE(*row.flag) << "another length leaves the flag";

  // The current layout's length comes from the type table, so a file of exactly that many bytes
  // has to clear the flag again.
  const std::size_t current = gTypeTable[row.type].MaxInd;
  ASSERT_TRUE(ReadRegisterFile(dir.Write("new.RID", std::vector<uint8_t>(current, 2)), row.type, image));
  EXPECT_FALSE(*row.flag);
}

INSTANTIATE_TEST_SUITE_P(Models, OldLayout,
                         ::testing::Values(LayoutRow{TarvikGTnr, &ProgramSession().gOldFwType1, 397},
                                           LayoutRow{QBXCTDNr, &ProgramSession().gOldFwType5, 475},
                                           LayoutRow{QBXLogicCTDNr, &ProgramSession().gOldFwType5, 475},
                                           LayoutRow{QbxMagneticNr, &ProgramSession().gOldFwType16, 575},
                                           LayoutRow{QbxWiskHRTNr, &ProgramSession().gOldFwType19, 200},
                                           LayoutRow{QbxVessaHRTnr, &ProgramSession().gOldFwType19, 200}));

TEST(RegisterFile, MissingFileLeavesTheImageAndOtherModelsHaveNoFlag) {
  test::TempDir dir;
  RegisterImage image(3);
  image[2] = 9;
  // A failed read reports false and must leave both the length and the contents as they were.
  EXPECT_FALSE(ReadRegisterFile(dir / "none.RID", QBXCTDNr, image));
  EXPECT_EQ(image.highest(), 3u);
  EXPECT_EQ(image[2], 9);

  // 475 bytes is the old length of QBXCTDNr, but the file is read as QBXTiskNr. The flag starts
  // true so that a read clearing it would be noticed.
  ProgramSession().gOldFwType5 = true;
  ASSERT_TRUE(ReadRegisterFile(dir.Write("x.RID", std::vector<uint8_t>(475, 0)), QBXTiskNr, image));
  EXPECT_TRUE(ProgramSession().gOldFwType5);
  ProgramSession().gOldFwType5 = false;
}

TEST(RegisterFile, ShorterFileKeepsTheRegistersAfterIt) {
  test::TempDir dir;
  RegisterImage image(5);
  // A fill value other than zero tells registers the file did not reach from registers set to 0.
  image.fill(0xAA);
  ASSERT_TRUE(ReadRegisterFile(dir.Write("short.RID", {1, 2}), QBXTiskNr, image));
  // Two bytes were read into five registers: the image keeps its length, and registers 3 to 5 keep
  // their old values.
  EXPECT_EQ(image.highest(), 5u);
  EXPECT_EQ(image[1], 1);
  EXPECT_EQ(image[2], 2);
  EXPECT_EQ(image[3], 0xAA);
}

// `byte` counts from 1, so the marker lies at file offset byte - 1. For some models its place
// depends on the firmware.
struct MarkerRow {
  TLoggerType type;
  uint8_t firmware;
  std::size_t byte;
};

class PowerDownMarker : public ::testing::TestWithParam<MarkerRow> {};

TEST_P(PowerDownMarker, ReadFromTheModelsByteOfACompleteDump) {
  const MarkerRow row = GetParam();
  EXPECT_EQ(PowerDownMarkerByte(row.type, row.firmware), row.byte);
  test::TempDir dir;
  const std::size_t size = gTypeTable[row.type].MaxRam;
  // Guards the write to dump[row.byte - 1] below, which needs the marker to lie inside a complete
  // dump.
  ASSERT_GE(size, row.byte);
  std::vector<uint8_t> dump(size, 0);
  std::vector<uint8_t> io(4, 0);
  RamDumpState state;
  ASSERT_TRUE(ReadRAMFile(dir.Write("clear.MRD", dump), row.type, row.firmware, io, state));
  EXPECT_FALSE(state.gPowerDownRegistered);
  // A clear marker only sets nothing: a power-down known before stays known.
  state.gPowerDownRegistered = true;
  ASSERT_TRUE(ReadRAMFile(dir.Write("clear.MRD", dump), row.type, row.firmware, io, state));
  EXPECT_TRUE(state.gPowerDownRegistered);
  state.gPowerDownRegistered = false;

  // PTHessalNr keeps its marker in the low two bits, the other models here in the top bit.
  dump[row.byte - 1] = row.type == PTHessalNr ? 0x02 : 0x80;
  ASSERT_TRUE(ReadRAMFile(dir.Write("set.MRD", dump), row.type, row.firmware, io, state));
  EXPECT_TRUE(state.gPowerDownRegistered);
  // The buffer counts from 1 as well: file offset 380 is found at io[381], although io began with
  // only four bytes.
  EXPECT_EQ(io[row.byte], dump[row.byte - 1]);

  // One byte short: loaded, marker not looked at.
  state.gPowerDownRegistered = false;
  // Unless the marker was the last byte, it is still in the file with its bit set, so the length
  // alone keeps the state false.
  dump.pop_back();
  ASSERT_TRUE(ReadRAMFile(dir.Write("short.MRD", dump), row.type, row.firmware, io, state));
  EXPECT_FALSE(state.gPowerDownRegistered);
}

// The paired rows sit on both sides of a firmware boundary: TarvikTDNr moves from byte 381 to 39
// between 12 and 13, TarvikTiltNr between 7 and 8.
INSTANTIATE_TEST_SUITE_P(Models, PowerDownMarker,
                         ::testing::Values(MarkerRow{TarvikTDNr, 12, 381}, MarkerRow{TarvikTDNr, 13, 39},
                                           MarkerRow{TarvikTiltNr, 7, 381}, MarkerRow{TarvikTiltNr, 8, 39},
                                           MarkerRow{TarvikCTDnr, 1, 39}, MarkerRow{TarvikCompassNr, 1, 39},
                                           MarkerRow{TarvikZellUsbNr, 1, 39}, MarkerRow{PTHessalNr, 1, 15},
                                           MarkerRow{QBXTiskNr, 1, 57}, MarkerRow{TarvikZellNr, 1, 57}));

TEST(RamFile, SatelliteTagHeaderAndUpperBitsOfItsMarker) {
  test::TempDir dir;
  std::vector<uint8_t> dump(gTypeTable[PTHessalNr].MaxRam, 0);
  dump[15 - 1] = 0xFC;  // bits 0-1 clear: no power-down
  // The header block is 26 bytes from byte 39 on, filled with 100 to 125, so its first and last
  // entries show both ends were copied from the right place.
  for (std::size_t i = 0; i < 26; ++i) dump[39 - 1 + i] = uint8_t(100 + i);
  std::vector<uint8_t> io;
  RamDumpState state;
  ASSERT_TRUE(ReadRAMFile(dir.Write("tag.MRD", dump), PTHessalNr, 1, io, state));
  EXPECT_FALSE(state.gPowerDownRegistered);
  EXPECT_EQ(state.gRamHeaderBlock[0], 100);
  EXPECT_EQ(state.gRamHeaderBlock[25], 125);
}

// Every model's smallest complete dump, read into an empty buffer as opening a measurement
// reads it: nothing past the file is read (a fuzzed 31-byte dump of model 24 read past it),
// and a marker beyond the dump's end is not there.
TEST(RamFile, ACompleteDumpShorterThanItsMarkerIsReadWithinTheFile) {
  test::TempDir dir;
  for (int t = 0; t < int(kLoggerTypeCount); ++t)
    for (const uint8_t firmware : {1, 8, 13, 24}) {
      const TLoggerType type = TLoggerType(t);
      // With all bits set, a marker inside the dump reads as set whichever bits the model uses, so
      // the expected result depends on the dump's length alone.
      const std::vector<uint8_t> dump(gTypeTable[type].MaxRam, 0xFF);
      std::vector<uint8_t> io;
      RamDumpState state;
      ASSERT_TRUE(ReadRAMFile(dir.Write("dump.MRD", dump), type, firmware, io, state)) << t;
      EXPECT_EQ(state.gPowerDownRegistered, dump.size() >= PowerDownMarkerByte(type, firmware))
          << "model " << t << " firmware " << int(firmware);
    }
}

// Unlike a missing register file, a missing dump does change state: the call returns false and
// still sets extraMeasurementsCleared.
TEST(RamFile, MissingDumpVoidsTheExtraMeasurements) {
  test::TempDir dir;
  std::vector<uint8_t> io;
  RamDumpState state;
  EXPECT_FALSE(ReadRAMFile(dir / "none.MRD", QBXTiskNr, 1, io, state));
  EXPECT_TRUE(state.extraMeasurementsCleared);
}

}  // namespace
}  // namespace velmora
