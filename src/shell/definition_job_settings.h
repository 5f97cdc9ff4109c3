#pragma once
// The pressure and light definitions the user keeps for the program run, as a conversion takes
// them: a reconversion and the conversion after a retrieval alike. Which linear estimate applies
// is the caller's: the one for reconversions or the one chosen for the next retrieval.
#include "calibration/pressure_definition.h"
#include "calibration/sensor_definitions.h"
#include "conversion/conversion_headers.h"
#include "conversion/conversion_settings.h"
#include "conversion/light_channel_settings.h"

namespace velmora {

// Gravity or latitude, drift, temperature load correction and the fixed reference temperature.
void ApplyPressureDefinition(const PressureSettings& pressure, ConversionSettings& s);
// What the data-file header and the conversion report tell of the pressure drift and the
// conductivity drift the user defined.
void ApplyDriftRemarks(const PressureSettings& pressure, const ConductivityDrift& conductivity,
                       HeaderCorrections& remarks);

// "Disable temperature correction in light calculation" and the light linear adjustment.
void ApplyLightDefinition(const LightSettings& light, LightChannelSettings& channel);

}  // namespace velmora
