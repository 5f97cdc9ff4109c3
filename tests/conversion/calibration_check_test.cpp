/*
 * Builds register images in memory and checks how calibration constants are read from them, tested
 * for unusable values and turned into reference temperatures. Most tests take a CheckModel for a
 * type, firmware and serial number, write constants at its registers, and pass the images with a
 * selector that picks one of them. The call fills a CalibrationSets and returns an ok flag with
 * messages, so a test looks at both the report and the values left in the sets. The satellite tag
 * keeps its constants as singles in set objects, but its pressure reference temperature ends up in
 * the same CalibrationSets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "conversion/calibration_check.h"
#include "core/extended_float.h"

using namespace velmora;

namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();

struct Image {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(1000, 0);
  void Put(uint16_t reg, std::vector<long double> values) {
    for (size_t i = 0; i < values.size(); ++i) {
      const ExtendedBytes b = EncodeExtended(values[i]);
      // Registers count from 1 and an extended value takes ten of them, so the second value put at
      // register 90 starts at byte 99. The copy has no bounds check: the values must end within
      // the 1000 bytes.
      std::copy(b.begin(), b.end(), bytes.begin() + (reg - 1 + 10 * i));
    }
  }
};

// T = −5 + count/100; the pressure sensor calibrated at count `refCount`.
Image PressureImage(const CheckModel& m, long double refCount) {
  Image image;
  image.Put(m.TCA, {-5, 0.01L});
  image.Put(m.PCA, {0, 0.01L});
  image.Put(m.PTCA, {refCount, 2});
  return image;
}

}  // namespace

TEST(CalibrationCheck, PressureSetsAndTheirCalibrationTemperature) {
  const CheckModel m = CheckModelFor(2, 10, 100, false, 0, false);
  ASSERT_TRUE(m.pressureCondition);
  struct Case {
    long double refCount, calTemp;
  } cases[] = {{2000, 15}, {5500, 50}, {5501, 0}, {-100, 0}};
  // The count goes through the temperature line: 5500 gives exactly 50 and is kept, 5501 gives
  // 50.01 and -100 gives -6, and both of these leave 0. Such a temperature does not make the check
  // fail.
  for (const Case& c : cases) {
    Image image = PressureImage(m, c.refCount);
    CalibrationSets cal;
    const auto result = CheckConstantsGeneral(cal, m, {{}, image.bytes, {}, 1}, {});
    EXPECT_TRUE(result.ok);
    EXPECT_NEAR(static_cast<double>(cal.gPressCalTemp), static_cast<double>(c.calTemp), 1e-12);
  }
}

TEST(CalibrationCheck, FaultySetsAreReportedPerImage) {
  const CheckModel m = CheckModelFor(2, 10, 100, false, 0, false);
  Image image = PressureImage(m, 2000);
  image.Put(m.PCA + 10, {kInf});  // an infinite pressure coefficient
  const std::string restore = "\rPlease use your RBD file to\rrestore the original constants";
  const struct {
    uint8_t selector;
    const char* caption;
    std::string text;
  } cases[] = {
      {0, "Error in MID", "The Pressure or Temp.Ref. calibration constants are corrupted" + restore},
      {1, "Error in RID", "The Pressure or Temp.Ref. calibration constants are corrupted" + restore},
      {2, "Conversion Error", "The Pressure calibration constants in the RBD file\rare erronous."},
  };
  for (const auto& c : cases) {
    CalibrationSets cal;
    // All three images are the same, so the differences in caption and text come from the selector
    // alone.
    const auto result = CheckConstantsGeneral(cal, m, {image.bytes, image.bytes, image.bytes, c.selector}, {});
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].caption, c.caption);
    EXPECT_EQ(result.messages[0].text, c.text);
    // The infinite coefficient is replaced by 0, so no infinity stays behind in the set.
    EXPECT_EQ(cal.gCalPres[1], 0.0L);
  }
  // No source: nothing read, nothing reported, the derived values from the sets held.
  CalibrationSets cal;
  // Only the constant term of the temperature polynomial is set, so the result is 20 at whatever
  // reference count.
  cal.gCalTemp[0] = 20;
  EXPECT_TRUE(CheckConstantsGeneral(cal, m, {image.bytes, image.bytes, image.bytes, 3}, {}).ok);
  EXPECT_EQ(cal.gPressCalTemp, 20);
}

TEST(CalibrationCheck, ConductivityReferenceAndBinLimits) {
  const CheckModel m = CheckModelFor(8, 10, 100, false, 0, false);
  struct Case {
    long double refCount;
    uint16_t low, high;
    long double refTemp;
    uint16_t expectedHigh;
  } cases[] = {{0, 2000, 1990, -5, 2001},
               {-1, 2000, 2000, 27, 2001},
               {3200, 2000, 2001, 27, 2001},
               {2000, 1500, 2500, 15, 2500}};
  // A reference count of 0 is valid and gives -5, while -1 falls back to 27; 3200 reaches 27
  // through the line itself, -5 + 32.
  for (const Case& c : cases) {
    Image image;
    image.Put(m.TCA, {-5, 0.01L});
    image.Put(380, {c.refCount});
    CalibrationSets cal;
    const auto result = CheckConstantsGeneral(cal, m, {{}, image.bytes, {}, 1}, [&](uint8_t selector, CountRanges& r) {
      r.range1Max = c.low;
      r.range2Min = c.high;
      return selector;
    });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(cal.gCalSource, 1);
    EXPECT_NEAR(static_cast<double>(cal.gCondRefTemp), static_cast<double>(c.refTemp), 1e-12);
    // The upper limit is kept at least one count above the lower one: with 2000 below, 1990 and
    // 2000 both become 2001, while 2500 above 1500 stays.
    EXPECT_EQ(cal.gHighOhmBinLow, c.expectedHigh);
  }
}

TEST(CalibrationCheck, InnerTemperatureCorrectedSetsByName) {
  const CheckModel m = CheckModelFor(1, 2, 100, false, 0, false);
  Image image;
  image.Put(90, {1, kInf});                                                        // Ttic
  image.Put(190, {1, 2, 3, 4, 5, std::numeric_limits<long double>::quiet_NaN()});  // Ti
  CalibrationSets cal;
  const auto result = CheckConstantsTiCorrected(cal, m, image.bytes, "RID");
  // Both faulty sets share one message, in which each name is followed by a comma, including the
  // last.
  EXPECT_FALSE(result.ok);
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_EQ(result.messages[0].text, "The Ttic, Ti, calibration constants\rin the RID file are corrupted");

  // Pcor is read for type 26 with serial number 4 or from 6 on.
  for (int serial : {4, 5, 6}) {
    const CheckModel es = CheckModelFor(26, 2, serial, false, 0, false);
    Image pcor;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // This set is stored as eight-byte doubles, not ten-byte extended values. The NaN acts as a
    // probe: the check can fail only if the set is read, so serial number 5 passes.
    std::memcpy(pcor.bytes.data() + 454, &nan, 8);
    CalibrationSets sets;
    const auto r = CheckConstantsTiCorrected(sets, es, pcor.bytes, "MID");
    EXPECT_EQ(r.ok, serial == 5) << serial;
  }
}

TEST(CalibrationCheck, MagnetometerCompensationSets) {
  Image image;
  image.Put(360, {1, 2, 3, 4, kInf});
  image.bytes[513] = 0x10;  // register 514: count 16
  CalibrationSets cal;
  cal.gCalTemp[0] = 7;
  cal.gCalTemp[1] = 1;
  const CheckModel m16 = CheckModelFor(16, 10, 100, false, 0, false);
  const auto result = LoadCalibrationConstants(cal, m16, {{}, image.bytes, {}, 1});
  EXPECT_TRUE(result.ok);                 // the load goes on ...
  ASSERT_EQ(result.messages.size(), 1u);  // ... but the infinite value is reported
  // The five stored values go to indexes 1 to 5 and index 0 stays 0; the infinite fifth value
  // therefore shows up as 0 at index 5.
  EXPECT_EQ(cal.gCalUtc[0], 0.0L);
  EXPECT_EQ(cal.gCalUtc[1], 1.0L);
  EXPECT_EQ(cal.gCalUtc[5], 0.0L);
  // The temperature line set above is 7 + count, so count 16 gives 23.
  EXPECT_EQ(cal.gCalRefTemp1, 23.0L);
  EXPECT_EQ(cal.gCalRefTemp2, 7.0L);  // gCalTemp[0] for other types than 17
  EXPECT_FALSE(LoadCalibrationConstants(cal, m16, {{}, image.bytes, {}, 4}).ok);
  // Five values from register 360 reach register 409, beyond 400 bytes; here that is a false
  // result, not an exception.
  EXPECT_FALSE(LoadCalibrationConstants(cal, m16, {{}, std::vector<uint8_t>(400), {}, 1}).ok);
}

TEST(CalibrationCheck, ImageTooShortForASetIsAnImageError) {
  const CheckModel m = CheckModelFor(2, 10, 100, false, 0, false);
  CalibrationSets cal;
  // From the first temperature constant on there are 21 bytes: room for two ten-byte constants,
  // not for a third.
  const std::vector<uint8_t> shortImage(m.TCA + 20, 0);
  EXPECT_THROW(CheckConstantsGeneral(cal, m, {{}, shortImage, {}, 1}, {}), CalibrationImageError);
}

TEST(CalibrationCheck, ReferenceTemperatureTexts) {
  CalibrationSets cal;
  cal.gCalTemp[0] = -5;
  cal.gCalTemp[1] = 0.01L;
  cal.gCalTempRef[0] = 2000;
  // Count 2000 gives -5 + 20 = 15; the second argument selects a point (1) or a comma (0) as
  // decimal separator.
  EXPECT_EQ(PressureTrefText(cal, 1), "15.00");
  EXPECT_EQ(PressureTrefText(cal, 0), "15,00");
  cal.gCalTempRef[0] = 5501;
  EXPECT_EQ(PressureTrefText(cal, 1), "Error: (Tref<0) or (Tref>50)");
  EXPECT_EQ(cal.gPressCalTemp, 0);
  cal.gCalCondTempRef[0] = 2000;
  EXPECT_EQ(ConductivityTrefText(cal, 5, FormatSettings::Invariant()), "15.00");
  // Unlike the pressure text, an unusable conductivity count yields the default temperature and no
  // error text.
  cal.gCalCondTempRef[0] = -1;
  EXPECT_EQ(ConductivityTrefText(cal, 5, FormatSettings::Invariant()), "27.00");
}

TEST(CalibrationCheck, SatelliteTagSingleSets) {
  for (int firmware : {4, 5}) {
    // Firmware 5 holds the same sets two registers further on.
    const uint16_t shift = firmware == 5 ? 2 : 0;
    std::vector<uint8_t> image(700, 0);
    const auto put = [&](uint16_t reg, std::vector<float> values) {
      std::memcpy(image.data() + reg + shift - 1, values.data(), 4 * values.size());
    };
    put(425, {3.5f, 1.0f});                                             // T1
    put(401, {-5.0f, 0.01f});                                           // T5: T = −5 + count/100
    put(469, {2000.0f, 2.0f});                                          // P5TCor: calibrated at count 2000
    put(537, {0, 0, 0, 0, 0, std::numeric_limits<float>::infinity()});  // L5TiCor
    const CheckModel m = CheckModelFor(28, firmware, 1, false, 0, false);
    SatelliteTagConstants sets;
    CalibrationSets cal;
    const auto result = CheckConstantsObjects(sets, cal, m, image, "RID");
    EXPECT_EQ(sets.gConstT1->Constant(0), 3.5L) << firmware;
    // The tolerance is wider than in the other tests because 0.01 as a single is slightly off, and
    // the count of 2000 multiplies that error.
    EXPECT_NEAR(static_cast<double>(cal.gPressCalTemp), 15.0, 1e-5);
    // The set was stored with the count 2000 as its first value, yet its reference now reads 15:
    // the check has replaced the count by a temperature.
    EXPECT_NEAR(std::static_pointer_cast<TConstantsSingle>(sets.gConstP5TCor)->TReference(), 15.0, 1e-5);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].text, "The L5TiCor, calibration constants\rin the RID file are corrupted");
    EXPECT_EQ(PressureTrefTextFromConstants(sets, cal, 1), "15.00");
  }
}
