#pragma once
// The engineering values of the older online windows: one reading's counts turned into
// temperature, pressure (or depth) and light with the recorder's calibration and the user's
// units.
#include "conversion/calibration_polynomial.h"
#include "core/units.h"

namespace velmora {

// What a reading is converted with, taken when the measurement starts.
struct LegacyOnlineCalibration {
  THC gCalTemp{}, gCalTempRef{}, gCalPres{}, gCalLight{}, gCalLightTempRef{};
  // The freeze variant of model 0: its count first goes through a quadratic.
  bool freeze = false;
  THC gCalFreeze{};
  TUnitsT gUnitsT;
  TUnitsP gUnitsP;
  TUnitsL gUnitsL;
  bool gUseSWD = false;                // sea-water depth
  bool gZeroNegativePressure = false;  // a negative pressure shows 0
};

// The temperature in °C of a temperature count.
long double LegacyCelsius(const LegacyOnlineCalibration& cal, long double count);
// The temperature as shown and stored: in °F when that is the user's unit.
long double LegacyShownTemperature(const LegacyOnlineCalibration& cal, long double celsius);
// The pressure in the user's unit (bar, m, fathom, psi) of a pressure count measured at
// `celsius`.
long double LegacyPressure(const LegacyOnlineCalibration& cal, long double count, long double celsius);
// The light in the user's unit (lux, foot-candle) of a light count measured at `celsius`.
long double LegacyLight(const LegacyOnlineCalibration& cal, long double count, long double celsius);

}  // namespace velmora
