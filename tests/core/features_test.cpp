/*
 * Checks which recorder models and firmware versions support each optional feature, and how a
 * feature turns its flag bits into table text and register values. Most tests build a model and
 * firmware pair with AnyModelLogger and pass it with the session, whose production mode decides
 * some answers. The continuous and logic level tests also depend on program-wide values, which
 * they set before calling, so the order of assignments and expectations within a test matters.
 */
#include <gtest/gtest.h>

#include "core/calibration_ranges.h"
#include "core/features.h"
#include "core/measurement_definition.h"
#include "core_state.h"

using namespace velmora;

namespace {

class Features : public test::CoreStateTest {
 protected:
  // Gives the globals behind the continuous feature known values; with gContinuousSingle at 0 its
  // sub-header is blank.
  void SetUp() override {
    CoreStateTest::SetUp();
    gContinuousPeriod = 5;
    gMeasurementDefinition.gContinuousSingle = 0;
  }
  RecorderSession session;  // the recorder the features are asked for
};

}  // namespace

TEST_F(Features, ActiveStringMarksTheMiddleOfTheHeader) {
  session.gProductionMode = true;
  const auto wisk = AnyModelLogger(QBXWiskNr, 18);
  // The mark sits at half the header's width, counted from zero: " Blink" has 6 characters, so the
  // x is at index 3, and the 9 of " Long-ECG" put it at 4. A clear bit gives blanks of the same
  // width, which keeps columns aligned.
  EXPECT_EQ(TFeatureBlink.IsActiveString(wisk, 0x80, session), "   x  ");
  EXPECT_EQ(TFeatureBlink.IsActiveString(wisk, 0x7F, session), "      ");
  const auto heart = AnyModelLogger(QbxWiskHRTNr, 32);
  EXPECT_EQ(TFeatureSaveBuffer.IsActiveString(heart, 0x10, session), "     x    ");
  // The bit is set, but this model lacks the feature, so the text stays blank.
  EXPECT_EQ(TFeatureSaveBuffer.IsActiveString(wisk, 0x10, session), "          ");
  EXPECT_EQ(TFeatureBigHrBuffer.IsActiveString(heart, 0x40, session), "    x    ");
}

TEST_F(Features, BlinkNeedsProductionModeAndFirmware) {
  EXPECT_FALSE(TFeatureBlink.Supported(AnyModelLogger(TarvikTDNr, 25), session));
  // These two hold with production mode still off; the plain blink feature is the one that needs
  // it.
  EXPECT_TRUE(TFeatureBlinkOnTx.Supported(AnyModelLogger(QBXWiskRFNr, 1), session));
  EXPECT_TRUE(TFeatureSaveBuffer.Supported(AnyModelLogger(QbxUlvoAtHrtNr, 1), session));
  session.gProductionMode = true;
  EXPECT_TRUE(TFeatureBlink.Supported(AnyModelLogger(TarvikTDNr, 25), session));
  // Firmware 18 is the first accepted for this model, hence the pair 17 and 18.
  EXPECT_FALSE(TFeatureBlink.Supported(AnyModelLogger(QBXWiskNr, 17), session));
  EXPECT_TRUE(TFeatureBlink.Supported(AnyModelLogger(QBXWiskNr, 18), session));
  EXPECT_FALSE(TFeatureBlink.Supported(AnyModelLogger(QBXVessaNr, 21), session));
  EXPECT_TRUE(TFeatureBlinkOnHrt.Supported(AnyModelLogger(QbxVessaHRTnr, 1), session));
  EXPECT_FALSE(TFeatureBlinkOnHrt.Supported(AnyModelLogger(QBXWiskRFNr, 1), session));
}

TEST_F(Features, ContinuousNeedsBothBits) {
  session.gProductionMode = true;
  const auto l = AnyModelLogger(QbxVessaHRTnr, 8);
  ASSERT_TRUE(TFeatureContinuous.Supported(l, session));
  // The feature's mask 0x05 joins 0x01 and 0x04. One of them alone does not count as active, while
  // an extra bit, as in 0x07, does no harm.
  EXPECT_FALSE(TFeatureContinuous.IsSupportedAndActive(l, 0x01, session));
  EXPECT_FALSE(TFeatureContinuous.IsSupportedAndActive(l, 0x04, session));
  EXPECT_TRUE(TFeatureContinuous.IsSupportedAndActive(l, 0x05, session));
  EXPECT_TRUE(TFeatureContinuous.IsSupportedAndActive(l, 0x07, session));
  EXPECT_EQ(TFeatureContinuous.GetItcvIfSupportedAndActive(l, true, session), 0x05);
  EXPECT_EQ(TFeatureContinuous.GetItcvIfSupportedAndActive(l, false, session), 0);
  // Support has an upper firmware limit too: version 8 of this model has the feature, 31 does not.
  EXPECT_FALSE(TFeatureContinuous.Supported(AnyModelLogger(QbxVessaHRTnr, 31), session));  // newer firmware
  EXPECT_FALSE(TFeatureContinuous.Supported(AnyModelLogger(QBXUlvoHrtActivityNr, 5), session));
}

TEST_F(Features, ContinuousSubHeaderAndPeriods) {
  EXPECT_EQ(TFeatureContinuous.SubHeader(), std::string(12, ' '));
  gMeasurementDefinition.gContinuousSingle = 1;
  // The period is held in seconds: 300 is shown as 5 min, while 30 stays in seconds. The text is
  // padded to the header's 12 characters.
  gContinuousPeriod = 300;
  EXPECT_EQ(TFeatureContinuous.SubHeader(), "     5 min  ");
  gContinuousPeriod = 30;
  EXPECT_EQ(TFeatureContinuous.SubHeader(), "    30 sec  ");
  EXPECT_EQ(TFeatureContinuous.SubHeader().size(), TFeatureContinuous.Header().size());
  EXPECT_EQ(TFeatureBlink.SubHeader(), "      ");

  TFeatureContinuousOps::SetContinuousIndex(5);
  EXPECT_EQ(gContinuousPeriod, 300);
  EXPECT_EQ(TFeatureContinuousOps::GetContinuousIndex(), 5);
  // An index outside the list, above or below, falls back to a period of 5.
  TFeatureContinuousOps::SetContinuousIndex(6);
  EXPECT_EQ(gContinuousPeriod, 5);
  TFeatureContinuousOps::SetContinuousIndex(-1);
  EXPECT_EQ(gContinuousPeriod, 5);
  // A period that matches no list entry reads back as index 0.
  gContinuousPeriod = 45;
  EXPECT_EQ(TFeatureContinuousOps::GetContinuousIndex(), 0);

  EXPECT_EQ(TFeatureContinuousOps::SamplingFrequencyToContinuousSetting(1000), 90);
  EXPECT_EQ(TFeatureContinuousOps::SamplingFrequencyToContinuousSetting(80), 1240);
  // 90 lies between the two frequencies above, yet it gives 0: nothing is interpolated for a
  // frequency that is not known.
  EXPECT_EQ(TFeatureContinuousOps::SamplingFrequencyToContinuousSetting(90), 0);
}

TEST_F(Features, FeatureListOrderAndBits) {
  const char* headers[] = {" Save-ECG ",   " NoAccFilter", " Blink",       " Blink on TX",
                           " Blink on HR", " RF",          " Cont.-Meas.", " Long-ECG"};
  // Both arrays follow the order of gItcvFeatures by index. A feature added to or moved in that
  // list needs the same change in each array, since the loop runs to the list's size.
  const uint16_t bits[] = {0x10, 0x20, 0x80, 0x80, 0x80, 0x20, 0x05, 0x40};
  for (size_t i = 0; i < gItcvFeatures.size(); ++i) {
    EXPECT_EQ(gItcvFeatures[i]->Header(), headers[i]);
    EXPECT_EQ(gItcvFeatures[i]->GetItcv(), bits[i]);
  }
  // Features that share a bit never hold for the same model.
  session.gProductionMode = true;
  for (int t = 0; t < int(kLoggerTypeCount); ++t) {
    // One high firmware version stands for each model here; production mode is on because the
    // plain blink feature would otherwise be false throughout.
    const auto l = AnyModelLogger(TLoggerType(t), 40);
    EXPECT_LE(int(TFeatureBlink.Supported(l, session)) + TFeatureBlinkOnTx.Supported(l, session) +
                  TFeatureBlinkOnHrt.Supported(l, session),
              1)
        << t;
    EXPECT_LE(int(TFeatureRF.Supported(l, session)) + TFeatureNoAccelerationFilter.Supported(l, session), 1) << t;
  }
}

TEST_F(Features, LogicLevelRegisters) {
  RegisterImage image(731);
  const auto logic = AnyModelLogger(QBXLogicCTDNr, 7);
  const auto other = AnyModelLogger(QBXVessaNr, 21);
  // The word is stored high byte first, 0x12 in register 654 and 0x34 in 655, the reverse of
  // RegisterImage::setWordAt.
  TFeatureLogicLevel::SetFactory(logic, 0x1234, image);
  EXPECT_EQ(image[654], 0x12);
  EXPECT_EQ(image[655], 0x34);
  EXPECT_EQ(TFeatureLogicLevel::GetFactorySettingBin(logic, image), 0x1234);
  // Copies the factory pair to the working registers 59 and 60; the factory pair stays in place.
  TFeatureLogicLevel::SetFactoryToWorking(logic, image);
  EXPECT_EQ(image[59], 0x12);
  EXPECT_EQ(image[60], 0x34);
  EXPECT_EQ(TFeatureLogicLevel::GetWorkingSettingBin(image), 0x1234);

  // The snapshot shows that both setters leave the image alone for a model without the feature.
  // The getter then returns 0 although the registers still hold 0x1234.
  const RegisterImage before = image;
  TFeatureLogicLevel::SetFactory(other, 0x5555, image);
  TFeatureLogicLevel::SetFactoryToWorking(other, image);
  EXPECT_EQ(image, before);
  EXPECT_EQ(TFeatureLogicLevel::GetFactorySettingBin(other, image), 0);
  EXPECT_TRUE(TFeatureLogicLevel::Supported(AnyModelLogger(QBXLogicPRNr, 1)));
  EXPECT_FALSE(TFeatureLogicLevel::Supported(other));
}

TEST_F(Features, LogicLevelMetres) {
  // Metres are gMsFactor * (bin - Bin1) / 1000, rounded, so both globals must be set before any
  // conversion.
  ProgramSession().gPressRangeBins.Bin1 = 1000;
  ProgramSession().gMsFactor = 33;
  EXPECT_EQ(TFeatureLogicLevel::BinToMeters(1000 + 3030), 100);  // 33 * 3030 / 1000 = 99.99
  EXPECT_EQ(TFeatureLogicLevel::MetersToBin(100), 1000 + 3030);  // 3030.3 + 0.5 truncated
  // -50 m would be about 1515 bins below 1000, a negative bin, so the result is held at 0.
  EXPECT_EQ(TFeatureLogicLevel::MetersToBin(-50), 0);
  RegisterImage image(349);
  const auto logic = AnyModelLogger(QBXLogicNr, 2);
  // 33 * (500 - 1000) / 1000 is -16.5. The factory getter raises that to 0, whereas the working
  // getter lets the negative value through as -16.
  TFeatureLogicLevel::SetFactory(logic, 500, image);  // below the lower bin
  EXPECT_EQ(TFeatureLogicLevel::GetFactorySettingMeters(logic, image), 0);
  TFeatureLogicLevel::SetWorking(500, image);
  EXPECT_EQ(TFeatureLogicLevel::GetWorkingSettingMeters(image), -16);
}

TEST_F(Features, BurstActivityAndConductivityLimit) {
  EXPECT_TRUE(TFeatureBurstACT::Supported(AnyModelLogger(QbxVessaActNr, 1)));
  EXPECT_FALSE(TFeatureBurstACT::Supported(AnyModelLogger(QBXUlvoActivityNr, 30)));
  EXPECT_TRUE(TFeatureBurstACT::Supported(AnyModelLogger(QBXUlvoActivityNr, 31)));
  uint8_t flag = 0x05;
  TConductivityLogicLimit::SetFlag(AnyModelLogger(QBXLogicCTDNr, 7), flag, false);
  EXPECT_EQ(flag, 0x05);
  TConductivityLogicLimit::SetFlag(AnyModelLogger(QBXLogicCTDNr, 6), flag, true);
  EXPECT_EQ(flag, 0x05);
  // Sets the top bit and keeps the others: 0x05 | 0x80 is 0x85. Firmware 6, one version earlier,
  // leaves the byte as it was.
  TConductivityLogicLimit::SetFlag(AnyModelLogger(QBXLogicCTDNr, 7), flag, true);
  EXPECT_EQ(flag, 0x85);
}
