#pragma once
#include "conversion/conversion_settings.h"

namespace velmora {

// The light channel's settings: "Disable temperature correction in light calculation", the
// linear estimate outside the calibration range (its line computed at the pass start), the
// offset, and the linear adjustment per second of measurement.
struct LightChannelSettings {
  bool gLightTempCorr = false;
  bool gLightOcrLinCalc = false;
  TSettingsOffset gOffsetL;
  bool gLightCorrOn = false;
  long double gLightCorrValue = 0.0L;
};

}  // namespace velmora
