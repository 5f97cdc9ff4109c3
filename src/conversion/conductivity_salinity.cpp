/*
 * Turns a raw conductivity count into conductivity and practical salinity, and holds the sound
 * speed formula. A count is first temperature-corrected, then range-tested, run through the
 * calibration polynomial and adjusted for offset and drift. The resulting conductivity, as a ratio
 * to standard seawater, feeds the salinity formula. The order matters, since each range test can
 * only judge what the steps before it produced.
 */
#include "conversion/conductivity_salinity.h"

#include <cmath>

#include "conversion/temperature_pressure.h"
#include "core/rounding.h"

namespace velmora {
namespace {

// PSS-78 coefficients (UNESCO 1983).
constexpr long double a0 = 0.0080L, a1 = -0.1692L, a2 = 25.3851L, a3 = 14.0941L, a4 = -7.0261L, a5 = 2.7081L;
constexpr long double b0 = 0.0005L, b1 = -0.0056L, b2 = -0.0066L, b3 = -0.0375L, b4 = 0.0636L, b5 = -0.0144L;
constexpr long double k = 0.0162L;
constexpr long double c0 = 0.6766097L, c1 = 2.00564e-2L, c2 = 1.104259e-4L, c3 = -6.9698e-7L, c4 = 1.0031e-9L;
constexpr long double d1 = 3.426e-2L, d2 = 4.464e-4L, d3 = 4.215e-1L, d4 = -3.107e-3L;
constexpr long double e1 = 2.070e-5L, e2 = -6.370e-10L, e3 = 3.989e-15L;

}  // namespace

long double ConductivityRatio(long double c) { return c / kStandardSeawaterConductivity; }

long double PracticalSalinity(bool pressureCorrection, long double p, long double t0, long double t, long double r) {
  p = std::fabs(p);
  long double rp = 1.0L + p * (e1 + e2 * p + e3 * p * p) / (1.0L + d1 * t + d2 * t * t + (d3 + d4 * t) * r);
  if (rp == 0.0L) rp = 0.0001L;
  long double rt = c0 + c1 * t + c2 * t * t + c3 * t * t * t + c4 * t * t * t * t;
  if (rt == 0.0L) rt = 0.0001L;
  const long double ratio = pressureCorrection ? r / (rp * rt) : r / rt;
  // The negated comparison also catches NaN, which a plain ratio < 0 would let through to the
  // square root.
  if (!(ratio >= 0.0L) || !std::isfinite(ratio)) return 0.0L;
  const long double h = std::sqrt(ratio);
  const long double dt = t - t0;
  const long double s = a0 + h * (a1 + h * (a2 + h * (a3 + h * (a4 + h * a5)))) +
                        dt / (1.0L + k * dt) * (b0 + h * (b1 + h * (b2 + h * (b3 + h * (b4 + h * b5)))));
  return std::isfinite(s) ? s : 0.0L;
}

// Salinity enters as its difference from 35, so at 10 °C, salinity 35 and depth 0 only the
// temperature terms remain, giving about 1489.8 m/s.
double TConvVelocity::Mackenzie(double tIn, double sIn, double zIn) {
  const long double t = tIn, ds = static_cast<long double>(sIn) - 35.0L, z = zIn;
  const long double c = 1448.96L + 4.591L * t - 5.304e-2L * t * t + 2.374e-4L * t * t * t + 1.340L * ds +
                        1.630e-2L * z + 1.675e-7L * z * z - 1.025e-2L * t * ds - 7.139e-13L * t * z * z * z;
  return static_cast<double>(c);
}

TTemperatureCorrectConductivity TemperatureCorrectConductivity(
    FormulaContext& ctx, long double ref, long double n, long double tempCorrecA, long double tempCorrecB,
    bool qbxCtdOldIndOn, uint16_t lowOhmBinHigh, uint16_t highOhmBinLow, bool doNotPerformTemperatureCorrection,
    uint8_t oorNr, uint8_t sdeg, int lt, long double pd, bool offsetAdjustCond, TOOR& oorCond, TOOR& oorSal) {
  const ConversionSettings& s = ctx.settings;
  const CalibrationSets& cal = ctx.cal;
  TTemperatureCorrectConductivity r;
  const long double cA = TemperatureCorrectRawValue(ref, n, tempCorrecA, cal.gCalCondTempRef, 5);
  long double x = cA;
  if (!qbxCtdOldIndOn) {
    const long double cB = TemperatureCorrectRawValue(ref, n, tempCorrecB, cal.gCalCondTempRef1, 5);
    const int span = static_cast<int>(highOhmBinLow) - static_cast<int>(lowOhmBinHigh);
    // Straight line through cA at lowOhmBinHigh and cB at highOhmBinLow. With bounds 1000 and
    // 3000, cA = 1990 and cB = 2010, q is 0.01 and a count of 2000 gives 2000. Equal bounds would
    // divide by zero, so the slope is then 1.
    const long double q = span == 0 ? 1.0L : (cB - cA) / span;
    x = q * n + (cA - lowOhmBinHigh * q);
  }
  CheckLimit(x, 0, 65535);
  r.BinTempCorrected = static_cast<int>(Round(x));
  r.BinTempCorrectedDiff = static_cast<int>(Round(x - n));
  // The two Bin results above keep the corrected count even when the uncorrected one is used from
  // here on.
  if (doNotPerformTemperatureCorrection) x = n;

  // For null data the tests are skipped, so DvCount and both conductivity codes stay 0.
  if (!ctx.gDataNullFlag) {
    r.DvCount = static_cast<uint16_t>(Round(x));
    r.COOR_DV = TestOOR(r.DvCount, oorNr, oorCond.DV, ctx.oor.gOorDvCond, ctx.oor.gOorDvMode);
    if (r.COOR_DV != 0) x = oorCond.DV.TC;
  }
  r.CoE = CalibrationPolynomial(cal.gCalCond, sdeg, x);
  if (std::isnan(r.CoE) || r.CoE < 0.0L) r.CoE = 0.0L;
  if (offsetAdjustCond && lt >= s.gOffsetSal.FStartFromPointNr) r.CoE -= s.gOffsetSal.FValue;
  if (s.gCondDriftOn && lt >= s.gCondDriftStart) r.CoE += ctx.measDuration1Seconds * s.gCondDriftRate;
  if (!ctx.gDataNullFlag) r.COOR_UV = TestOORECond(ctx.oor, r.CoE, oorCond.UV);

  r.SE = PracticalSalinity(true, pd, 15.0L, tempCorrecA, ConductivityRatio(r.CoE));
  // The salinity is tested against a fresh state every sample: a salinity out of range never
  // takes an earlier sample's value (mode 1 gives 0). The channel's record keeps the counts and
  // the tested value for the log and the totals.
  TTestOORE fresh;
  fresh.L = 0;
  r.SOOR_UV = TestOORESal(ctx.oor, r.SE, fresh);
  oorSal.UV.Sum += fresh.Sum;
  oorSal.UV.CorrSum += fresh.CorrSum;
  oorSal.UV.Ori = fresh.Ori;
  // Limited only after the range test, which therefore sees the salinity before it is cut to
  // 0..100.
  if (std::isnan(r.SE) || r.SE < 0.0L) r.SE = 0.0L;
  if (r.SE > 100.0L) r.SE = 100.0L;
  return r;
}

}  // namespace velmora
