/*
 * Writes register images by hand, as a recorder would hold them, and follows them through decoding
 * to the published estimate. The fixture adds a headless message box to the shared setup, so tests
 * can check which messages were shown. In each test the logger is made first, then the images are
 * allocated, and only then are registers filled and the estimate asked for. The first argument of
 * ProgramEstimateSource picks the image: 1 reads the RID image, 2 the MID image.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/calculator_inputs.h"
#include "core/date_time.h"
#include "core/interval_slots.h"
#include "core/message_box.h"
#include "core/per_model_tables.h"
#include "setup/battery_estimate.h"
#include "setup_fixture.h"

namespace velmora::test {
namespace {

// The estimate as the program runs it: inputs from the RID or MID image
// through the core's decoders and the link's memory-use rules.
class ProgramEstimateTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // A new box for each test, so that Presented() starts out empty and its size can be compared
    // with exact counts.
    box = std::make_shared<HeadlessMessageBox>();
    SetMessageBoxService(box);
  }
  void TearDown() override {
    // Unregisters the box before the base fixture is torn down, so the service does not outlast
    // the test.
    SetMessageBoxService(nullptr);
    SetupTest::TearDown();
  }

  // Model 42 (start registers 24..28): initiation 2026-03-01 10:00:00, start
  // 11:30, every interval 2 minutes with 1000 measurements, `used` bytes.
  static void FillModel42(RegisterImage& image, uint32_t used) {
    image[9] = 15;
    image[16] = image[17] = 0xFF;
    // Initiation is stored day first with a two-digit year, and its hour comes last. The start
    // time below runs the other way, from year to minute.
    image[18] = 1, image[19] = 3, image[20] = 26, image[21] = 0, image[22] = 0, image[23] = 10;
    image[24] = 26, image[25] = 3, image[26] = 1, image[27] = 11, image[28] = 30;
    // Lowest byte first: 2000 is 0x7D0 and is stored as D0 07 00 00.
    for (int k = 0; k < 4; ++k) image[48 + std::size_t(k)] = uint8_t(used >> (8 * k));
    for (std::size_t i = 0; i < 7; ++i) {
      // Each of the seven slots takes 7 registers from 66 on, so the last one ends at 114 and the
      // step sequence can begin at 115.
      const std::size_t b = 66 + 7 * i;
      image[b] = 2;  // minutes
      image[b + 1] = 2;
      // The count is also stored low byte first: 0x03E8 is 1000.
      image[b + 5] = 0xE8;
      image[b + 6] = 0x03;
    }
    for (std::size_t j = 1; j <= 14; ++j) image[114 + j] = 1;
  }

  std::shared_ptr<HeadlessMessageBox> box;
  const TDateTime now = EncodeDate(2026, 3, 10);
};

TEST_F(ProgramEstimateTest, RidImageGivesMemoryStartAndPublishedResult) {
  MakeLogger(TarvikZellUsbNr, 15);
  AllocateRegisterImages(gTypeTable[42].MaxInd, gTypeTable[42].MaxRam, ProgramSession());
  FillModel42(ProgramSession().gRidImage, 2000);

  const TEstimateSource source = ProgramEstimateSource(1, true, now);
  EXPECT_EQ(source.memoryUsed, 2000);
  EXPECT_DOUBLE_EQ(source.initTime, EncodeDate(2026, 3, 1) + EncodeTime(10, 0, 0, 0));
  EXPECT_DOUBLE_EQ(source.startTime, EncodeDate(2026, 3, 1) + EncodeTime(11, 30, 0, 0));
  EXPECT_FALSE(source.supportsPrimarySecondary);

  const TBatteryEstimate est = EstimateBatteryAndMemory(1, true, now);
  EXPECT_EQ(est.result.Total_Byte, 2000);
  EXPECT_EQ(est.result.Total_Meas, 1000);
  // The first measurement falls on the start itself, so 1000 of them span 999 intervals. That is
  // 119880 s, or 33.3 hours, and ends on 2 March at 20:48, well before `now`.
  EXPECT_NEAR(est.result.EndDT, source.startTime + 999 * 120.0 / 86400, 1e-6);
  const TMBC_RES shared = ProgramSession().MBCalcResult.get();
  EXPECT_EQ(shared.Total_Meas, 1000);
  EXPECT_EQ(shared.MF10St, "1000");
  EXPECT_EQ(EstimatedMeasurementCount(ProgramSession()), 1000);
  EXPECT_TRUE(box->Presented().empty());
}

TEST_F(ProgramEstimateTest, BytesUsedAboveTheCapacityAreCorrectedAndReported) {
  MakeLogger(TarvikZellUsbNr, 15);
  AllocateRegisterImages(gTypeTable[42].MaxInd, gTypeTable[42].MaxRam, ProgramSession());
  // The copy gives the MID image its size before FillModel42 writes to it by index.
  ProgramSession().gMidImage = ProgramSession().gRidImage;
  // 0x7F000000 is 2130706432, the number the message must quote; it still fits a signed 32-bit
  // integer.
  FillModel42(ProgramSession().gMidImage, 0x7F000000);
  const TEstimateSource source = ProgramEstimateSource(2, true, now);
  EXPECT_EQ(source.memoryUsed, GetMaxDataBytes());
  const auto shown = box->Presented();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Wrong MID-number of meas.bytes used");
  EXPECT_EQ(shown[0].text, "Changed from 2130706432 to " + std::to_string(GetMaxDataBytes()));

  // The main window passes the report flag clear: corrected without a box.
  FillModel42(ProgramSession().gRidImage, 0x7F000000);
  ProgramEstimateSource(1, false, now);
  // Still the one box from the first call, since Presented() keeps what was shown earlier.
  EXPECT_EQ(box->Presented().size(), 1u);
}

// Primary/secondary slots come from the core's slot table loaded from the
// image: enabled slot 1 primary, slot 2 secondary with ratio byte 5.
TEST_F(ProgramEstimateTest, PrimarySecondarySlotsFromTheImage) {
  MakeLogger(QBXTiskNr, 10);
  AllocateRegisterImages(gTypeTable[13].MaxInd, gTypeTable[13].MaxRam, ProgramSession());
  RegisterImage& image = ProgramSession().gRidImage;
  image[9] = 10;
  image[16] = image[17] = 0xFF;
  image[18] = 1, image[19] = 3, image[20] = 26;
  image[IntervalSlotRegister(1)] = 0x08;         // enabled, primary
  image[IntervalSlotRegister(2)] = 0x08 | 0x10;  // enabled, secondary
  image[IntervalSlotRegister(2) + 3] = 5;        // its ratio (the firmware's extra byte)
  // Steps 1 and 2 of the sequence use types 1 and 2. Slot registers are numbered from 1, but the
  // decoded slots below from 0.
  image[115] = 1, image[116] = 2;
  const TEstimateSource source = ProgramEstimateSource(1, false, now);
  ASSERT_TRUE(source.supportsPrimarySecondary);
  EXPECT_TRUE(source.usesPrimarySecondary);
  EXPECT_TRUE(source.intervalSlots[0].Enabled && source.intervalSlots[0].Primary);
  EXPECT_TRUE(source.intervalSlots[1].Enabled && source.intervalSlots[1].Secondary);
  EXPECT_EQ(source.intervalSlots[1].Extra, 5);
  EXPECT_FALSE(source.intervalSlots[2].Enabled);

  TCalcIntervals intervals{};
  TIntSeq sequence;
  DecodeIntervals(image, CurrentCalcRecorder(), source, intervals, sequence);
  EXPECT_EQ(intervals[0].Kind, 1);
  EXPECT_EQ(intervals[1].Kind, 2);
  // The ratio byte arrives in the slot as Extra and in the decoded interval as G. Kind is 1 for
  // primary, 2 for secondary and 0 for a disabled slot.
  EXPECT_EQ(intervals[1].G, 5);
  EXPECT_EQ(intervals[2].Kind, 0);
}

}  // namespace
}  // namespace velmora::test
