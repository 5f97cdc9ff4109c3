/*
 * Copies the user's pressure, drift and light definitions field by field into the parts of a
 * conversion job. The functions do not depend on each other's order, and what earlier steps put
 * into other fields stays.
 */
#include "shell/definition_job_settings.h"

#include "core/subsystem_services.h"

namespace velmora {

void ApplyPressureDefinition(const PressureSettings& pressure, ConversionSettings& s) {
  s.gPressTcorRef = pressure.pressTcorRef;
  s.gPressDriftOn = pressure.driftOn;
  s.gPressDriftRate = pressure.driftRate;
  s.gMetersPerBar = pressure.metersPerBar;
  s.gDepthG = pressure.depthG;
  s.gDepthByLatitude = pressure.userGravityOn;
  s.gDepthLatitudeOn = pressure.depthLatitudeOn;
  s.gLatitude = pressure.latitude;
  s.gWithPress = pressure.withPress;
  s.gWithPress2 = pressure.withPress2;
  s.gType2Fw21Option = gType2Fw21Option;  // one option for the conversion, the start and the reports
}

void ApplyDriftRemarks(const PressureSettings& pressure, const ConductivityDrift& conductivity,
                       HeaderCorrections& remarks) {
  remarks.pressDriftAmount = pressure.driftAmount;
  remarks.pressDriftDays = pressure.driftDays;
  remarks.condDriftAmount = conductivity.amount;
  remarks.condDriftDays = conductivity.days;
}

void ApplyLightDefinition(const LightSettings& light, LightChannelSettings& channel) {
  // The "no correction" flag is passed on uninverted: true carries the user's wish to disable the
  // correction, whatever the field's name suggests.
  channel.gLightTempCorr = light.noTempCorrection;
  channel.gLightCorrOn = light.corrOn;
  channel.gLightCorrValue = light.corrValue;
}

}  // namespace velmora
