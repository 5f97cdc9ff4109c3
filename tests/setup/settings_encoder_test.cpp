/*
 * Encodes measurement definitions into register images and checks the bytes, either whole against
 * dumps in text files or at chosen registers. A test calls MakeLogger first, since that sets the
 * current recorder in the session, then fills def and context and calls EncodeMeasurementSetup.
 * Register positions and layouts depend on recorder type and firmware, so a test names both or
 * takes the default firmware. The later tests cover repeated encoding, values and images that
 * don't fit, and the context built from the session. One plain test counts the steps of an
 * interval sequence.
 */
#include <gtest/gtest.h>

#include "core/checksum.h"
#include "core/date_time.h"
#include "core/model_table.h"
#include "core/global_variables.h"
#include "core/sequence_timing.h"
#include "setup/settings_encoder.h"
#include "setup_fixture.h"

namespace velmora::test {
namespace {

class SettingsImageTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // 258 is 1 times 256 plus 2, so its two bytes differ and a swapped order would show in a dump
    // that holds it.
    context.newSequenceNumber = 258;
    context.encodeFlag = false;
  }

  // Encodes into an image filled with 238 (so untouched registers show),
  // stores the settings checksum and compares with the hand-worked dump.
  void ExpectGolden(const std::string& name) {
    // Needs a MakeLogger call before it, because the current recorder is dereferenced and gives
    // the image size.
    TCurrentLogger& logger = *ProgramSession().gCurrentLogger;
    const std::size_t count = logger.GetMaxIndSize();
    RegisterImage image(count);
    image.fill(238);
    EncodeMeasurementSetup(image, def, logger, context);
    // Comes after the encoding, since the checksum is taken over the finished registers; CRCA of
    // the recorder's type says where it is stored.
    StoreImageCrc(image, SettingsImageCrc(image, logger.TypeNr()), gTypeTable[logger.TypeNr()].CRCA);
    const RegisterImage expected = ReadImageText(TestData(name), count);
    EXPECT_TRUE(image == expected) << name << "\n" << ImageDifferences(image, expected);
  }

  void SetIntervalType(int k, uint16_t h, uint16_t m, uint16_t s, uint16_t n, uint16_t g = 0) {
    // k counts from 1 but the array from 0, so a k of 0 would wrap to a huge index.
    TMeasIT& it = def.NmsMeasITs[std::size_t(k - 1)];
    it.H = h, it.M = m, it.S = s, it.N = n, it.G = g;
  }

  void AlternateSequence() {
    // Steps count from 1: odd steps get interval 1 and even steps interval 2, up to step 14.
    for (std::size_t step = 1; step <= 14; ++step) def.NmsIntSeq[step] = uint8_t(step % 2 ? 1 : 2);
  }

  EncoderContext context;
};

TEST_F(SettingsImageTest, TwoIntervalFamily) {
  MakeLogger(TarvikZellNr);
  def.NmsMultiInterval = true;
  def.NmsMiH1 = 1, def.NmsMiM1 = 30, def.NmsMiS1 = 0, def.NmsMiN1 = 100;
  def.NmsMiH2 = 0, def.NmsMiM2 = 0, def.NmsMiS2 = 20, def.NmsMiN2 = 500;
  ExpectGolden("image_model0_two_intervals.txt");
}

TEST_F(SettingsImageTest, TwoIntervalFamilySingleIntervalUsesDefaultCount) {
  MakeLogger(TarvikGTnr, 3);
  // The count of 10 must not reach the image; both slots are expected to hold 65520 instead.
  def.NmsSiH = 0, def.NmsSiM = 5, def.NmsSiS = 0, def.NmsSiN = 10;
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  // The two slots start 8 registers apart and take the same single interval, here 5 minutes at
  // offset 3 and the count at offset 5.
  for (std::size_t first : {66, 74}) {
    EXPECT_EQ(image[first], 2);
    EXPECT_EQ(image[first + 3], 5);
    EXPECT_EQ(image.wordAt(first + 5), 65520);
  }
}

// The second interval lies where the timing decoder of the conversion and the
// estimate reads it back.
TEST_F(SettingsImageTest, TwoIntervalFamilyReadsBackThroughTheTimingDecoder) {
  MakeLogger(TarvikZellNr);
  def.NmsMultiInterval = true;
  def.NmsMiH1 = 1, def.NmsMiM1 = 30, def.NmsMiS1 = 0, def.NmsMiN1 = 100;
  def.NmsMiH2 = 2, def.NmsMiM2 = 5, def.NmsMiS2 = 20, def.NmsMiN2 = 500;
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  // DecodeMidTiming takes no image but reads gMidImage of the session, so the encoded image must
  // be put there first.
  ProgramSession().gMidImage = image;
  DecodeMidTiming(false);
  EXPECT_EQ(ProgramSession().gAltInterval1, 5400.0L);
  EXPECT_EQ(ProgramSession().gAltInterval1Count, 100);
  EXPECT_EQ(ProgramSession().gAltInterval2, 2 * 3600.0L + 5 * 60 + 20);
  EXPECT_EQ(ProgramSession().gAltInterval2Count, 500);
}

TEST_F(SettingsImageTest, NewSlotLayout) {
  MakeLogger(TarvikTDNr, 13);
  def.NmsSiH = 1, def.NmsSiM = 5, def.NmsSiS = 30;
  def.gBurstIndex = 2;
  ExpectGolden("image_model27_new_layout.txt");
}

TEST_F(SettingsImageTest, MsoSlotLayout) {
  MakeLogger(QBXWiskRFNr, 1);
  context.encodeFlag = true;
  context.features.blinkOnTx = true;
  def.NmsSiH = 2, def.NmsSiM = 15, def.NmsSiS = 0, def.NmsSiN = 1000, def.NmsSiG = 3;
  def.gBlinkOn = true;
  ExpectGolden("image_model20_mso_layout.txt");
}

TEST_F(SettingsImageTest, OldSlotLayout) {
  MakeLogger(QbxTiltNr, 6);
  context.features.primarySecondary = true;
  def.NmsMultiInterval = true;
  SetIntervalType(1, 0, 10, 0, 30, 4);
  def.NmsMeasITs[0].Settings.BurstIndex = 1;
  def.NmsMeasITs[0].Settings.AccON = true;
  def.NmsMeasPrim[0] = 2;
  SetIntervalType(2, 2, 0, 0, 12);
  AlternateSequence();
  ExpectGolden("image_model14_old_layout.txt");
}

TEST_F(SettingsImageTest, BurstModel) {
  MakeLogger(TarvikTiltNr, 1);
  // The same burst index gives different registers with old and new firmware of this type, as
  // Type35BurstSensorCodes shows for index 3, so the dump holds for false alone.
  context.type35NewFw = false;
  def.NmsMultiInterval = true;
  SetIntervalType(1, 0, 0, 10, 600);
  def.NmsMeasITs[0].Settings.BurstIndex = 3;
  SetIntervalType(2, 0, 5, 0, 12);
  def.NmsMeasITs[1].Settings.BurstIndex = 1;
  AlternateSequence();
  ExpectGolden("image_model35_bursts.txt");
}

TEST_F(SettingsImageTest, Type35BurstSensorCodes) {
  struct Case {
    bool newFw;
    uint8_t burst;
    uint8_t sensorCode;
    bool bit04;
  };
  // Burst 3 gives code 4 and sets bit 0x04 with the old firmware, but code 7 without the bit with
  // the new one; with the old firmware code 7 comes from burst 2.
  const Case cases[] = {{false, 3, 4, true}, {false, 2, 7, false}, {true, 3, 7, false}, {true, 4, 6, false}};
  MakeLogger(TarvikTiltNr, 1);
  for (const Case& c : cases)
    for (bool multi : {false, true}) {
      context.type35NewFw = c.newFw;
      def.NmsMultiInterval = multi;
      // The burst index is set for the single interval and for interval 1 of a multi-interval
      // setup, so both passes of the inner loop want the same code.
      def.gBurstIndex = c.burst;
      def.NmsMeasITs[0].Settings.BurstIndex = c.burst;
      RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
      EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
      EXPECT_EQ(image[69], c.sensorCode) << int(c.burst) << " new " << c.newFw << " multi " << multi;
      EXPECT_EQ((image[66] & 0x04) != 0, c.bit04) << int(c.burst) << " new " << c.newFw << " multi " << multi;
    }
}

TEST_F(SettingsImageTest, HeartModelWithFilterCoefficients) {
  MakeLogger(QbxVessaHRTnr, 31);
  context.features.primarySecondary = true;
  context.features.bigHrBuffer = true;
  def.NmsSiH = 0, def.NmsSiM = 0, def.NmsSiS = 30;
  def.gNmsCalcType = 1;
  def.gLongEcg = true;
  def.NmsSaveEcg = true;
  ExpectGolden("image_model25_heart_filter.txt");
}

TEST_F(SettingsImageTest, ImportedFilterKeepsTableCoefficientTen) {
  MakeLogger(QbxVessaHRTnr, 31);
  context.features.bigHrBuffer = true;
  def.gNmsCalcType = 12;
  def.gLongEcg = true;
  TImportHeartFilter& imported = context.heartFilters.gImportedHeartFilter;
  // Coefficient j goes to register 200 + j, so j = 10 is 60 in register 210 and j = 29 is 79 in
  // register 229. Bytes 1 and 2 are then replaced by 785, low byte first: 17 and 3.
  for (std::size_t j = 1; j <= 31; ++j) imported.Filter[j] = uint8_t(50 + j);
  imported.Filter[1] = 785 & 0xFF, imported.Filter[2] = 785 >> 8;
  context.heartFilters.ApplyImportedFilter();
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[201], 785 & 0xFF);
  EXPECT_EQ(image[202], 785 >> 8);
  EXPECT_EQ(image[210], 60);  // the filter's own byte, not the buffer length 32
  EXPECT_EQ(image[229], 79);

  // Choosing the correction filter overrides the imported one, though gNmsCalcType is still 12.
  // Register 210 would be 110 by the pattern 100 + j but gets 32.
  context.heartFilters.gHeartFilterChosen = 1;
  for (std::size_t j = 1; j <= 31; ++j) context.heartFilters.gCorrectionHeartFilter.Filter[j] = uint8_t(100 + j);
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[201], 101);
  EXPECT_EQ(image[210], 32);  // a correction filter always takes the buffer length
  EXPECT_EQ(image[229], 129);
}

// Filter rows whose coefficients the program does not carry are refused
// rather than written with made-up bytes; a correction filter still serves.
TEST_F(SettingsImageTest, UnknownHeartFilterRowIsRefused) {
  struct Case {
    TLoggerType type;
    uint8_t firmware, setting;
    bool known;
  };
  const Case cases[] = {
      {QbxVessaHRTnr, 31, 1, true},   {QbxVessaHRTnr, 31, 3, false},   {QbxVessaHRTnr, 30, 1, true},
      {QbxVessaHRTnr, 30, 12, true},  {QbxVessaHRTnr, 30, 11, false},  {QbxVessaHRTnr, 31, 12, false},
      {QbxVessaHrtActNr, 1, 1, true}, {QbxVessaHrtActNr, 1, 6, false}, {QbxVessaHRTnr, 2, 1, false},
      {QbxWiskHRTNr, 8, 1, false},
  };
  for (const Case& c : cases) {
    MakeLogger(c.type, c.firmware);
    def.gNmsCalcType = c.setting;
    // Resets the filters, because a refused case below chooses a correction filter, which would
    // let the next case pass.
    context.heartFilters = HeartFilters();
    RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
    const std::string what =
        std::to_string(int(c.type)) + " fw " + std::to_string(c.firmware) + " setting " + std::to_string(c.setting);
    if (c.known) {
      EXPECT_NO_THROW(EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context)) << what;
    } else {
      EXPECT_THROW(EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context), std::runtime_error)
          << what;
      context.heartFilters.gHeartFilterChosen = 1;
      context.heartFilters.gCorrectionHeartFilter.Filter[3] = 77;
      EXPECT_NO_THROW(EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context)) << what;
      // The coefficients start at register 141 for QbxVessaHrtActNr and at 201 for the other types
      // refused here, so the third is two further on.
      const std::size_t third = c.type == QbxVessaHrtActNr ? 143 : 203;  // the third coefficient
      EXPECT_EQ(image[third], 77) << what;
    }
  }
}

TEST_F(SettingsImageTest, ContinuousSettingWord) {
  MakeLogger(QBXUlvoHrtActivityNr, 10);
  context.features.continuous = true;
  context.continuousPeriod = 60;
  def.gNmsCalcType = 1;
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image.wordAt(129), 60);
  EXPECT_EQ(image.wordAt(170), 1240);  // the 80 Hz setting; type 32 keeps it at 170

  def.gNmsCalcType = 12;
  // Byte 30 is the low half and byte 31 the high half of the word. They reach the image from the
  // imported filter without a call of ApplyImportedFilter.
  context.heartFilters.gImportedHeartFilter.Filter[30] = 0x34;
  context.heartFilters.gImportedHeartFilter.Filter[31] = 0x12;
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image.wordAt(170), 0x1234);
}

TEST_F(SettingsImageTest, GpsSchedule) {
  MakeLogger(QBXGPSNr, 17);
  def.NmsSiH = 0, def.NmsSiM = 30, def.NmsSiS = 0, def.NmsSiG = 5;
  def.NmsGpsPrim = true;
  def.NmsGpsDoSI = 1;
  def.NmsGpsAG = 2;
  def.NmsGpsGood = 1;
  def.gGpsSi = {0, 5, 0, 12};
  def.gGpsCor = {1, 2, 3, 4};
  ExpectGolden("image_model6_gps_schedule.txt");
}

TEST_F(SettingsImageTest, GpsMultiScheduleCorrections) {
  MakeLogger(QBXGPSNr, 17);
  def.NmsMultiInterval = true;
  // Interval i, counted from 0, gets i, i + 10 and i + 20, so a value shows both its interval and
  // its place. The check below counts from 1: its interval 3 has 2 in register 141 and 12 in
  // register 142.
  for (std::size_t i = 0; i < 7; ++i) def.gMgpsCor[i] = {uint16_t(i), uint16_t(i + 10), uint16_t(i + 20), 0};
  def.gMgpsPrim[2] = true;
  def.gMgpsAG[2] = 1;
  def.NmsMeasITs[2].G = 9;
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  // The fill value shows that register 161, just past the last group of four at 157, is written as
  // 0 and not merely left alone.
  image.fill(238);
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  for (std::size_t i = 1; i <= 7; ++i) {
    EXPECT_EQ(image[129 + 4 * i], i - 1);
    EXPECT_EQ(image[130 + 4 * i], i + 9);
  }
  EXPECT_EQ(image[80], 0x02 | 0x08 | 0x40);
  EXPECT_EQ(image[82], 9);   // G of type 6 in the old layout
  EXPECT_EQ(image[161], 0);  // the rest of the schedule is cleared
}

TEST_F(SettingsImageTest, SatelliteTag) {
  MakeLogger(PTHessalNr, 1);
  def.NmsSiH = 0, def.NmsSiM = 0, def.NmsSiS = 20;
  TSatTagSettings& s = def.NmsSatTagSettings;
  s.RunMode = 0;
  s.ReleaseTime = EncodeDateTime({2025, 3, 14}, {9, 30, 0, 0});
  s.TransmitMode = 1;
  s.TimeSlot = 2;
  s.BulkCount = 6;
  // 60.5 and -20.25 have exact binary forms, so the float values in the dump involve no rounding.
  s.Latitude = 60.5f;
  s.Longitude = -20.25f;
  s.GoodPass = 15;
  s.SaltWaterSwitch = true;
  ExpectGolden("image_model28_satellite_tag.txt");
}

TEST_F(SettingsImageTest, TelemetryTransmitter) {
  MakeLogger(KrestTxNr, 5);
  context.groupMemberCount = 3;
  def.NmsSiH = 0, def.NmsSiM = 1, def.NmsSiS = 0, def.NmsSiG = 7;
  def.NmsKrestTxPulse = {700, 1700, 50};
  def.NmsKrestTestTP = true;
  def.gTransmissionDateTime = EncodeDateTime({2025, 4, 1}, {12, 0, 0, 0});
  ExpectGolden("image_model29_telemetry_tx.txt");
  // The encoder also changes the definition: the 7 set above is cleared to 0, so def is not the
  // same after the call.
  EXPECT_EQ(def.NmsSiG, 0);
}

TEST_F(SettingsImageTest, TransmitterOutsideAGroupCountsOne) {
  MakeLogger(KrestTxNr, 5);
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  // groupMemberCount was left at its default, and the register still holds 1. A count of 400 does
  // not fit one byte and is limited to 255.
  EXPECT_EQ(image[60], 1);
  context.groupMemberCount = 400;
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[60], 255);
}

TEST_F(SettingsImageTest, ConductivityLimitOnlyWhereSupported) {
  MakeLogger(QBXLogicCTDNr, 6);
  def.gLogicType = ltCl;
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[55], 0);
  context.features.conductivityLogicLimit = true;
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[55], 0x80);
  def.gLogicType = ltDl;
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  // The image still holds 0x80 from the call before, so a 0 here proves that the encoder clears
  // the register and doesn't just skip it.
  EXPECT_EQ(image[55], 0);
}

TEST_F(SettingsImageTest, LogicLevelSources) {
  MakeLogger(QBXLogicNr, 4);
  RegisterImage rid(ProgramSession().gCurrentLogger->GetMaxIndSize());
  rid[59] = 7, rid[60] = 9;
  // The context keeps a pointer, so rid must live as long as the encodings that use it. Its
  // registers 59 and 60 are the source for lsLast.
  context.ridImage = &rid;
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  image[32] = 5;
  def.gLogicSource = lsLast;
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[59], 7);
  EXPECT_EQ(image[60], 9);
  EXPECT_EQ(image[32], 0);
  def.gLogicSource = lsUser;
  def.gLogicMValue = 30;  // 30 m at 10 mm a count above bin 1000: 4000, high byte first
  // 30 m are 30000 mm, thus 3000 counts; plus 1000 is 4000, stored as 15 and 160. Factor and bin
  // come from the session, not from the context.
  ProgramSession().gMsFactor = 10;
  ProgramSession().gPressRangeBins.Bin1 = 1000;
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[59], 4000 >> 8);
  EXPECT_EQ(image[60], 4000 & 0xFF);
  def.gLogicSource = lsFactory;
  // The factory level is read from the image being encoded, so registers 324 and 325 must be
  // filled before the call.
  image[324] = 0x12, image[325] = 0x34;  // the factory level of model 7
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[59], 0x12);
  EXPECT_EQ(image[60], 0x34);
}

TEST_F(SettingsImageTest, EncodingTwiceGivesTheSameBytes) {
  MakeLogger(QbxVessaHRTnr, 31);
  def.gNmsCalcType = 1;
  RegisterImage first(ProgramSession().gCurrentLogger->GetMaxIndSize());
  first.fill(17);
  RegisterImage second = first;
  EncodeMeasurementSetup(first, def, *ProgramSession().gCurrentLogger, context);
  EncodeMeasurementSetup(second, def, *ProgramSession().gCurrentLogger, context);
  // This pass starts from registers that are already encoded, so the comparison fails if the
  // encoder adds to old contents instead of replacing them.
  EncodeMeasurementSetup(second, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_TRUE(first == second);
}

TEST_F(SettingsImageTest, ValueOutsideItsRegisterIsAnError) {
  MakeLogger(QBXVessaNr, 5);
  // 300 cut to a byte would be 44 hours, so the encoder must throw rather than store it.
  def.NmsSiH = 300;  // the old layout keeps hours in one byte
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  EXPECT_THROW(EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context), std::range_error);
}

TEST_F(SettingsImageTest, ImageTooShortIsAnError) {
  MakeLogger(QbxVessaHRTnr, 31);
  def.gNmsCalcType = 1;
  // The filter bytes of this recorder begin at register 201, so 200 registers can't hold them.
  RegisterImage image(200);
  EXPECT_THROW(EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context), std::out_of_range);
}

TEST_F(SettingsImageTest, NewLayoutZeroIntervalAndSecondsIgnoredWithMinutes) {
  MakeLogger(TarvikTDNr, 13);
  // The encoder accepts a zero interval and leaves zeros in the slot; it is CorrectIntervalType
  // that flags such an interval for the user.
  def.NmsSiH = 0, def.NmsSiM = 0, def.NmsSiS = 0;
  RegisterImage image(ProgramSession().gCurrentLogger->GetMaxIndSize());
  EncodeMeasurementSetup(image, def, *ProgramSession().gCurrentLogger, context);
  EXPECT_EQ(image[66], 0);
  EXPECT_EQ(image.wordAt(67), 0);
}

// The program's context takes the recorder's features from the core's
// feature rules and its filters and period from the program state.
TEST_F(SettingsImageTest, ProgramContextFollowsTheRecorderFeatures) {
  struct Case {
    TLoggerType type;
    uint8_t firmware;
    bool production;
    RecorderFeatures expected;
  };
  // The arguments go by position, so their order must match the rows. blink is not among them, and
  // the comparison below wants its default.
  auto features = [](bool burstAct, bool continuous, bool noAcc, bool blinkOnTx, bool blinkOnHrt, bool bigHr,
                     bool primSec, bool condLimit) {
    RecorderFeatures f;
    f.burstAct = burstAct, f.continuous = continuous, f.noAccelerationFilter = noAcc, f.blinkOnTx = blinkOnTx;
    f.blinkOnHrt = blinkOnHrt, f.bigHrBuffer = bigHr, f.primarySecondary = primSec;
    f.conductivityLogicLimit = condLimit;
    return f;
  };
  const Case cases[] = {
      {QBXUlvoHrtActivityNr, 10, true, features(false, true, false, false, true, false, true, false)},
      {QBXUlvoHrtActivityNr, 31, false, features(true, false, false, false, false, true, true, false)},
      {QBXLogicCTDNr, 7, false, features(false, false, false, false, false, false, false, true)},
      {QBXLogicCTDNr, 6, false, features(false, false, false, false, false, false, false, false)},
      {QbxTiltNr, 5, false, features(false, false, true, false, false, false, true, false)},
      {QBXWiskRFNr, 1, false, features(false, false, false, true, false, false, false, false)},
  };
  for (const Case& c : cases) {
    // ProgramEncoderContext takes no arguments, so recorder and production mode must be in the
    // session before it is called. The firmware matters as much as the type: QBXLogicCTDNr has the
    // conductivity limit at 7 but not at 6.
    MakeLogger(c.type, c.firmware);
    ProgramSession().gProductionMode = c.production;
    const RecorderFeatures f = ProgramEncoderContext().features;
    const std::string what = std::to_string(int(c.type)) + " fw " + std::to_string(c.firmware);
    EXPECT_EQ(f.burstAct, c.expected.burstAct) << what;
    EXPECT_EQ(f.continuous, c.expected.continuous) << what;
    EXPECT_EQ(f.noAccelerationFilter, c.expected.noAccelerationFilter) << what;
    EXPECT_EQ(f.blink, c.expected.blink) << what;
    EXPECT_EQ(f.blinkOnTx, c.expected.blinkOnTx) << what;
    EXPECT_EQ(f.blinkOnHrt, c.expected.blinkOnHrt) << what;
    EXPECT_EQ(f.bigHrBuffer, c.expected.bigHrBuffer) << what;
    EXPECT_EQ(f.primarySecondary, c.expected.primarySecondary) << what;
    EXPECT_EQ(f.conductivityLogicLimit, c.expected.conductivityLogicLimit) << what;
  }

  gContinuousPeriod = 300;
  ProgramSession().gEncodeFlag = false;
  ProgramSession().gHeartFilters.gHeartFilterChosen = 1;
  ProgramSession().gHeartFilters.gCorrectionHeartFilter.Filter[5] = 42;
  // This context is a copy of the state at the call, so the change of gType35NewFw further down
  // needs a new call to show.
  const EncoderContext program = ProgramEncoderContext();
  EXPECT_EQ(program.continuousPeriod, 300);
  EXPECT_FALSE(program.encodeFlag);
  EXPECT_EQ(program.heartFilters.gHeartFilterChosen, 1);
  EXPECT_EQ(program.heartFilters.gCorrectionHeartFilter.Filter[5], 42);
  EXPECT_FALSE(program.type35NewFw);
  ProgramSession().gType35NewFw = true;
  EXPECT_TRUE(ProgramEncoderContext().type35NewFw);
}

TEST(CountSequenceSteps, CountsNonNullSteps) {
  TIntSeq seq = TMeasurementDefinition::AllOnes();
  uint8_t count = 0;
  // The result tells whether a step is null, and count is set anew by each call: the second gives
  // 14 - 2 = 12, not 26.
  EXPECT_FALSE(CountSequenceSteps(seq, count));
  EXPECT_EQ(count, 14);
  seq[3] = 0, seq[14] = 0;
  EXPECT_TRUE(CountSequenceSteps(seq, count));
  EXPECT_EQ(count, 12);
}

}  // namespace
}  // namespace velmora::test
