/*
 * Converts raw sensor counts to temperature, pressure or depth, and light in the user's units.
 * Pressure and light take the temperature in °C, not the shown value, because their counts are
 * first corrected for temperature and only then put through their own polynomial.
 */
#include "devices/legacy_online_values.h"

#include "conversion/units.h"

namespace velmora {

namespace {

constexpr int kDegree = 5;

// The count a sensor would show at the temperature of its reference constant.
long double CorrectedCount(const THC& reference, const THC& temperature, long double count, long double celsius) {
  // reference[0] is a temperature count, so the temperature polynomial turns it into the reference
  // temperature.
  const long double tRef = CalibrationPolynomial(temperature, kDegree, reference[0]);
  const long double corrected = TemperatureCorrectRawValue(tRef, count, celsius, reference, kDegree);
  // A correction that falls below zero is cut to 0 before the sensor's polynomial sees it.
  return corrected < 0 ? 0 : corrected;
}

}  // namespace

long double LegacyCelsius(const LegacyOnlineCalibration& cal, long double count) {
  // The freeze polynomial adjusts the count itself, so it has to run before the conversion to °C.
  if (cal.freeze) count = CalibrationPolynomial(cal.gCalFreeze, 2, count);
  return CalibrationPolynomial(cal.gCalTemp, kDegree, count);
}

long double LegacyShownTemperature(const LegacyOnlineCalibration& cal, long double celsius) {
  return cal.gUnitsT.FType == eFahrenheit ? CelsiusToFahrenheit(celsius) : celsius;
}

long double LegacyPressure(const LegacyOnlineCalibration& cal, long double count, long double celsius) {
  const long double corrected = CorrectedCount(cal.gCalTempRef, cal.gCalTemp, count, celsius);
  long double value = CalibrationPolynomial(cal.gCalPres, kDegree, corrected);  // bar
  switch (cal.gUnitsP.FType) {
    case eMeter:
    case eFthm:
      value *= gMetersPerBarDefault;
      // The online depth multiplies by the sea water's density.
      if (cal.gUseSWD) value *= 1.026L;
      // Fathoms are derived from the metres just computed, so the density factor applies to both
      // depth units.
      if (cal.gUnitsP.FType == eFthm) value /= gMetersPerFathom;
      break;
    case ePSI: value *= gPsiPerBar; break;
    case eBar: break;
  }
  // The cut to zero is optional and applies to depth as well as pressure.
  if (cal.gZeroNegativePressure && value < 0) value = 0;
  return value;
}

long double LegacyLight(const LegacyOnlineCalibration& cal, long double count, long double celsius) {
  const long double corrected = CorrectedCount(cal.gCalLightTempRef, cal.gCalTemp, count, celsius);
  long double value = CalibrationPolynomial(cal.gCalLight, kDegree, corrected);
  // The polynomial gives lux, so only foot-candles need a factor.
  if (cal.gUnitsL.FType == eFootCandle) value *= gFootCandlePerLux;
  return value;
}

}  // namespace velmora
