/*
 * Prepares the calibration once from the unit's constants and the user's settings, then turns each
 * pair of counts into shown values with it.
 */
#include "devices/telemetry_online_values.h"

#include "devices/online_conversion.h"

namespace velmora {

LegacyOnlineCalibration TelemetryCalibration(const OnlineRecorder& recorder, const ConversionSettings& settings) {
  const FormulaContext ctx = OnlineFormulaContext(recorder, settings);
  LegacyOnlineCalibration cal;
  cal.gCalTemp = ctx.cal.gCalTemp;
  cal.gCalTempRef = ctx.cal.gCalTempRef;
  cal.gCalPres = ctx.cal.gCalPres;
  cal.gUnitsT = settings.gUnitsT;
  cal.gUnitsP = settings.gUnitsP;
  cal.gUseSWD = settings.gUseSWD;
  cal.gZeroNegativePressure = settings.gZeroNegativePressure;
  return cal;
}

TelemetryValues TelemetryTemperaturePressure(const LegacyOnlineCalibration& cal, uint16_t temperatureCount,
                                             uint16_t pressureCount) {
  // The pressure calculation takes the temperature in Celsius, so the unconverted value is kept
  // for it, and the user's unit is applied to the returned temperature only.
  const long double celsius = LegacyCelsius(cal, temperatureCount);
  return {LegacyShownTemperature(cal, celsius), LegacyPressure(cal, pressureCount, celsius)};
}

}  // namespace velmora
