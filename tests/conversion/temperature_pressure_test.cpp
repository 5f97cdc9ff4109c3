/*
 * Checks how raw 12-bit style counts become temperature and pressure, with expected values small
 * enough to work out by hand. A shared context supplies a straight-line calibration, and the tests
 * then change single settings in their own copy. Temperature comes first in each combined
 * conversion, because its result shifts the pressure count before that count becomes bar and then
 * the chosen unit. Later tests take the stages one at a time: estimation, limits, dive shift, load
 * correction and transducer psi. The last two cover the stored load coefficient and the step
 * object, whose two temperature channels write to one shared out-of-range record.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <vector>

#include "conversion/temperature_pressure.h"
#include "conversion/temperature_steps.h"
#include "core/tlc_coefficient.h"

using namespace velmora;

namespace {

// T = −5 + count/100 °C; bar = count/100; the pressure sensor was calibrated at count 2000
// (15 °C) and its count moves by 2 per degree.
FormulaContext Context() {
  FormulaContext ctx;
  ctx.cal.gCalTemp[0] = -5;
  ctx.cal.gCalTemp[1] = 0.01L;
  ctx.cal.gCalPres[1] = 0.01L;
  // The pressure count is shifted by 2·(15 − T) before it becomes bar. At count 2500 the
  // temperature is −5 + 25 = 20 °C, so a pressure count of 1000 becomes 990 and gives 9.9 bar.
  // Most expected pressures below start from this figure.
  ctx.cal.gCalTempRef[0] = 2000;
  ctx.cal.gCalTempRef[1] = 2;
  ctx.settings.gUnitsT.FDecimals = 3;
  ctx.oor.gOorLimitSet = 1;  // 50..4050
  return ctx;
}

// One row of the conversion table. The setup function edits a fresh context, while the flags at
// the end are passed to the conversion as arguments, so an offset takes part only in rows that
// give both its value and its flag.
struct Case {
  const char* name;
  std::function<void(FormulaContext&)> setup;
  uint16_t rawT, rawP;
  bool reconversion;
  long double temperature;  // display unit
  long double pressure;     // output unit
  // The pressure count after the temperature shift, rounded to a whole count: 886.2 is expected as
  // 886, while the pressure beside it keeps the fraction as 8.862 bar.
  int ptc;
  bool tempOffset = false, pressOffset = false, linear = false;
};

}  // namespace

TEST(TemperaturePressure, TableOfConversions) {
  const long double m = 9.9L * gMetersPerBarDefault;
  const Case cases[] = {
      {"at calibration temperature", [](auto&) {}, 2000, 1000, false, 15, 10, 1000},
      {"warmer: count corrected", [](auto&) {}, 2500, 1000, false, 20, 9.9L, 990},
      {"metres", [](auto& c) { c.settings.gUnitsP.FType = eMeter; }, 2500, 1000, false, 20, m, 990},
      {"fathoms", [](auto& c) { c.settings.gUnitsP.FType = eFthm; }, 2500, 1000, false, 20, m / gMetersPerFathom, 990},
      {"psi", [](auto& c) { c.settings.gUnitsP.FType = ePSI; }, 2500, 1000, false, 20, 9.9L * 14.5037744L, 990},
      {"fahrenheit display, celsius reference", [](auto& c) { c.settings.gUnitsT.FType = eFahrenheit; }, 2500, 1000,
       false, 68, 9.9L, 990},
      {"temperature offset", [](auto& c) { c.settings.gOffsetT.FValue = 1; }, 2500, 1000, false, 19, 9.92L, 992, true},
      {"pressure offset", [](auto& c) { c.settings.gOffsetP.FValue = 0.5L; }, 2500, 1000, false, 20, 9.4L, 990, false,
       true},
      {"temperature by linear estimation",
       [](auto& c) {
         // The estimate gives 0.02 · 4095 − 10 = 71.9 °C in place of the polynomial's 35.95. The
         // pressure correction then uses the estimated temperature: 1000 + 2·(15 − 71.9) = 886.2.
         c.linEst.gLinEstTSlope = 0.02L;
         c.linEst.gLinEstTOffset = -10;
       },
       4095, 1000, false, 71.9L, 8.862L, 886, false, false, true},
      {"pressure by linear estimation",
       [](auto& c) {
         // Count 4095 lies above the limit of 4050, and this setting sends it through the line:
         // 0.001 · 4095 + 1 = 5.095 bar. The row's linear flag stays false, since that argument
         // concerns the temperature.
         c.settings.gOcrLinCalc = true;
         c.linEst.gLinEstPSlope = 0.001L;
         c.linEst.gLinEstPOffset = 1;
       },
       2000, 4095, false, 15, 5.095L, 4095},
      {"pressure count replaced by its limit", [](auto& c) { c.oor.gOorDvMode = kOorViolatedLimit; }, 2000, 4095, false,
       15, 40.5L, 4095},
      {"sea-water depth",
       [](auto& c) {
         c.settings.gUnitsP.FType = eMeter;
         c.settings.gUseSWD = true;
       },
       2500, 1000, false, 20, m * gSeawaterFactor, 990},
      {"depth by latitude in a reconversion",
       [](auto& c) {
         c.settings.gUnitsP.FType = eMeter;
         c.settings.gDepthLatitudeOn = true;
         c.settings.gLatitude = 30;
       },
       2500, 1000, true, 20, DepthFromPressure(9.9, 30), 990},
      {"latitude ignored outside a reconversion",
       [](auto& c) {
         c.settings.gUnitsP.FType = eMeter;
         c.settings.gDepthLatitudeOn = true;
         c.settings.gLatitude = 30;
       },
       2500, 1000, false, 20, m, 990},
      {"negative pressure made 0",
       [](auto& c) {
         // An offset of 20 takes 9.9 bar to −10.1, which is then raised to 0. The corrected count
         // stays 990, because the offset acts on the pressure and not on the count.
         c.settings.gOffsetP.FValue = 20;
         c.settings.gZeroNegativePressure = true;
         c.settings.gUnitsP.FType = ePSI;
       },
       2500, 1000, false, 20, 0, 990, false, true},
      {"drift",
       [](auto& c) {
         // The drift is rate times duration, 0.001 · 100 s = 0.1 bar, and it is added: 9.9 + 0.1 =
         // 10.0.
         c.settings.gPressDriftOn = true;
         c.settings.gPressDriftRate = 0.001L;
         c.measDuration1Seconds = 100;
       },
       2500, 1000, false, 20, 10.0L, 990},
      {"no correction when the temperature is out of range and option 2 is set",
       [](auto& c) { c.settings.gTocrOption2 = true; }, 4095, 1000, false, 35.95L, 10, 1000},
  };
  for (const Case& c : cases) {
    // A new context for each row keeps one row's settings from leaking into the next.
    FormulaContext ctx = Context();
    c.setup(ctx);
    TOOR t, p;
    const auto r = ConvertTemperaturePressure(ctx, c.rawT, c.rawP, false, true, nullptr, 1, t, p, c.tempOffset,
                                              c.pressOffset, c.linear, c.reconversion);
    EXPECT_NEAR(static_cast<double>(r.Temperature.Display), static_cast<double>(c.temperature), 1e-9) << c.name;
    EXPECT_NEAR(static_cast<double>(r.Pressure.PressureUnit), static_cast<double>(c.pressure), 1e-9) << c.name;
    EXPECT_EQ(r.Pressure.Ptc, c.ptc) << c.name;
    // The difference is taken from the raw count. In the row where the limit replaces 4095, the
    // pressure comes from 4050 (40.5 bar), yet the reported count stays 4095 and the difference 0.
    EXPECT_EQ(r.Pressure.PCorDiff, c.ptc - c.rawP) << c.name;
  }
}

TEST(TemperaturePressure, OneBarInEveryUnit) {
  EXPECT_NEAR(static_cast<double>(1 * gMetersPerBarDefault), 10.197162129779283, 1e-12);
  EXPECT_NEAR(static_cast<double>(gMetersPerBarDefault * gSeawaterFactor), 9.938754512, 1e-9);
  EXPECT_NEAR(static_cast<double>(gMetersPerBarDefault / gMetersPerFathom), 5.575876, 1e-6);
  EXPECT_EQ(CelsiusToFahrenheit(0), 32);
  EXPECT_EQ(CelsiusToFahrenheit(-40), -40);
}

TEST(TemperaturePressure, LinearEstimationNeverUsesThePolynomial) {
  FormulaContext ctx = Context();
  ctx.cal.gCalTemp[1] = 1e6L;  // would give absurd values
  ctx.linEst.gLinEstTSlope = 0.01L;
  TOOR oor;
  // The count 4095 is outside the limits, but the linear flag decides: 0.01 · 4095 = 40.95 °C, and
  // the context's counter of estimated temperatures goes up by one.
  const auto r = TemperatureFromCounts(ctx, true, nullptr, 1, 4095, false, oor, false, true);
  EXPECT_NEAR(static_cast<double>(r.Celsius), 40.95, 1e-12);
  EXPECT_EQ(ctx.counters.gLinEstCountT, 1);
}

TEST(TemperaturePressure, UserLimitsReplaceTheCountBeforeThePolynomial) {
  FormulaContext ctx = Context();
  ctx.oor.gOorLimitSet = 3;
  // Limit set n keeps its lower bound at index n and its upper bound at n + 4, so set 3 uses
  // entries 3 and 7. Count 0 is replaced by 50, giving −5 + 0.5 = −4.5 °C, while the code still
  // reports that the original count was below.
  ctx.oor.gOorDvTemp[3] = 50;
  ctx.oor.gOorDvTemp[7] = 4050;
  ctx.oor.gOorDvMode = kOorViolatedLimit;
  TOOR oor;
  const auto r = TemperatureFromCounts(ctx, true, nullptr, 1, 0, false, oor, false, false);
  EXPECT_EQ(r.DvCode, kOorBelow);
  EXPECT_EQ(r.PolynomialCount, 50);
  EXPECT_NEAR(static_cast<double>(r.Celsius), -4.5, 1e-12);
}

TEST(TemperaturePressure, DiveShiftNeverReachesBeyondTheList) {
  FormulaContext ctx = Context();
  ctx.settings.gEnabledTSD = true;
  ctx.settings.gShiftTSD = 2;
  ctx.settings.gStartTSD = 1;
  ctx.settings.gEndTSD = 100;
  // Measurement numbers start at 1, so element 0 is a filler that lets a number serve directly as
  // an index.
  DiveShiftList list{0};
  TOOR oor;
  for (int n = 1; n <= 5; ++n)
    TemperatureFromCounts(ctx, true, &list, n, static_cast<uint16_t>(1000 + n), false, oor, false, false);
  EXPECT_EQ(list, (DiveShiftList{0, 1001, 1002, 1003, 1004, 1005}));
  // The second pass ignores the count it is given and reads the list two places ahead: measurement
  // 1 gets entry 3. Measurement 4 would need entry 6, which does not exist, so it gets the last
  // one, as measurement 5 does.
  EXPECT_EQ(TemperatureFromCounts(ctx, false, &list, 1, 0, false, oor, false, false).RawCount, 1003);
  EXPECT_EQ(TemperatureFromCounts(ctx, false, &list, 4, 0, false, oor, false, false).RawCount, 1005);
  EXPECT_EQ(TemperatureFromCounts(ctx, false, &list, 5, 0, false, oor, false, false).RawCount, 1005);
}

TEST(TemperaturePressure, LoadCorrectionByLevel) {
  FormulaContext ctx = Context();
  ctx.recorder.TypeNr = 21;
  ctx.recorder.TypeCalLevel = 8;
  ctx.cal.gCalMinVersion = 3;
  TOOR p;
  // dT = calibration − measured = 10.
  auto r = TemperatureCorrectPressure(ctx, 1000, 25, 15, false, THC{}, ctx.cal.gCalPres, false, false, p);
  // Count 1000 is 10 bar, and the load factor 1 − 10 · 0.0022589 scales it to about 9.774 bar.
  EXPECT_NEAR(static_cast<double>(r.PR), 10 * (1 - 10 * 0.0022589), 1e-12);
  // A level beyond the model's highest becomes 1 and stays 1.
  ctx.recorder.TypeCalLevel = 2;
  // The version of 3 set above now exceeds the model's highest level, 2. The correction falls back
  // to the coefficient of level 1 and writes that level into the context, so later calls see 1 as
  // well.
  r = TemperatureCorrectPressure(ctx, 1000, 25, 15, false, THC{}, ctx.cal.gCalPres, false, false, p);
  EXPECT_NEAR(static_cast<double>(r.PR), 10 * (1 - 10 * 0.0022125), 1e-12);
  EXPECT_EQ(ctx.cal.gCalMinVersion, 1);
  // In a reconversion a negative factor becomes 1.
  ctx.settings.gWithPress = true;
  // With 1000 as calibration temperature dT is 985, and 1 − 985 · 0.0022125 is about −1.18. A
  // negative factor would turn the pressure's sign, so 1 takes its place and the 10 bar stay.
  r = TemperatureCorrectPressure(ctx, 1000, 1000, 15, false, THC{}, ctx.cal.gCalPres, true, false, p);
  EXPECT_NEAR(static_cast<double>(r.PR), 10, 1e-12);
}

// Bar and metres carry the bar correction and the offset; psi is the transducer's own reading
// (145.037744 psi), taken before them.
TEST(TemperaturePressure, TransducerPsiIsTheReadingBeforeCorrectionAndOffset) {
  FormulaContext ctx = Context();
  ctx.cal.gCalPres = THC{};
  // This entry is the constant term in psi, and 145.037744 / 14.5037744 = 10 bar. The correction
  // adds 0.5 and the offset takes off 1, which leaves 9.5 bar for the bar and metre results.
  ctx.cal.gCalPres[8] = 145.037744L;  // 10 bar whatever the volts and temperature
  ctx.settings.gOffsetP.FValue = 1;
  ctx.recorder.SerialNumber = 7;
  ctx.settings.gUnitBarCorrection = true;
  ctx.cal.gCalPcor = {0.5, 0, 0, 0, 0, 0};
  TOOR p;
  for (TPressure unit : {eBar, ePSI, eMeter}) {
    ctx.settings.gUnitsP.FType = unit;
    const auto r = PressureFromCounts(ctx, 2.0L, 50.0L, false, true, p);
    const long double bar = 10 + 0.5L - 1;
    const long double expected = unit == eBar ? bar : unit == ePSI ? 145.037744L : bar * gMetersPerBarDefault;
    EXPECT_NEAR(static_cast<double>(r.Output), static_cast<double>(expected), 1e-9);
    // This value includes the correction but not the offset, and it is the same whichever output
    // unit is chosen.
    EXPECT_NEAR(static_cast<double>(r.CorrectedBar), 10.5, 1e-12);
  }
}

TEST(TemperaturePressure, RefusedLoadCoefficientIsNeverStored) {
  std::vector<uint8_t> image(64, 0);
  const auto put = [&](float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    // The coefficient is a 4-byte single at offset 23 of the image, lowest byte first.
    for (int i = 0; i < 4; ++i) image[23 + i] = static_cast<uint8_t>(bits >> (8 * i));
  };
  float stored = 0.002f;
  EXPECT_FALSE(ReadTlcCoefficient(image, stored));  // four zero bytes
  // Negative zero has its sign bit set, so its four bytes are not all zero, and it is still
  // refused. A refusal must leave the caller's variable at its former value.
  for (float refused : {0.5f, 0.75f, -0.0f}) {
    put(refused);
    EXPECT_FALSE(ReadTlcCoefficient(image, stored)) << refused;
    EXPECT_EQ(stored, 0.002f);
  }
  put(0.0031f);
  EXPECT_TRUE(ReadTlcCoefficient(image, stored));
  EXPECT_EQ(stored, 0.0031f);
  std::vector<uint8_t> settings(64, 0);
  // Writing and reading must use the same place and byte order; the single then comes back bit for
  // bit, which is why the comparison is exact.
  WriteTlcCoefficient(settings, stored);
  float back = 0;
  EXPECT_TRUE(ReadTlcCoefficient(settings, back));
  EXPECT_EQ(back, 0.0031f);
}

TEST(TemperatureSteps, ChannelsShareTheTemperatureRecord) {
  FormulaContext ctx = Context();
  ConversionOor oor;
  oor.StartConversion();
  TemperatureSteps steps(ctx, oor, {});
  steps.t1.raw = 4095;  // above the calibration range
  steps.t2.raw = 2000;
  steps.p1.raw = 1000;
  steps.ConvertTemperaturePressureStep(1);
  steps.ConvertTemperature2(1);
  EXPECT_TRUE(steps.gTempDvOor1);
  EXPECT_FALSE(steps.gTempDvOor2);
  EXPECT_EQ(steps.t1.dvCode, kOorAbove);
  // Only channel 1 was out of range, so the shared record counts one violation although both
  // channels passed through it.
  EXPECT_EQ(oor.OOR_Temp.DV.Sum, 1);
  EXPECT_EQ(oor.OOR_Temp.DV.L, 2000);  // channel 2 passed through the same record
  EXPECT_NEAR(static_cast<double>(steps.t2.sample.Celsius), 15, 1e-12);
  // Channel 1 at 35.95 °C: the pressure count corrected by 2·(15 − 35.95).
  EXPECT_EQ(steps.p1.value.Ptc, 958);
}
