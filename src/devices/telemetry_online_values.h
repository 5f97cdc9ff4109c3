#pragma once
// The temperature and pressure of the telemetry transmitter's live readings: the steps of the
// older temperature-and-pressure window, with the calibration from the unit's register image.
#include <cstdint>

#include "conversion/conversion_settings.h"
#include "devices/legacy_online_values.h"
#include "devices/online_recorder.h"

namespace velmora {

// The unit's temperature, reference and pressure constants and the user's units, taken when
// the measurement starts.
LegacyOnlineCalibration TelemetryCalibration(const OnlineRecorder& recorder, const ConversionSettings& settings);

struct TelemetryValues {
  long double temperature = 0;  // in the user's temperature unit
  long double pressure = 0;     // in the user's pressure unit
};

// One reading's counts in engineering units.
TelemetryValues TelemetryTemperaturePressure(const LegacyOnlineCalibration& cal, uint16_t temperatureCount,
                                             uint16_t pressureCount);

}  // namespace velmora
