/*
 * Keeps one settings object, built on first use and shared by every caller, and turns drift totals
 * into per-second rates.
 */
#include "calibration/sensor_definitions.h"

namespace velmora {

SensorDefinitions& SensorDefinitionSettings() {
  static SensorDefinitions settings;
  return settings;
}

long double ConductivityDriftRate(int32_t amount, long double days) { return amount / (days * 24 * 60 * 60) / 1000; }

long double LightDriftRate(int32_t amount, uint16_t days) {
  return amount / (static_cast<long double>(days) * 24 * 60 * 60 * 1000);
}

}  // namespace velmora
