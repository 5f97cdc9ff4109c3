/*
 * Checks how register images read from a recorder become dates, intervals, memory counts and
 * feature texts. A test chooses the model with Use, which also allocates the MID and RID images,
 * then puts bytes at fixed registers and calls the decoder. The same registers mean different
 * things by model and firmware, so many tests repeat a decode with a second recorder. Results
 * arrive as return values or in the program session, and errors as message boxes that texts()
 * collects.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/checksum.h"
#include "core/features.h"
#include "core/heart_filters.h"
#include "core/interval_slots.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/register_decoding.h"
#include "core/sequence_timing.h"
#include "core/utc.h"
#include "core_state.h"

using namespace velmora;

namespace {

class RegisterDecoding : public test::CoreStateTest {
 protected:
  void SetUp() override {
    CoreStateTest::SetUp();
    box = std::make_shared<HeadlessMessageBox>();
    SetMessageBoxService(box);
  }
  void TearDown() override {
    SetMessageBoxService(nullptr);
    CoreStateTest::TearDown();
  }
  TCurrentLogger& Use(TLoggerType type, uint8_t firmware) {
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(type, firmware));
    // The images get the sizes of the logger just stored, so Use has to come before put. Calling
    // it again gives the next model its own images.
    AllocateRegisterImages(ProgramSession().gCurrentLogger->GetMaxIndSize(),
                           ProgramSession().gCurrentLogger->GetRAMSize(), ProgramSession());
    return *ProgramSession().gCurrentLogger;
  }
  // Writes the bytes to consecutive registers and leaves the others alone. Tests rely on this: a
  // later put changes a single field of a time already in the image.
  static void put(RegisterImage& image, int reg, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) image.at(size_t(reg++)) = b;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& r : box->Presented()) t.push_back(r.text);
    return t;
  }
  std::shared_ptr<HeadlessMessageBox> box;
};

}  // namespace

TEST_F(RegisterDecoding, StartDateTimeReplacesAndWarns) {
  Use(TarvikTDNr, 25);
  // The year is taken from today's date, because the decoder judges a start date against it. A
  // start two years ahead is replaced by the current year, keeping day and time.
  const int year = DecodeDate(Now()).year;
  put(ProgramSession().gMidImage, 24, {uint8_t(year + 2 - 2000), 6, 15, 8, 30});
  EXPECT_EQ(DecodeStartDateTime(ProgramSession().gMidImage, true), EncodeDate(year, 6, 15) + EncodeTime(8, 30, 0, 0));
  EXPECT_EQ(texts(), std::vector<std::string>{"Error in recorder start date"});
  EXPECT_EQ(box->Presented()[0].flags, 0x10010u);
  // 30 February at hour 25 cannot be repaired and gives 1 January 2000. With false as second
  // argument no box is added.
  put(ProgramSession().gMidImage, 24, {26, 2, 30, 25, 0});
  EXPECT_EQ(DecodeStartDateTime(ProgramSession().gMidImage, false), EncodeDate(2000, 1, 1));
  EXPECT_EQ(box->Presented().size(), 1u);
  Use(PTHessalNr, 35);
  // The satellite tag keeps its start at other registers and with two decimal digits to a byte:
  // 0x26 is year 26, where the models above store plain numbers.
  put(ProgramSession().gMidImage, 61, {0x26, 0x12, 0x14, 0x09, 0x45});
  EXPECT_EQ(DecodeStartDateTime(ProgramSession().gMidImage, true), EncodeDate(2026, 12, 14) + EncodeTime(9, 45, 0, 0));
  EXPECT_EQ(box->Presented().size(), 1u);
}

TEST_F(RegisterDecoding, StartFollowsInitiationAndDelay) {
  Use(QBXVessaNr, 21);  // older layout: the delay word counts hours
  // Register order is day, month, year, second, minute, hour.
  put(ProgramSession().gMidImage, 18, {14, 12, 26, 0, 30, 10});
  // The word is stored low byte first: 48 hours. Dates count in days, so the start is the
  // initiation plus 2.
  put(ProgramSession().gMidImage, 62, {48, 0, 0, 0});
  TDateTime start = 0;
  const TDateTime init = DecodeInitiationAndStartTime(ProgramSession().gMidImage, true, start);
  EXPECT_EQ(init, EncodeDate(2026, 12, 14) + EncodeTime(10, 30, 0, 0));
  EXPECT_EQ(start, init + 2);
  // Seconds move the start to the next full minute.
  put(ProgramSession().gMidImage, 21, {20});
  // 20 seconds at initiation and 10 of delay make 30, so the start goes from 10:30 to 10:31. The
  // 48 hours from the earlier put still apply, hence the 16th.
  put(ProgramSession().gMidImage, 65, {10});
  DecodeInitiationAndStartTime(ProgramSession().gMidImage, true, start);
  EXPECT_NEAR(start, EncodeDate(2026, 12, 16) + EncodeTime(10, 31, 0, 0), 1e-9);
  EXPECT_TRUE(box->Presented().empty());

  put(ProgramSession().gMidImage, 18, {31, 4, 26});  // 31 April
  DecodeInitiationAndStartTime(ProgramSession().gMidImage, true, start);
  EXPECT_EQ(texts(), std::vector<std::string>{"Error in recorder start date"});
  // Month 13 and 75 minutes of delay are both impossible, yet one box appears, and it names the
  // initiation time.
  put(ProgramSession().gMidImage, 18, {14, 13, 26});
  put(ProgramSession().gMidImage, 64, {75});
  DecodeInitiationAndStartTime(ProgramSession().gMidImage, true, start);
  EXPECT_EQ(texts().back(), "Error in recorder Initiation time");
  EXPECT_EQ(box->Presented().size(), 2u);  // one box per decode
}

// Impossible seconds make the initiation time invalid: the time is not known (0), the date
// stays, and the start follows from midnight.
TEST_F(RegisterDecoding, InitiationWithImpossibleSecondsHasNoTime) {
  Use(QBXVessaNr, 21);
  put(ProgramSession().gMidImage, 18, {14, 12, 26, 60, 30, 10});
  // One hour of delay, so the start of 1:00 shows that it was counted from midnight and not from
  // the unusable 10:30.
  put(ProgramSession().gMidImage, 62, {1, 0, 0, 0});
  TDateTime start = 0;
  EXPECT_EQ(DecodeInitiationAndStartTime(ProgramSession().gMidImage, true, start), EncodeDate(2026, 12, 14));
  EXPECT_NEAR(start, EncodeDate(2026, 12, 14) + EncodeTime(1, 0, 0, 0), 1e-9);  // 60 seconds: no shift
  EXPECT_EQ(texts(), std::vector<std::string>{"Error in recorder start time\rBattery life will be incorrectly "
                                              "calculated\rThe number in the RID will stay as is"});
  // The same faulty bytes with false decode silently; the box count stays at 1.
  DecodeInitiationAndStartTime(ProgramSession().gMidImage, false, start);
  EXPECT_EQ(box->Presented().size(), 1u);
}

TEST_F(RegisterDecoding, MidTimingOfOlderAndNewerLayouts) {
  Use(QBXVessaNr, 21);
  put(ProgramSession().gMidImage, 18, {14, 12, 26, 50, 30, 10});
  put(ProgramSession().gMidImage, 62, {1, 0, 2, 5});  // 1 h 2 min 5 s; 5 + 50 = 55: five seconds to the full minute
  // Hours as a word, then minutes and seconds: ten minutes are 600 seconds. The second interval at
  // 75 reads 1 hour and 30 seconds, 3630.
  put(ProgramSession().gMidImage, 67, {0, 0, 10, 0});
  // Counts are words with the low byte first: 0x2710 is 10000, and 0x4E20 below is 20000.
  put(ProgramSession().gMidImage, 71, {0x10, 0x27});
  put(ProgramSession().gMidImage, 75, {1, 0, 0, 30, 0x20, 0x4E});
  DecodeMidTiming(false);
  EXPECT_EQ(ProgramSession().gStartDateTimeParts.Year, 26);
  EXPECT_EQ(ProgramSession().gStartDateTimeParts.Second, 50);
  EXPECT_EQ(ProgramSession().gStartDelay, 3600 + 120 + 5 + 5);
  EXPECT_EQ(ProgramSession().gAltInterval1, 600);
  EXPECT_EQ(ProgramSession().gAltInterval2, 3630);
  EXPECT_EQ(ProgramSession().gAltInterval1Count, 10000);
  EXPECT_EQ(ProgramSession().gAltInterval2Count, 20000);

  Use(QBXWiskNr, 15);  // newer start layout: the delay word counts minutes plus one
  put(ProgramSession().gMidImage, 18, {14, 12, 26, 0, 30, 10});
  put(ProgramSession().gMidImage, 62, {0xA2, 0x05, 0, 0});  // 1442 - 1 = 1 day and 1 minute
  // In this layout the word counts minutes instead of hours: 90 * 60 + 15 = 5415 seconds.
  put(ProgramSession().gMidImage, 67, {90, 0, 0, 15});
  DecodeMidTiming(false);
  EXPECT_EQ(ProgramSession().gStartDelay, 86400 + 60);
  EXPECT_EQ(ProgramSession().gAltInterval1, 5415);
  EXPECT_EQ(ProgramSession().gStartDateTimeParts.Second, 0);
}

TEST_F(RegisterDecoding, MemoryPointerCountsMeasurements) {
  Use(QBXVessaNr, 21);
  // Bank, high byte, low byte. A pointer that lies before the first measurement gives "1" rather
  // than a negative count.
  put(ProgramSession().gRidImage, 33, {0, 0, 100});  // below the register image
  EXPECT_EQ(MemoryUsedFromPointer(1, 1), "1");
  put(ProgramSession().gRidImage, 33, {0, 0x04, 0x00});  // address 1023: 1023 - 319 = 704 bytes
  // 704 / 3 = 234, a measurement begun but not complete is dropped.
  EXPECT_EQ(MemoryUsedFromPointer(1, 1), "234");
  // The call with 0 reads the pointer from the MID image, the calls with 1 from the RID image. The
  // sum is 65214 bytes, so 21738 measurements.
  put(ProgramSession().gMidImage, 36, {2, 0, 1});  // bank 2: (32767 - 319) + 32767 + 0 - 1
  EXPECT_EQ(MemoryUsedFromPointer(0, 2), std::to_string((32448 + 32767 - 1) / 3));
  ProgramSession().gCurrentLogger->SetSubTypeActive(true);
  // The RID pointer is unchanged; the sub-type doubles 234 to 468.
  EXPECT_EQ(MemoryUsedFromPointer(1, 1), "468");
}

TEST_F(RegisterDecoding, FreshBatteryNormalisedOnlyWithoutSequences) {
  Use(QBXVessaNr, 21);
  ProgramSession().gRidImage.setWordAt(16, 1000);
  // With 2 in this word the image must stay byte for byte the same, which the copy taken next
  // proves. With 1 the battery word is set to its full value, 255 in both bytes.
  ProgramSession().gRidImage.setWordAt(43, 2);
  const RegisterImage before = ProgramSession().gRidImage;
  NormaliseFreshBatteryRegisters(ProgramSession().gRidImage);
  EXPECT_EQ(ProgramSession().gRidImage, before);
  ProgramSession().gRidImage.setWordAt(43, 1);
  NormaliseFreshBatteryRegisters(ProgramSession().gRidImage);
  EXPECT_EQ(ProgramSession().gRidImage[16], 255);
  EXPECT_EQ(ProgramSession().gRidImage[17], 255);
  // The battery registers are covered by the checksum, so normalising has to renew the stored one
  // too. Without that the image would look damaged at the next check.
  EXPECT_EQ(StoredImageCrc(ProgramSession().gRidImage, gTypeTable[QBXVessaNr].CRCA),
            SettingsImageCrc(ProgramSession().gRidImage, QBXVessaNr));
}

TEST_F(RegisterDecoding, CountRangesAndConstantsBySelector) {
  Use(TarvikCTDnr, 5);
  EXPECT_EQ(DecodeCalibrationCountRanges(1), 3);
  EXPECT_EQ(ProgramSession().gBinRange1Max, 14200);
  EXPECT_EQ(DecodeCalibrationCountRanges(7), 3);
  ExtendedConstants c;
  // The two calls differ in the first argument alone, so it decides whether constants can be read.
  EXPECT_FALSE(ReadImageConstants(3, 530, 11, c));
  EXPECT_TRUE(ReadImageConstants(2, 530, 11, c));
}

TEST_F(RegisterDecoding, PrimarySecondarySlots) {
  Use(QBXVessaNr, 21);
  EXPECT_TRUE(SupportsPrimarySecondary());
  // 0x08 by itself makes a slot primary; with 0x10 added, 0x18, it is secondary. Slot registers
  // count from 1 and gIntervalSlots from 0, so slot 2 is read back at index 1.
  put(ProgramSession().gMidImage, IntervalSlotRegister(2), {0x18, 0, 0, 7, 9});
  put(ProgramSession().gMidImage, IntervalSlotRegister(3), {0x08});
  LoadPrimarySecondarySettings(ProgramSession().gMidImage);
  EXPECT_TRUE(ProgramSession().gIntervalSlots[1].Enabled);
  EXPECT_TRUE(ProgramSession().gIntervalSlots[1].Secondary);
  EXPECT_FALSE(ProgramSession().gIntervalSlots[1].Primary);
  EXPECT_EQ(ProgramSession().gIntervalSlots[1].Value, 7);
  EXPECT_EQ(ProgramSession().gIntervalSlots[1].Extra, 0);  // oldest layout: the slot's second byte
  EXPECT_TRUE(ProgramSession().gIntervalSlots[2].Primary);
  TIntSeq seq;
  // Type 1 has no primary or secondary setting, so a sequence of ones does not use the feature. A
  // single step of type 2, even the last, is enough.
  for (int i = 1; i <= 14; ++i) seq[size_t(i)] = 1;
  EXPECT_FALSE(UsesPrimarySecondary(ProgramSession().gMidImage, seq));
  seq[14] = 2;
  EXPECT_TRUE(UsesPrimarySecondary(ProgramSession().gMidImage, seq));
  // Support needs both the right model and new enough firmware: the same model fails with 12, and
  // another model fails with 25.
  Use(QBXVessaNr, 12);
  EXPECT_FALSE(SupportsPrimarySecondary());
  Use(TarvikTDNr, 25);
  EXPECT_FALSE(SupportsPrimarySecondary());
}

TEST_F(RegisterDecoding, FeatureColumnsStayAligned) {
  ProgramSession().gProductionMode = true;
  Use(QbxWiskHRTNr, 32);
  // h1 is 33 characters long and h2 26. The append fills the shorter line first, so that the new
  // columns stand under each other.
  std::string h1 = "  Secondary     TH-P/S           ", h2 = "  x primary     Selection ";
  AppendFeatureHeaders(gItcvFeatures, h1, h2);
  EXPECT_EQ(h1, "  Secondary     TH-P/S            Save-ECG  Blink on HR Long-ECG");
  EXPECT_EQ(h2.size(), h1.size());
  std::string value(33, ' ');
  // The two bits mark the first and third column. The unset one between them still takes its 12
  // blanks, or the last mark would slide under the wrong header.
  AppendFeatureValues(gItcvFeatures, 0x10 | 0x40, value);
  EXPECT_EQ(value, std::string(33, ' ') + "     x    " + "            " + "    x    ");
}

TEST_F(RegisterDecoding, RecorderChecksOfTheCurrentRecorder) {
  Use(QBXCTDNr, 21);
  ProgramSession().gMidImage[55] = 0x80;
  EXPECT_TRUE(SalinitySwitchOn(ProgramSession().gMidImage));
  // From firmware 36 this model gets 0 for the same interval and number that give 3 with firmware
  // 35.
  Use(QbxUlvoAtHrtNr, 36);
  EXPECT_EQ(RetransmissionsPerInterval(600, 3), 0);
  Use(QbxUlvoAtHrtNr, 35);
  EXPECT_EQ(RetransmissionsPerInterval(600, 3), 3);
  Use(QbxWiskHRTNr, 12);
  // The definition is global and this fixture does not clear it, so the test sets the field the
  // file name depends on.
  gMeasurementDefinition.gNmsCalcType = 3;
  EXPECT_EQ(CorrectionFilterFileName(11), "72_11_125.HRF");
}
