/*
 * Checks how register images are decoded, compared, cleared and copied for different recorder
 * models and firmware versions. A test first calls Use, which installs a current recorder in the
 * program session and allocates its images; it then writes registers by number and checks the
 * result or the session fields the operation changed. Model and firmware decide which registers
 * take part, so many expectations probe both sides of a range's edge. The status command goes to a
 * fake link that records what it was sent.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/features.h"
#include "core/register_operations.h"
#include "core/subsystem_services.h"
#include "core_state.h"

using namespace velmora;

namespace {

class RegisterOperations : public test::CoreStateTest {
 protected:
  void SetUp() override {
    CoreStateTest::SetUp();
    io.assign(4096, 0);
    // StatusRegistersClearedByModel counts on false here for its first two models and sets
    // gRechargeable itself for the last part.
    ProgramSession().gRechargeable = ProgramSession().gUseRbd = false;
    ProgramSession().gFirstDifferentRegister = 0;
  }
  // A current recorder of any model (not only this edition's), with its images allocated.
  TCurrentLogger& Use(TLoggerType type, uint8_t firmware, int32_t serial = 0) {
    // Replacing the pointer destroys the previous recorder, so a reference returned by an earlier
    // Use dangles after the next call.
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(type, firmware));
    ProgramSession().gCurrentLogger->SetSerialNumber(serial);
    // The name depends on the serial number, so it is set second: serial 42 gives "M0042" in
    // RecorderIdentity.
    ProgramSession().gCurrentLogger->SetRecorderName();
    // The sizes come from the recorder installed above. A second Use in a test therefore also
    // replaces the images, and values written before it must be written again.
    AllocateRegisterImages(ProgramSession().gCurrentLogger->GetMaxIndSize(),
                           ProgramSession().gCurrentLogger->GetRAMSize(), ProgramSession());
    return *ProgramSession().gCurrentLogger;
  }
  // Stands in for the transfer buffer. Register r is at io[r], so element 0 holds no register.
  std::vector<uint8_t> io;
};

// Records the commands sent through it and returns a preset answer, so a test can check both what
// was sent and how a refusal is handled.
class FakeLink : public RecorderCommandLink {
 public:
  std::vector<uint8_t> buffer = std::vector<uint8_t>(16, 0);
  struct Call {
    uint8_t command;
    int count, mode;
    uint8_t firstByte;
  };
  std::vector<Call> calls;
  bool answer = true;
  std::span<uint8_t> IoBuffer() override { return buffer; }
  bool SendCommandAckedData(uint8_t command, int count, int mode) override {
    // The payload starts at buffer[1]. Its value is copied at the time of the call because a later
    // command may overwrite the buffer.
    calls.push_back({command, count, mode, buffer[1]});
    return answer;
  }
};

}  // namespace

TEST_F(RegisterOperations, BcdDateTimeReplacesInvalidParts) {
  Use(PTHessalNr, 35);
  // Five BCD bytes hold year, month, day, hour and minute. 30 February does not exist, so the date
  // falls back to 1 January 2000 while the valid hour 10 is kept.
  const uint8_t feb30[] = {0x24, 0x02, 0x30, 0x10, 0x00};
  for (int i = 0; i < 5; ++i) ProgramSession().gRidImage[137 + i] = feb30[i];
  EXPECT_EQ(DecodeBcdDateTime(ProgramSession().gRidImage, 137), EncodeDate(2000, 1, 1) + EncodeTime(10, 0, 0, 0));
  // Here the year 26 survives: month 13 and day 0 both become 1, and hour 24 and minute 61 become
  // 0, which gives 2026-01-01 00:00.
  const uint8_t odd[] = {0x26, 0x13, 0x00, 0x24, 0x61};
  for (int i = 0; i < 5; ++i) ProgramSession().gRidImage[137 + i] = odd[i];
  EXPECT_EQ(DecodeBcdDateTime(ProgramSession().gRidImage, 137), EncodeDate(2026, 1, 1));
  const uint8_t good[] = {0x26, 0x12, 0x14, 0x23, 0x59};
  for (int i = 0; i < 5; ++i) ProgramSession().gRidImage[137 + i] = good[i];
  EXPECT_EQ(DecodeBcdDateTime(ProgramSession().gRidImage, 137), EncodeDate(2026, 12, 14) + EncodeTime(23, 59, 0, 0));
  // Five bytes from 1021 would reach register 1025; running past the end of the image must throw.
  EXPECT_THROW(DecodeBcdDateTime(ProgramSession().gRidImage, 1021), std::out_of_range);
}

TEST_F(RegisterOperations, RecorderIdentity) {
  Use(QBXVessaNr, 21, 42);
  ASSERT_EQ(ProgramSession().gCurrentLogger->RecorderName, "M0042");
  ProgramSession().gConnected = true;
  // For this model with firmware 21, identity byte 61 is accepted and 62 refused. The serial
  // follows in io[3] and io[4], low byte first.
  io[1] = 61;
  io[2] = 7;
  io[3] = 42;
  io[4] = 0;
  EXPECT_TRUE(CheckRecorderId(io));
  io[1] = 62;
  EXPECT_FALSE(CheckRecorderId(io));
  io[1] = 61;
  io[3] = 43;
  EXPECT_FALSE(CheckRecorderId(io));
  // Off line the serial is compared with the settings image.
  ProgramSession().gConnected = false;
  ProgramSession().gSettingsImage[4] = 43;
  EXPECT_TRUE(CheckRecorderId(io));
  // The high byte counts too: the settings now hold 256 + 43 = 299, while the buffer still says
  // 43.
  ProgramSession().gSettingsImage[5] = 1;
  EXPECT_FALSE(CheckRecorderId(io));
}

TEST_F(RegisterOperations, OldAndNewSerialKinds) {
  Use(TarvikZellNr, 23);
  std::string message;
  // The boundary lies between 549 (old) and 550 (new). The settings image supplies the first kind
  // named in the message and decides gType0OldSerial; the buffer supplies the second.
  ProgramSession().gSettingsImage.setWordAt(4, 549);
  io[3] = 550 & 0xFF;
  io[4] = 550 >> 8;
  EXPECT_FALSE(CheckOldNewIdTypes(io, message));
  EXPECT_EQ(message, "The RBD-ID/Recorder-ID are Old/New types");
  EXPECT_TRUE(ProgramSession().gType0OldSerial);
  ProgramSession().gSettingsImage.setWordAt(4, 550);
  io[3] = 549 & 0xFF;
  io[4] = 549 >> 8;
  EXPECT_FALSE(CheckOldNewIdTypes(io, message));
  EXPECT_EQ(message, "The RBD-ID/Recorder-ID are New/Old types");
  EXPECT_FALSE(ProgramSession().gType0OldSerial);
  // 0x1000 is 4096, a new serial like the 550 in the settings. The numbers differ but the kinds
  // agree, so the check passes, and it must also empty the message left by the previous call.
  io[3] = 0x00;
  io[4] = 0x10;
  EXPECT_TRUE(CheckOldNewIdTypes(io, message));
  EXPECT_EQ(message, "");
}

TEST_F(RegisterOperations, StatusByteGoesThroughTheLink) {
  FakeLink link;
  Use(QBXWiskNr, 19);  // below the newer layout
  // Firmware 19 is refused before anything is sent, which the empty call list proves; 20 is the
  // first version accepted here.
  EXPECT_FALSE(SendStatusByte(link, 2));
  EXPECT_TRUE(link.calls.empty());
  Use(QBXWiskNr, 20);
  EXPECT_TRUE(SendStatusByte(link, 3));
  ASSERT_EQ(link.calls.size(), 1u);
  EXPECT_EQ(link.calls[0].command, 14);
  EXPECT_EQ(link.calls[0].count, 1);
  EXPECT_EQ(link.calls[0].firstByte, 3);
  // A refused command must come back as false even though model and firmware allow it.
  link.answer = false;
  EXPECT_FALSE(SendStatusByte(link, 2));
}

TEST_F(RegisterOperations, ReadBackComparisonSkipsVolatileRegisters) {
  Use(QBXUlvoHrtActivityNr, 31);
  ProgramSession().gSettingsImage.fill(7);
  ProgramSession().gRidReadBack.fill(7);
  // Registers 9 and 145 to 147 may differ on this model without failing the comparison, and the
  // first-difference field then stays 0.
  ProgramSession().gRidReadBack[9] = 1;
  ProgramSession().gRidReadBack[145] = ProgramSession().gRidReadBack[146] = ProgramSession().gRidReadBack[147] = 1;
  EXPECT_TRUE(CompareSettingsWithReadBack());
  EXPECT_EQ(ProgramSession().gFirstDifferentRegister, 0);
  ProgramSession().gRidReadBack[148] = 1;
  // A second difference further up shows that the lowest differing register is the one reported.
  ProgramSession().gRidReadBack[300] = 1;
  EXPECT_FALSE(CompareSettingsWithReadBack());
  EXPECT_EQ(ProgramSession().gFirstDifferentRegister, 148);

  Use(QBXVessaNr, 21);
  // Register 146, skipped for the previous model, counts for this one. The expectation needs both
  // newly allocated images to start out equal.
  ProgramSession().gRidReadBack[146] = 1;
  EXPECT_FALSE(CompareSettingsWithReadBack());
  EXPECT_EQ(ProgramSession().gFirstDifferentRegister, 146);
  Use(QbxWiskHRTNr, 30);
  ProgramSession().gRidReadBack[206] = 5;
  EXPECT_TRUE(CompareSettingsWithReadBack());
}

TEST_F(RegisterOperations, StatusRegistersClearedByModel) {
  Use(TarvikZellNr, 23);
  // The filler 9 tells untouched registers from cleared ones. Registers 23 and 42 are the
  // neighbours just outside the cleared range 24 to 41.
  ProgramSession().gSettingsImage.fill(9);
  ClearSettingsStatusRegisters();
  EXPECT_EQ(ProgramSession().gSettingsImage[29], 0);  // firmware below the reset layout clears 24..29 too
  EXPECT_EQ(ProgramSession().gSettingsImage[30], 0);
  EXPECT_EQ(ProgramSession().gSettingsImage[41], 0);
  EXPECT_EQ(ProgramSession().gSettingsImage[42], 9);
  EXPECT_EQ(ProgramSession().gSettingsImage[23], 9);

  Use(TarvikCompassNr, 16);
  ProgramSession().gSettingsImage.fill(9);
  ClearSettingsStatusRegisters();
  // On this model the cleared registers have a gap: 38 keeps its value between 32 and 39, and 24
  // is left alone as well.
  EXPECT_EQ(ProgramSession().gSettingsImage[32], 0);
  EXPECT_EQ(ProgramSession().gSettingsImage[38], 9);
  EXPECT_EQ(ProgramSession().gSettingsImage[39], 0);
  EXPECT_EQ(ProgramSession().gSettingsImage[24], 9);

  ProgramSession().gRechargeable = true;
  // Filling again is needed because the previous call left zeros. With the same recorder marked
  // rechargeable, 32 is still cleared but 33 stays.
  ProgramSession().gSettingsImage.fill(9);
  ClearSettingsStatusRegisters();
  EXPECT_EQ(ProgramSession().gSettingsImage[32], 0);
  EXPECT_EQ(ProgramSession().gSettingsImage[33], 9);
}

TEST_F(RegisterOperations, HeaderCopyByModel) {
  Use(QBXVessaNr, 21);
  // Giving a register its own number as value makes the copy show its source: io[1] = 16 and
  // io[117] = 132 mean an offset of 15.
  for (size_t r = 1; r <= 319; ++r) ProgramSession().gSettingsImage[r] = uint8_t(r);
  CopySettingsHeaderToIoBuffer(io);
  EXPECT_EQ(io[1], 16);
  EXPECT_EQ(io[117], 132);
  EXPECT_EQ(io[118], 0);

  Use(QbxWiskHRTNr, 30);
  for (size_t r = 1; r <= 231; ++r) ProgramSession().gSettingsImage[r] = uint8_t(r);
  CopySettingsHeaderToIoBuffer(io);
  EXPECT_EQ(io[117], 132);
  // The heart model appends a second block with another offset, 83: registers 201 to 231 land in
  // io[118] to io[148], where the previous model left 0.
  EXPECT_EQ(io[118], 201);
  EXPECT_EQ(io[148], 231);
}

TEST_F(RegisterOperations, CopiesAreCheckedAgainstShortImages) {
  Use(QBXVessaNr, 21);
  // Values wrap at 256, so register 319 holds 957 - 768 = 189; the expectation makes the same
  // cast.
  for (size_t r = 1; r <= 319; ++r) io[r] = uint8_t(r * 3);
  CopyIoBufferToImage(io, ProgramSession().gRidImage);
  EXPECT_EQ(ProgramSession().gRidImage[319], uint8_t(319 * 3));
  CopyRidImageToSettings();
  EXPECT_EQ(ProgramSession().gSettingsImage, ProgramSession().gRidImage);
  // Both the target image and the target buffer are shorter than this model's 319 registers, and
  // either must throw instead of being overrun.
  RegisterImage shortImage(200);
  EXPECT_THROW(CopyIoBufferToImage(io, shortImage), std::out_of_range);
  std::vector<uint8_t> shortBuffer(100);
  EXPECT_THROW(CopySettingsToIoBuffer(shortBuffer), std::out_of_range);
}

TEST_F(RegisterOperations, ImageSettingsOfTheSatelliteTagAndHeartModels) {
  Use(PTHessalNr, 35);
  ProgramSession().gRidImage.setWordAt(175, 1234);
  // Limits[4] is read from 185, not from 183 as an even spacing of two registers from 175 would
  // give.
  ProgramSession().gRidImage.setWordAt(185, 4321);
  ProgramSession().gRidImage[37] = 16;
  ProgramSession().gRidImage.setWordAt(305, 11);
  ProgramSession().gRidImage.setWordAt(311, 12);
  ProgramSession().gRidImage.setWordAt(315, 16);
  // Bit 0x02 of this register yields StartBySaltwater. The release time just before it, in 137 to
  // 141, uses the BCD layout tested above.
  ProgramSession().gRidImage[142] = 0x02;
  const uint8_t rel[] = {0x27, 0x03, 0x01, 0x12, 0x30};
  for (int i = 0; i < 5; ++i) ProgramSession().gRidImage[137 + i] = rel[i];
  ReadImageSettings(ProgramSession().gRidImage);
  EXPECT_EQ(ProgramSession().gSatTagSettings.Limits[0], 1234);
  EXPECT_EQ(ProgramSession().gSatTagSettings.Limits[4], 4321);
  EXPECT_EQ(ProgramSession().gSatTagSettings.RunMode, 1);
  EXPECT_EQ(ProgramSession().gSatTagSettings.BulkMeasurements, 11);
  EXPECT_EQ(ProgramSession().gSatTagSettings.BulkTransmissions, 12);
  EXPECT_EQ(ProgramSession().gSatTagSettings.LightTransmissions, 16);
  EXPECT_TRUE(ProgramSession().gSatTagSettings.StartBySaltwater);
  EXPECT_EQ(ProgramSession().gSatTagSettings.ReleaseTime, EncodeDate(2027, 3, 1) + EncodeTime(12, 30, 0, 0));

  Use(QbxVessaHRTnr, 8);
  ProgramSession().gProductionMode = true;
  ProgramSession().gRidImage.setWordAt(201, 778);
  ProgramSession().gRidImage.setWordAt(129, 300);
  ReadImageSettings(ProgramSession().gRidImage);
  EXPECT_EQ(ProgramSession().gHrSetting, 778);
  EXPECT_EQ(ProgramSession().gImageContinuousPeriod, 300);
}

TEST_F(RegisterOperations, DateStampAndGpsSettings) {
  Use(QBXGPSNr, 17);
  StampImageDateTime(ProgramSession().gSettingsImage, EncodeDate(2026, 12, 14) + EncodeTime(9, 8, 7, 0));
  // Day, month and two-digit year come first, then seconds, minutes and hours. They are plain
  // binary, unlike the BCD release time: 26 is stored as 26, not 0x26.
  const uint8_t expected[] = {14, 12, 26, 7, 8, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ProgramSession().gSettingsImage[18 + i], expected[i]);
  // A default-constructed TFPS must still produce the non-zero values below.
  WriteGpsSettingsToImage(TFPS{});
  EXPECT_EQ(ProgramSession().gSettingsImage[25], 1);
  EXPECT_EQ(ProgramSession().gSettingsImage[27], 60);
  EXPECT_EQ(ProgramSession().gSettingsImage[28], 20);
}
