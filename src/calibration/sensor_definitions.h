#pragma once
// The per-sensor reconversion settings that live for the program run (those with a recorder
// INI key are kept there by the main window): inner temperature, conductivity and salinity,
// light and heart rate.
#include <cstdint>

#include "conversion/conversion_settings.h"

namespace velmora {

struct ConductivityDrift {
  bool on = false;
  int32_t start = 1;   // measurement number from which the drift applies
  int32_t amount = 0;  // µS/cm over the time span; negative for "Positive slope correction"
  long double days = 1;
  long double rate = 0;  // mS/cm per second
};

struct LightSettings {
  bool noTempCorrection = false;  // gLightTempCorr
  bool corrOn = false;
  int32_t driftAmount = 0;  // mLux over the time span; negative for "Negative slope correction"
  uint16_t driftDays = 1;
  long double corrValue = 0;  // lux per second
  bool ocrLinCalc = false;
};

struct HeartRateSettings {
  bool qiOn = false;
  uint16_t qiDef = 0, andOrLimits = 0, outBox = 0;
  uint16_t highLim = 1000, lowLim = 0;  // beats per minute
};

struct SensorDefinitions {
  TSettingsOffset offsetTi;  // not kept in the recorder INI
  bool salPressCorr = false;
  ConductivityDrift condDrift;
  LightSettings light;
  HeartRateSettings heartRate;
};

// The settings of the program run.
SensorDefinitions& SensorDefinitionSettings();

// Drift rates: µS/cm over days as mS/cm per second; mLux over days as lux per second.
long double ConductivityDriftRate(int32_t amount, long double days);
long double LightDriftRate(int32_t amount, uint16_t days);

}  // namespace velmora
