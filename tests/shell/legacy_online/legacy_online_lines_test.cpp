// The older online windows' parts without a window: which window a model gets, the values of
// one reading (worked out by hand from the constants below), and the lines of the .ONL file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/logger_type.h"
#include "devices/legacy_online_file.h"
#include "devices/legacy_online_kind.h"
#include "devices/legacy_online_reading.h"
#include "devices/legacy_online_values.h"

namespace velmora {
namespace {

// T = 40 − 0.01·count; the pressure sensor's reference at count 2000 (20 °C) with
// f(x) = 0.1·x + 0.01·x²; p = −1 + 0.005·count (bar); light 2·count with its reference at
// count 1000 (30 °C) and f(x) = 0.5·x.
LegacyOnlineCalibration Calibration() {
  LegacyOnlineCalibration cal;
  cal.gCalTemp = {40, -0.01L};
  cal.gCalTempRef = {2000, 0.1L, 0.01L};
  cal.gCalPres = {-1, 0.005L};
  cal.gCalLight = {0, 2};
  cal.gCalLightTempRef = {1000, 0.5L};
  // The second member of each unit is its number of decimals: the 3 here returns in the "#9"
  // header line and in the data line's 37.090.
  cal.gUnitsT = {eCelsius, 3};
  cal.gUnitsP = {eBar, 2};
  cal.gUnitsL = {eLux, 1};
  return cal;
}

// The window depends on the edition as well as the model: QBXPRNr measures pressure under
// atVelmora but only temperature under atQuorra, so both go into the lookup.
TEST(LegacyOnlineKind, TheModelsWithoutAFrameGetTheirWindowByTheirChannels) {
  struct Case {
    int type;
    TApplicationType edition;
    LegacyOnlineKind kind;
  };
  const Case cases[] = {
      {TarvikZellNr, atVelmora, LegacyOnlineKind::Temperature},
      {QbxBirdNr, atVelmora, LegacyOnlineKind::TemperatureLight},
      {QBXVessaNr, atVelmora, LegacyOnlineKind::None},
      {TarvikCompassNr, atQuorra, LegacyOnlineKind::None},
      {QBXPRNr, atVelmora, LegacyOnlineKind::TemperaturePressure},
      {QBXPRNr, atQuorra, LegacyOnlineKind::Temperature},
  };
  for (const Case& c : cases) EXPECT_EQ(LegacyOnlineKindOf(c.type, c.edition), c.kind) << "model " << c.type;
}

TEST(LegacyOnlineValues, PressureIsTemperatureCorrectedThenTurnedIntoTheUsersUnit) {
  LegacyOnlineCalibration cal = Calibration();
  // 0x0123 is 291, so t = 40 − 2.91 = 37.09. The pressure and light corrections take this Celsius
  // value, whatever unit is shown.
  const long double t = LegacyCelsius(cal, 0x0123);
  EXPECT_NEAR(double(t), 37.09, 1e-12);
  // Corrected count 1110 + f(20) − f(37.09) = 1098.534319, so 4.492671595 bar.
  struct Case {
    TPressure unit;
    bool seaWater;
    double value;
  };
  // The count 0x0456 is 1110, with f(20) = 2 + 4 = 6 and f(37.09) = 3.709 + 13.756681 = 17.465681.
  // The fathom value is the sea-water metre value divided by the fathom: 47.0036 / 1.8288 =
  // 25.7019.
  const Case cases[] = {
      {eBar, true, 4.492671595},        {eMeter, false, 45.81250065006909}, {eMeter, true, 47.00362566697089},
      {eFthm, true, 25.70189556977631},  // the fathom held as a single, 1.8287999629974365
      {ePSI, false, 65.16069526716817},
  };
  // One calibration serves all cases, so each pass sets both the unit and the water flag;
  // otherwise a case would inherit them from the one before.
  for (const Case& c : cases) {
    cal.gUnitsP.FType = c.unit;
    cal.gUseSWD = c.seaWater;
    EXPECT_NEAR(double(LegacyPressure(cal, 0x0456, t)), c.value, 1e-9) << int(c.unit);
  }
}

TEST(LegacyOnlineValues, ANegativeCountIsTakenAsZeroAndANegativePressureStaysUnlessZeroed) {
  LegacyOnlineCalibration cal = Calibration();
  const long double t = LegacyCelsius(cal, 0x0123);
  // The correction turns count 0 into 0 + 6 − 17.47 = −11.47. Held at zero it gives the
  // polynomial's offset, −1 bar; unheld it would give about −1.057.
  EXPECT_NEAR(double(LegacyPressure(cal, 0, t)), -1.0, 1e-12);
  cal.gZeroNegativePressure = true;
  // The zeroed result is assigned rather than calculated, so it is compared exactly.
  EXPECT_EQ(LegacyPressure(cal, 0, t), 0);
}

TEST(LegacyOnlineValues, LightIsCorrectedToItsReferenceTemperatureAndFahrenheitIsOnlyShown) {
  LegacyOnlineCalibration cal = Calibration();
  const long double t = LegacyCelsius(cal, 0x0123);
  // 400 + 0.5·30 − 0.5·37.09 = 396.455 counts, 792.91 lux.
  EXPECT_NEAR(double(LegacyLight(cal, 400, t)), 792.91, 1e-9);
  cal.gUnitsL.FType = eFootCandle;
  // Foot-candles are the lux value divided by 10.764: 792.91 / 10.764 = 73.663.
  EXPECT_NEAR(double(LegacyLight(cal, 400, t)), 73.66313638052767, 1e-9);
  cal.gUnitsT.FType = eFahrenheit;
  // t itself stays in Celsius; only the shown value becomes 98.762.
  EXPECT_NEAR(double(LegacyShownTemperature(cal, t)), 37.09 * 1.8 + 32, 1e-9);
}

TEST(LegacyOnlineValues, TheFreezeVariantConvertsItsCountThroughTheQuadraticFirst) {
  LegacyOnlineCalibration cal = Calibration();
  // Without this flag the count would go straight into the temperature polynomial, and 100 would
  // give 39 °C instead of 37.8.
  cal.freeze = true;
  cal.gCalFreeze = {10, 2, 0.001L};  // 100 → 10 + 200 + 10 = 220
  EXPECT_NEAR(double(LegacyCelsius(cal, 100)), 40 - 2.2, 1e-12);
}

TEST(LegacyOnlineValues, TheRawBytesPackTwoTwelveBitCountsInThree) {
  // The arguments are the low and high bytes of T = 0x123, then of P = 0x456. The first two bytes
  // out are the low bytes, 0x23 = 35 and 0x56 = 86; the third joins the high nibbles, P's above
  // T's: 0x41 = 65.
  EXPECT_EQ(PackedRawBytes(0x23, 0x01, 0x56, 0x04), (std::vector<uint8_t>{35, 86, 65}));
}

TEST(LegacyOnlineFile, TheHeaderCarriesTheNumberedLinesOfTheDataFileFormat) {
  LegacyOnlineCalibration cal = Calibration();
  LegacyOnlineHeaderInputs in;
  in.kind = LegacyOnlineKind::TemperaturePressure;
  in.now = EncodeDateTime({2026, 12, 15}, {7, 5, 9, 0});
  in.recorder = "5-ZELL1234";
  in.channels = 2;
  in.decimalPoint = 1;
  in.dateFormat = 0;
  in.dateSeparator = 2;
  in.timeSeparator = 0;
  // A depth unit changes the second channel's title from pressure to depth, and its one decimal
  // shows in the "#10" line.
  cal.gUnitsP = {eFthm, 1};
  // The four columns are the reading number, the date with its time, and the two channels.
  const std::vector<std::string> expected = {
      "#0\tDate-time:\t2026-12-15 07:05:09",
      "#1\tRecorder:\t5-ZELL1234",
      "#2\tFile type:\t1",
      "#3\tColumns:\t4",
      "#4\tChannels:\t2",
      "#5\tField separation:\t0",
      "#6\tDecimal point:\t1",
      "#7\tDate def.:\t0\t2",
      "#8\tTime def.:\t0",
      "#9\tChannel 1:\tTemperature(°C)\tTemp(°C)\t3\t1",
      "#10\tChannel 2:\tDepth(fthm)\tDepth(fthm)\t1\t2",
      "#11\tReconvertion:\t0",
      "#30\tTrend Type Number:\t1",
  };
  EXPECT_EQ(LegacyOnlineHeader(in, cal), expected);

  // The temperature window has three columns and no second channel; the light window names
  // its unit.
  in.kind = LegacyOnlineKind::Temperature;
  cal.gUnitsT.FType = eFahrenheit;
  std::vector<std::string> t = LegacyOnlineHeader(in, cal);
  // Dropping the "#10" line leaves 12 of the 13 lines and moves "#11" up to index 10. The size is
  // asserted first because the checks below index into the list.
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[3], "#3\tColumns:\t3");
  EXPECT_EQ(t[9], "#9\tChannel 1:\tTemperature(°F)\tTemp(°F)\t3\t1");
  EXPECT_EQ(t[10], "#11\tReconvertion:\t0");
  in.kind = LegacyOnlineKind::TemperatureLight;
  cal.gUnitsL.FType = eFootCandle;
  EXPECT_EQ(LegacyOnlineHeader(in, cal)[10], "#10\tChannel 2:\tLight(Footcandle)\tLight(lm/sqft)\t1\t1");
}

TEST(LegacyOnlineFile, ReadingNumbersCountOnPastTheSixteenBitRangeAndWidenTheirField) {
  const LegacyOnlineCalibration cal = Calibration();
  const FormatSettings dat;
  const TDateTime time = EncodeDateTime({2026, 12, 15}, {7, 5, 9, 0});
  struct Case {
    int64_t number;
    std::string start;
  };
  // The number is padded to five places. 65536 would wrap to 0 in sixteen bits, and 100000 takes a
  // sixth place instead of losing a digit.
  for (const Case& c : {Case{1, "    1\t"}, Case{65536, "65536\t"}, Case{100000, "100000\t"}})
    EXPECT_EQ(LegacyOnlineDataLine(LegacyOnlineKind::Temperature, c.number, time, dat, 1, cal, 37.09L, 0),
              c.start + "2026-12-15 07:05:09\t 37.090");
  // The second channel has no width; a comma as the decimal point where the user chose one.
  EXPECT_EQ(LegacyOnlineDataLine(LegacyOnlineKind::TemperaturePressure, 7, time, dat, 0, cal, 37.09L, 4.4926L),
            "    7\t2026-12-15 07:05:09\t 37,090\t4,49");
}

}  // namespace
}  // namespace velmora
