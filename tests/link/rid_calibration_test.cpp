/*
 * Calibration bytes are written by hand into register images, the loaders run on them, and the
 * resulting bins and ranges are read back from gRidCalibration. The input of a loader is the type
 * and firmware of the current logger, the RID image, an optional backup image and constants
 * already held in the session, so these are set before the call. The session and the message box
 * service are global, so the fixture sets both up again before a test and detaches the service and
 * the logger after it.
 */
#include <gmock/gmock.h>

#include "core/program_reset.h"
#include "core/current_logger.h"
#include "core/extended_float.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "link/rid_calibration.h"

namespace velmora {
namespace {

class RidCalibrationTest : public ::testing::Test {
 protected:
  // The logger is stored in the session, so it goes in after the reset. The fixture keeps its own
  // share of the message box so that a test can read what was presented.
  void SetUp() override {
    ResetProgramSession();
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(VelmoraValidLoggerTypes());
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
  }
  void TearDown() override {
    SetMessageBoxService(nullptr);
    ProgramSession().gCurrentLogger.reset();
  }
  void Use(TLoggerType type, uint8_t firmware) {
    CurrentLogger().SetTypeNr(type);
    CurrentLogger().SetRecVersion(firmware);
  }
  // Packs two 12-bit bins into three bytes: the low byte of bin2, the two high nibbles with bin1's
  // on top, then the low byte of bin1. 300 (0x12C) and 3800 (0xED8) become D8, 1E, 2C. Neither bin
  // may exceed 4095; a larger bin2 would spill into bin1's nibble.
  static void PutPacked(RegisterImage& image, int reg, uint16_t bin1, uint16_t bin2) {
    image[reg] = uint8_t(bin2 & 0xFF);
    image[reg + 1] = uint8_t((bin1 >> 8) << 4 | (bin2 >> 8));
    image[reg + 2] = uint8_t(bin1 & 0xFF);
  }
  // Lays the values end to end in 10-byte extended form, so value i starts at reg + 10 × i.
  // Registers behind the last value keep what they held.
  static void PutConstants(RegisterImage& image, int reg, std::initializer_list<long double> values) {
    int i = 0;
    for (long double v : values) {
      const auto bytes = EncodeExtended(v);
      for (int b = 0; b < 10; ++b) image[reg + 10 * i + b] = bytes[b];
      ++i;
    }
  }
  std::shared_ptr<HeadlessMessageBox> boxes;
};

TEST_F(RidCalibrationTest, PackedBinsDecode) {
  RegisterImage image(10);
  image[1] = 0x34, image[2] = 0x12, image[3] = 0x56;
  const RangeBins b = DecodePackedRangeBins(image, 1);
  EXPECT_EQ(b.Bin2, 0x234);
  EXPECT_EQ(b.Bin1, 0x156);
}

TEST_F(RidCalibrationTest, BinsOnABoundFallBackToTheDefaults) {
  Use(QBXVessaNr, 20);
  RegisterImage rid(319);
  rid[15] = 2;
  PutPacked(rid, gTypeTable[QBXVessaNr].TMMBVA, 1, 4095);
  // False means that no usable bins were found, but the call still fills in default bins and a
  // default range, so the caller is never left with old values.
  EXPECT_FALSE(LoadTemperatureRange(rid, nullptr, false, ProgramSession()));
  const auto& c = ProgramSession().gRidCalibration;
  EXPECT_EQ(c.gTempRangeBins.Bin1, 2);
  EXPECT_EQ(c.gTempRangeBins.Bin2, 4093);
  EXPECT_EQ(c.gTempRangeBins.Status, 0);
  EXPECT_EQ(c.gTempRange.High, 45);
  EXPECT_EQ(c.gTempRange.Low, -2);
}

TEST_F(RidCalibrationTest, UntrustedRidTakesTheBackupImage) {
  // Model 5 below firmware 8 with calibration number 1: plausible RID bins are not used.
  Use(QBXCTDNr, 7);
  RegisterImage rid(731), rbd(731);
  rid[15] = 1;
  const int reg = gTypeTable[QBXCTDNr].TMMBVA;
  PutPacked(rid, reg, 300, 3800);
  PutPacked(rbd, reg, 400, 3700);
  PutConstants(rid, gTypeTable[QBXCTDNr].TCA, {10, 0.01L});
  ProgramSession().gRidCalibration.gCalTemp = {10, 0.01L};
  EXPECT_TRUE(LoadTemperatureRange(rid, &rbd, false, ProgramSession()));
  const auto& c = ProgramSession().gRidCalibration;
  EXPECT_EQ(c.gTempRangeBins.Status, 2);
  EXPECT_EQ(c.gTempRangeBins.Bin1, 400);
  EXPECT_EQ(c.gOorDvTemp[1], 400);
  EXPECT_EQ(c.gOorDvTemp[5], 3700);
  // High belongs to Bin1 and Low to Bin2, whichever is the larger number; with a positive slope
  // High is therefore the smaller one.
  EXPECT_EQ(c.gTempRange.High, 14);  // 10 + 0.01 × 400
  EXPECT_EQ(c.gTempRange.Low, 47);   // 10 + 0.01 × 3700
  // The same RID fails once the backup is withheld, so the bins above can only have come from rbd.
  EXPECT_FALSE(LoadTemperatureRange(rid, nullptr, false, ProgramSession()));
}

TEST_F(RidCalibrationTest, InnerTemperatureRangeIsLimitedButDefaultsAreNot) {
  Use(TarvikGTnr, 1);
  RegisterImage rid(475);
  rid[15] = 2;
  PutPacked(rid, 38, 100, 4000);
  // The line -100 + 1 × bin gives 0 for bin 100 and 3900 for bin 4000; the second is cut to 1000.
  ProgramSession().gRidCalibration.gCalTi = {-100, 1};
  EXPECT_TRUE(LoadTiRange(rid, nullptr, ProgramSession()));
  EXPECT_EQ(ProgramSession().gRidCalibration.gTiRange.High, 0);
  EXPECT_EQ(ProgramSession().gRidCalibration.gTiRange.Low, 1000);
  RegisterImage empty(475);
  EXPECT_FALSE(LoadTiRange(empty, nullptr, ProgramSession()));
  EXPECT_EQ(ProgramSession().gRidCalibration.gTiRange.Low, -5);
  EXPECT_EQ(ProgramSession().gRidCalibration.gTiRange.High, 100);
}

TEST_F(RidCalibrationTest, TiltSpansKeepTheirEndsWhenTheBinsAreReversed) {
  auto& c = ProgramSession().gRidCalibration;
  c.gRangeBins5 = {3000, 1000, 1};
  ComputeTiltXYSpans(ProgramSession());
  // The ends lie 737 and 738 from 2000, the middle of the two bins, and the minimum stays below
  // the maximum although the larger bin comes first.
  EXPECT_EQ(c.gCalXMin, 1263);
  EXPECT_EQ(c.gCalXMax, 2738);
  EXPECT_EQ(c.gCalXSpan, 1475);
  EXPECT_EQ(c.gCalXMid, 1263 + 737);
  c.gTiltNewOrigo = true;
  c.gNXSpan = 0;
  ComputeTiltXYSpans(ProgramSession());
  EXPECT_EQ(c.gTiltSpanX, 1);
}

TEST_F(RidCalibrationTest, TarvikTdWordsAreSwappedAndPressureTakesTheDepths) {
  Use(TarvikTDNr, 13);
  RegisterImage rid(1156);
  rid[15] = 2;
  const TRec& row = gTypeTable[TarvikTDNr];
  // These bins are whole 16-bit words, as 60000 would not fit in 12 bits. The second word becomes
  // Bin1 and the first Bin2, giving -1 + 0.001 × 1000 = 0 and -1 + 0.001 × 60000 = 59.
  rid.setWordAt(row.PMMBVA, 60000);
  rid.setWordAt(row.PMMBVA + 2, 1000);
  rid[row.PSensAdr] = 4;
  PutConstants(rid, row.PCA, {-1, 0.001L});
  PutConstants(rid, row.TCA, {1});
  CheckCalibrationConstants(rid, nullptr, ProgramSession());
  const auto& c = ProgramSession().gRidCalibration;
  EXPECT_EQ(c.gPressRangeBins.Bin1, 1000);
  EXPECT_EQ(c.gPressRangeBins.Bin2, 60000);
  EXPECT_NEAR(double(c.gPressRange.Low), 0.0, 1e-12);
  EXPECT_NEAR(double(c.gPressRange.High), 59.0, 1e-12);
  EXPECT_NEAR(double(c.gPressDepthMax), 59.0 * 10.197162129779283, 1e-9);
  EXPECT_EQ(c.gCalMinVersion, 4);
}

TEST_F(RidCalibrationTest, UnreadableSetIsReportedOnce) {
  Use(QBXVessaNr, 20);
  RegisterImage rid(319);
  rid[gTypeTable[QBXVessaNr].TCA + 9] = 0x7F;  // exponent all ones: not a number
  rid[gTypeTable[QBXVessaNr].TCA + 8] = 0xFF;
  // In the extended format 0xC0 sets the integer bit and the bit below it; 0x80 alone would read
  // as infinity.
  rid[gTypeTable[QBXVessaNr].TCA + 7] = 0xC0;
  CheckCalibrationConstants(rid, nullptr, ProgramSession());
  const auto presented = boxes->Presented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].caption, "Error in RID");
  EXPECT_EQ(presented[0].text, "The Temperature calibration constants\rin the RID-file are corrupted");
}

}  // namespace
}  // namespace velmora
