/*
 * Turns raw temperature, pressure and inner-temperature counts into physical values in the units
 * of the settings. In both record conversions temperature goes first, because the pressure count
 * is corrected by it. ConvertTemperaturePressure uses calibration polynomials straight on the
 * counts, while ConvertTiCorrectedSample corrects both counts by the inner temperature and goes on
 * through ohms and volts. The steps share the FormulaContext and also write to it: counters, and
 * calibration values that later records then use.
 */
#include "conversion/temperature_pressure.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/conversion_model_rows.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "core/tlc_coefficient.h"

namespace velmora {
namespace {

// Temperature load correction coefficient per sensor level 1..8.
constexpr std::array<long double, 8> gTlcByLevel{0.0022125L, 0.0022393L, 0.0022589L, 0.00235L,
                                                 0.0024L,    0.0026109L, 0.0033932L, 0.0035888L};

long double DisplayTemperature(TTemperature unit, long double celsius) {
  return unit == eFahrenheit ? CelsiusToFahrenheit(celsius) : celsius;
}

// Writes the level back into the calibration, so later calls see the changed one. With
// TypeCalLevel 4, a level of 6 becomes 1; the result is always 1..8, which fits the table.
uint8_t ValidLoadLevel(FormulaContext& ctx) {
  uint8_t& level = ctx.cal.gCalMinVersion;
  const uint8_t highest = std::min<uint8_t>(ctx.recorder.TypeCalLevel, 8);
  if (level == 0 || level > highest) level = 1;
  return level;
}

// Metres of a pressure in bar by the depth settings; the latitude formula only in a reconversion.
long double DepthInMeters(const ConversionSettings& s, long double bar, bool reconversion) {
  // The latitude formula returns at once, without the seawater factor below. gDepthByLatitude,
  // against its name, rules this formula out and picks the fixed gMetersPerBar in a reconversion.
  if (reconversion && !s.gDepthByLatitude && s.gDepthLatitudeOn)
    return DepthFromPressure(static_cast<double>(bar), s.gLatitude);
  const long double perBar = reconversion && s.gDepthByLatitude ? s.gMetersPerBar : gMetersPerBarDefault;
  long double meters = bar * perBar;
  if (s.gUseSWD) meters *= gSeawaterFactor;
  return meters;
}

bool BelowZeroOrNan(long double v) { return std::isnan(v) || v < 0.0L; }

// A count rounded to the nearest integer (halves to even); a value no count can hold (not a
// number, absurd constants) never reaches the integer conversion.
int64_t RoundCount(long double v) {
  // The clamp would let NaN through. Its bounds lie just inside the range of int64_t.
  if (std::isnan(v)) return 0;
  return Round(std::clamp(v, -9.0e18L, 9.0e18L));
}

uint16_t DiveShifted(const ConversionSettings& s, bool firstPass, DiveShiftList* list, int measNr, uint16_t raw) {
  if (list == nullptr) return raw;
  if (firstPass) {
    // The measurement number is the index, so only the next in line is added: at size 5
    // measurement 5 goes in, and a repeat of it is left out.
    if (measNr >= 0 && list->size() == static_cast<size_t>(measNr)) list->push_back(raw);
    return raw;
  }
  if (s.gEnabledTSD && !list->empty() && measNr >= s.gStartTSD && measNr <= s.gEndTSD) {
    // Past the end the last count serves: with 100 counts, measurement 98 and a shift of 5,
    // min(103, 99) gives index 99.
    const size_t at = std::min(static_cast<size_t>(measNr) + s.gShiftTSD, list->size() - 1);
    return (*list)[at];
  }
  return raw;
}

}  // namespace

TTemperatureSample TemperatureFromCounts(FormulaContext& ctx, bool firstPass, DiveShiftList* list, int measNr,
                                         uint16_t raw, bool useReference, TOOR& oor, bool offsetOn,
                                         bool linearEstimationOn) {
  const ConversionSettings& s = ctx.settings;
  TTemperatureSample r;
  r.RawCount = DiveShifted(s, firstPass, list, measNr, raw);
  r.DvCode = ctx.gDataNullFlag ? 0 : TestOORTemp(ctx.oor, r.RawCount, oor.DV);
  r.DvOutOfRange = r.DvCode != 0;
  long double t;
  // A count out of range is either estimated by a straight line or, in the other branch, replaced
  // by oor.DV.TC before it goes through the polynomial.
  if (linearEstimationOn && r.DvCode != 0) {
    r.PolynomialCount = r.RawCount;
    t = r.RawCount * ctx.linEst.gLinEstTSlope + ctx.linEst.gLinEstTOffset;
    ++ctx.counters.gLinEstCountT;
  } else {
    long double x = r.DvCode != 0 ? oor.DV.TC : r.RawCount;
    if (ctx.recorder.IsTarvikZellFreeze) x = CalibrationPolynomial(ctx.cal.gCalPres, 2, x);
    r.PolynomialCount = x;
    // The memo is asked by the raw count, so a replaced or already converted count must not use
    // it.
    const bool rawCount = r.DvCode == 0 && !ctx.recorder.IsTarvikZellFreeze;
    t = ctx.memo != nullptr && rawCount ? ctx.memo->PolynomialOfCount(ctx.cal.gCalTemp, 5, r.RawCount)
                                        : CalibrationPolynomial(ctx.cal.gCalTemp, 5, x);
  }
  if (offsetOn) t -= s.gOffsetT.FValue;
  const bool skipUv = ctx.gDataNullFlag || ctx.recorder.IsTarvikZellFreeze;
  // Tested in Celsius after the offset and before the results are set, so that Celsius and Display
  // share the value the test leaves.
  r.UvCode = skipUv ? 0 : TestOORETemp(ctx.oor, t, oor.UV);
  r.Reference = useReference ? s.gPressTcorRef : t;
  r.Celsius = t;
  r.Display = DisplayTemperature(s.gUnitsT.FType, t);
  return r;
}

// Tests the count and the value whatever gDataNullFlag says. The return value is in display units,
// while `reference` is set before that conversion.
long double InnerTemperatureFromCounts(FormulaContext& ctx, uint16_t raw, const THC& coefficients,
                                       bool linearEstimationOn, bool offsetOn, bool useReference, TOOR& oor,
                                       uint8_t& dvCode, uint8_t& uvCode, long double& reference) {
  const ConversionSettings& s = ctx.settings;
  dvCode = TestOORTi(ctx.oor, raw, oor.DV);
  long double ti;
  if (linearEstimationOn && dvCode != 0) {
    ti = raw * ctx.linEst.gLinEstTiSlope + ctx.linEst.gLinEstTiOffset;
    ++ctx.counters.gLinEstCountTi;
  } else {
    ti = CalibrationPolynomial(coefficients, 5, dvCode != 0 ? oor.DV.TC : raw);
  }
  if (offsetOn) ti -= s.gOffsetTi.FValue;
  uvCode = TestOORETi(ctx.oor, ti, oor.UV);
  reference = useReference ? s.gPressTcorRef : ti;
  return DisplayTemperature(s.gUnitsTi.FType, ti);
}

void TemperatureFromResistance(FormulaContext& ctx, long double resistance, bool offsetOn, TOOR& oor, uint8_t& uvCode,
                               long double& celsius, long double& display) {
  long double t = CalibrationPolynomial(ctx.cal.gCalTemp, 3, resistance);
  if (offsetOn) t -= ctx.settings.gOffsetT.FValue;
  uvCode = TestOORETemp(ctx.oor, t, oor.UV);
  celsius = t;
  display = DisplayTemperature(ctx.settings.gUnitsT.FType, t);
}

// ConvertTemperaturePressure passes in whether the temperature count was out of range, so
// gTocrOption2 leaves out the correction just for such records.
bool ShouldPerformTemperatureCorrection(const FormulaContext& ctx, bool correctWithTemperature) {
  if (ctx.settings.gPressCurChk) return false;
  return !(correctWithTemperature && ctx.settings.gTocrOption2);
}

// Notes the value before clamping, even with gTocrClamp off. A value right on a limit counts as
// clamped: with limits 0 and 40, both 40 and 41 give 40 and true. NaN meets neither comparison and
// stays.
bool ClampToLimits(FormulaContext& ctx, long double& value) {
  ctx.counters.gTocrLastValue = value;
  if (!ctx.settings.gTocrClamp) return false;
  if (value <= ctx.cal.gTempRangeMin) {
    value = ctx.cal.gTempRangeMin;
  } else if (value >= ctx.cal.gTempRangeMax) {
    value = ctx.cal.gTempRangeMax;
  } else {
    return false;
  }
  ++ctx.counters.gTocrClampCount;
  return true;
}

long double GetTemperatureReference(FormulaContext& ctx, long double tcPc, int lineNumber, bool useFreeze) {
  const ConversionSettings& s = ctx.settings;
  // Both ends belong to the frozen range. A frozen line never reaches ClampToLimits, so its last
  // value and counter stay untouched.
  if (useFreeze && lineNumber >= s.gFreezeFrom && lineNumber <= s.gFreezeTo) return s.gFreezeTemp;
  long double value = tcPc;
  return ClampToLimits(ctx, value) ? value : tcPc;
}

void CheckLimit(long double& value, int min, int max) {
  if (std::isnan(value) || value < min) value = min;
  if (value > max) value = max;
}

TTemperatureCorrectPressure TemperatureCorrectPressure(FormulaContext& ctx, long double pe, long double calibrationT,
                                                       long double measuredT, bool correctWithTemperature,
                                                       const THC& constants, const THC& pressureConstants,
                                                       bool doReconvert, bool offsetAdjustPress, TOOR& oorPress) {
  // Worked out in locals and made whole at the end: every record makes one, and a result
  // cleared first and then filled costs a block clear each time.
  const ConversionSettings& s = ctx.settings;
  long double v = pe;
  if (ShouldPerformTemperatureCorrection(ctx, correctWithTemperature))
    v = ctx.memo != nullptr
            ? TemperatureCorrectRawValueFrom(ctx.memo->CorrectionAt(constants, 5, calibrationT), pe, measuredT,
                                             constants, 5)
            : TemperatureCorrectRawValue(calibrationT, pe, measuredT, constants, 5);
  // Keeps the cast to uint16_t below in range: -3 becomes 0, 70000 becomes 65535, and NaN becomes
  // 0.
  CheckLimit(v, 0, 65535);
  // The range test gets the rounded count, the polynomial v itself: with pe 1230 and v 1234.4, ptc
  // is 1234 and corDiff 4, but the polynomial takes 1234.4.
  const auto ptc = static_cast<int>(Round(v));
  const int64_t corDiff = Round(static_cast<long double>(ptc) - pe);
  const uint8_t dvCode = ctx.gDataNullFlag ? 0 : TestOORPress(ctx.oor, static_cast<uint16_t>(ptc), oorPress.DV);
  long double pr;
  if (s.gOcrLinCalc && dvCode != 0) {
    pr = v * ctx.linEst.gLinEstPSlope + ctx.linEst.gLinEstPOffset;
    ++ctx.counters.gLinEstCountP;
  } else {
    if (dvCode != 0) v = oorPress.DV.TC;
    pr = CalibrationPolynomial(pressureConstants, 5, v);
  }
  if (offsetAdjustPress) pr -= s.gOffsetP.FValue;
  if (s.gPressDriftOn) pr += ctx.measDuration1Seconds * s.gPressDriftRate;
  // PECo2 and Pd are settled here, before load correction, zeroing and unit change.
  const long double eco2 = pr;
  const int type = ctx.recorder.TypeNr;
  const long double pd = IsCtSubTypeModel(type) && s.gSalPressCorr ? s.gCTPref : pr * gDbarPerBar;

  const long double dT = calibrationT - measuredT;
  if (HasTemperatureLoadCorrection(type)) {
    const long double byLevel = gTlcByLevel[ValidLoadLevel(ctx) - 1u];
    if (!doReconvert) {
      // At level 1 and a dT of 10 the factor is 1 - 10 * 0.0022125 = 0.977875, so 100 bar become
      // 97.7875. Outside a reconversion gWithPress isn't asked.
      pr *= 1.0L - dT * byLevel;
    } else if (s.gWithPress) {
      const bool own = ctx.recorder.ProductionMode && s.gWithPress2;
      long double factor = 1.0L - dT * (own ? s.gTlcCoefficient : byLevel);
      // A negative factor would flip the pressure's sign, so the pressure is left alone instead: a
      // coefficient of 0.05 at a dT of 30 gives -0.5, hence 1.
      if (factor < 0.0L) factor = 1.0L;
      pr *= factor;
    }
  }
  if (ctx.recorder.PasteurisationEdition && HasPasteurisationTlc(type, ctx.recorder.RecVersion) &&
      !ctx.recorder.SubTypeActive && s.gType2Fw21Option) {
    float coefficient = ctx.cal.gCalVersionValue;
    // gRidImage is read only when gRbdImage is off or gives no coefficient. If neither does, this
    // correction is skipped, even with a value kept from before.
    const bool accepted = (ctx.cal.gUseRbd && ReadTlcCoefficient(ctx.cal.gRbdImage, coefficient)) ||
                          ReadTlcCoefficient(ctx.cal.gRidImage, coefficient);
    if (accepted) {
      ctx.cal.gCalVersionValue = coefficient;
      pr *= 1.0L - dT * coefficient;
    }
  }

  long double meters = DepthInMeters(s, pr, doReconvert);
  if (s.gZeroNegativePressure && BelowZeroOrNan(meters)) meters = 0.0L;

  // Live values are never tested: a recorder in the air would otherwise show a replaced depth.
  const bool testUv = !ctx.gDataNullFlag;
  uint8_t uvCode = 0;
  switch (s.gUnitsP.FType) {
    // Fathoms are made only after the test, so both units are tested in metres; in the same way
    // psi below is tested in bar.
    case eMeter:
    case eFthm:
      pr = meters;
      if (testUv) uvCode = TestOOREPress(ctx.oor, pr, oorPress.UV);
      if (s.gUnitsP.FType == eFthm) pr /= gMetersPerFathom;
      break;
    case eBar:
    case ePSI:
      if (s.gZeroNegativePressure && pr < 0.0L) pr = 0.0L;
      if (testUv) uvCode = TestOOREPressDepth(ctx.oor, pr, oorPress.UV);
      if (s.gUnitsP.FType == ePSI) pr *= gPsiPerBar;
      break;
  }
  return {.PR = pr,
          .PressureUnit = pr,
          .PECo2 = eco2,
          .Pd = pd,
          .PCorDiff = corDiff,
          .meters = static_cast<double>(meters),
          .Ptc = ptc,
          .POOR_DV = dvCode,
          .POOR_UV = uvCode};
}

TTemperaturePressureSample ConvertTemperaturePressure(FormulaContext& ctx, uint16_t rawT, uint16_t rawP,
                                                      bool useReference, bool firstPass, DiveShiftList* list,
                                                      int measNr, TOOR& oorTemp, TOOR& oorPress, bool tempOffsetOn,
                                                      bool pressOffsetOn, bool linearEstimationOn, bool reconversion) {
  TTemperaturePressureSample r;
  r.Temperature = TemperatureFromCounts(ctx, firstPass, list, measNr, rawT, useReference, oorTemp, tempOffsetOn,
                                        linearEstimationOn);
  // The sign is dropped before rounding and the result held to 16 bits: -12.6 gives 13, 70000
  // gives 65535.
  r.TemperatureCountUsed =
      static_cast<uint16_t>(std::clamp<int64_t>(RoundCount(std::fabs(r.Temperature.PolynomialCount)), 0, 65535));
  r.RawTemperature = rawT;
  r.RawPressure = rawP;
  // Element 0 of gCalTempRef goes through the temperature polynomial like a count; the whole set
  // also serves as the constants of the pressure correction.
  const long double calibrationT = CalibrationPolynomial(ctx.cal.gCalTemp, 5, ctx.cal.gCalTempRef[0]);
  const long double measuredT = GetTemperatureReference(ctx, r.Temperature.Reference, measNr, ctx.settings.gUseFreeze);
  r.Pressure = TemperatureCorrectPressure(ctx, rawP, calibrationT, measuredT, r.Temperature.DvOutOfRange,
                                          ctx.cal.gCalTempRef, ctx.cal.gCalPres, reconversion, pressOffsetOn, oorPress);
  r.Ptc = r.Pressure.Ptc;
  r.PCorDiff = r.Pressure.PCorDiff;
  return r;
}

PressureFromCountsResult PressureFromCounts(FormulaContext& ctx, long double volts, long double fahrenheit,
                                            bool reconversion, bool pressOffsetOn, TOOR& oorPress) {
  const ConversionSettings& s = ctx.settings;
  const THC& p = ctx.cal.gCalPres;
  const auto quadratic = [&](size_t first) {
    const THC c{p[first + 2], p[first + 1], p[first]};
    return CalibrationPolynomial(c, 2, fahrenheit);
  };
  const long double a = quadratic(0), b = quadratic(3), c = quadratic(6);
  // The temperature sets a, b and c, and the reading is a quadratic in volts: with a 2, b 10 and c
  // 1, 3 volts give 1 + 30 + 18 = 49 psi.
  long double psi = c + b * volts + a * volts * volts;
  if (s.gAtmCorrection) psi -= gPsiPerAtmosphere;
  PressureFromCountsResult r;
  const long double transducerPsi = psi;  // psi is the transducer's own reading
  long double bar = psi / gPsiPerBar;
  const int serial = ctx.recorder.SerialNumber;
  // Serial number 4 and those from 6 up qualify; 5 and those below 4 don't.
  if ((serial == 4 || serial >= 6) && s.gUnitBarCorrection) {
    r.Correction = DoublePolynomial(ctx.cal.gCalPcor, 1, bar);
    bar += r.Correction;
  }
  r.CorrectedBar = bar;
  if (pressOffsetOn) bar -= s.gOffsetP.FValue;
  if (s.gPressDriftOn) bar += ctx.measDuration1Seconds * s.gPressDriftRate;

  switch (s.gUnitsP.FType) {
    case eMeter:
    case eFthm:
      r.Output = DepthInMeters(s, bar, reconversion);
      r.UvCode = TestOOREPress(ctx.oor, r.Output, oorPress.UV);
      if (s.gUnitsP.FType == eFthm) r.Output /= gMetersPerFathom;
      break;
    case eBar:
    case ePSI:
      r.UvCode = TestOOREPressDepth(ctx.oor, bar, oorPress.UV);
      // psi is the transducer's reading before the bar correction, offset and drift.
      r.Output = s.gUnitsP.FType == ePSI ? transducerPsi : bar;
      break;
  }
  if (s.gZeroNegativePressure && BelowZeroOrNan(r.Output)) r.Output = 0.0L;
  return r;
}

TTiCorrectedSample ConvertTiCorrectedSample(FormulaContext& ctx, uint16_t rawTi, uint16_t rawT, uint16_t rawP,
                                            bool tiLinearEstimationOn, bool tiOffsetOn, bool pressOffsetOn,
                                            bool tempOffsetOn, bool reconversion, TOOR& oorTemp, TOOR& oorTi,
                                            TOOR& oorPress) {
  const ConversionSettings& s = ctx.settings;
  const CalibrationSets& cal = ctx.cal;
  TTiCorrectedSample r;
  const bool useReference = reconversion && ctx.recorder.HasPressureChannel && s.gPressTcorOn;
  r.TiDisplay = InnerTemperatureFromCounts(ctx, rawTi, cal.gCalTi, tiLinearEstimationOn, tiOffsetOn, useReference,
                                           oorTi, r.TiDvCode, r.TiUvCode, r.TiReference);
  // This first temperature serves the count corrections and UncorrectedCelsius. Its own TOOR keeps
  // what its tests write there out of oorTemp.
  TOOR sampleOor;
  const TTemperatureSample t0 =
      TemperatureFromCounts(ctx, false, nullptr, 0, rawT, false, sampleOor, tempOffsetOn, false);
  r.UncorrectedCelsius = t0.Celsius;
  r.RawTemperature = rawT;
  r.CorrectedTemperatureCount = s.gDisableInnerTempCorrection
                                    ? rawT
                                    : TemperatureCorrectRawValue(t0.Celsius, rawT, r.TiReference, cal.gCalTtic, 4);
  r.CorrectedTemperatureRounded = RoundCount(r.CorrectedTemperatureCount);
  r.CorrectedTemperatureDiff = r.CorrectedTemperatureRounded - rawT;
  // Like the temperature count, this is corrected from t0, not from the corrected temperature, so
  // neither correction depends on the other.
  r.CorrectedPressureCount =
      s.gDisablePreTempCorrection ? rawP : TemperatureCorrectRawValue(t0.Celsius, rawP, r.TiReference, cal.gCalPtic, 4);

  r.Ohms = CalibrationPolynomial(cal.gCalT2ohm, 3, r.CorrectedTemperatureCount);
  TemperatureFromResistance(ctx, r.Ohms, tempOffsetOn, oorTemp, r.TemperatureUvCode, r.TemperatureCelsius,
                            r.TemperatureDisplay);
  r.Volts = CalibrationPolynomial(cal.gCalP2volt, 1, r.CorrectedPressureCount);
  // The quadratics in PressureFromCounts get Fahrenheit. Some models use the converted
  // temperature, which therefore has to be ready by now.
  const long double theta = CompensatesPressureAtConvertedTemperature(ctx.recorder.TypeNr)
                                ? CelsiusToFahrenheit(r.TemperatureCelsius)
                                : CelsiusToFahrenheit(r.TiReference);
  const PressureFromCountsResult p = PressureFromCounts(ctx, r.Volts, theta, reconversion, pressOffsetOn, oorPress);
  // Clamped before the narrowing to int. The pressure count isn't range-tested on this path, so
  // POOR_DV is not set here.
  r.Pressure.Ptc = static_cast<int>(std::clamp<int64_t>(RoundCount(r.CorrectedPressureCount), INT32_MIN, INT32_MAX));
  r.Pressure.PCorDiff = r.Pressure.Ptc - rawP;
  r.Pressure.PR = r.Pressure.PressureUnit = p.Output;
  r.Pressure.POOR_UV = p.UvCode;
  r.CorrectedBar = p.CorrectedBar;
  r.BarCorrection = p.Correction;
  return r;
}

// The constant comes first, then rising powers: coefficients 1, 2, 3 with degree 2 and x = 2 give
// 1 + 4 + 12 = 17.
long double DoublePolynomial(const std::array<double, 6>& c, int degree, long double x) {
  if (degree < 0 || degree > 5) throw std::out_of_range("double polynomial degree above 5");
  long double result = c[0];
  long double power = 1.0L;
  for (int i = 1; i <= degree; ++i) {
    power *= x;
    result += c[static_cast<size_t>(i)] * power;
  }
  return result;
}

// Divides a polynomial in the pressure by the gravity at this latitude and pressure. For 100 bar
// at latitude 0, p is 1000, the polynomial about 9704.3 and g about 9.7814, which makes about
// 992.1 m.
double DepthFromPressure(double bar, double latitude) {
  const long double p = static_cast<long double>(bar) * 10.0L;  // dbar
  const long double sine = std::sin(static_cast<long double>(latitude) / 57.29578L);
  const long double x = sine * sine;
  const long double g = 9.780318L * (1.0L + (5.2788e-3L + 2.36e-5L * x) * x) + 1.092e-6L * p;
  const long double depth = ((((-1.82e-15L * p + 2.279e-10L) * p - 2.2512e-5L) * p + 9.72659L) * p);
  return static_cast<double>(depth / g);
}

// The remainder of a negative number is negative in C++, so n is added: -3 with n = 5 gives 2. n
// must not be 0.
double FloatMod(double x, int n) {
  int64_t remainder = Trunc(x) % n;
  if (remainder < 0) remainder += n;
  return Frac(x) + static_cast<double>(remainder);
}

// Joins two half bytes, s[1] high and s[3] low, and reorders the rest: 0x11, 0x02, 0x33, 0x04
// become 0x33, 0x11, 0x24.
void Pack4To3(const std::array<uint8_t, 4>& s, std::array<uint8_t, 3>& t) {
  if (s[1] >= 16) throw std::out_of_range("high nibble above 15");
  t[1] = s[0];
  t[2] = static_cast<uint8_t>(s[1] * 16 | s[3]);
  t[0] = s[2];
}

// Here s[3] is the high half and s[1] the low one, and s[0] stays first: 0x11, 0x02, 0x33, 0x04
// become 0x11, 0x33, 0x42.
void Pack4To3_2(const std::array<uint8_t, 4>& s, std::array<uint8_t, 3>& t) {
  const int packed = s[1] | s[3] * 16;
  if (packed > 255) throw std::out_of_range("packed nibbles exceed a byte");
  t[0] = s[0];
  t[1] = s[2];
  t[2] = static_cast<uint8_t>(packed);
}

}  // namespace velmora
