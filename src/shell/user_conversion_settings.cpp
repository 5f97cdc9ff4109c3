/*
 * Gathers one ConversionSettings from three sources by plain copying: units and one coefficient
 * from the user settings, one option from the session, the rest from the recorder's corrections.
 * Values are neither converted nor range-checked on the way.
 */
#include "shell/user_conversion_settings.h"

#include "core/global_variables.h"
#include "core/subsystem_services.h"
#include "core/register_decoding.h"

namespace velmora {

namespace {

// The braces fill TSettingsOffset by position, so this order must follow the order of its members.
TSettingsOffset UserOffsetOf(const RetrievalOffset& o) { return {o.value, o.on, o.atRetrieve, o.startPoint}; }

}  // namespace

ConversionSettings UserConversionSettings(const RetrievalCorrections& c, const UserSettings& settings,
                                          const RecorderSession& session) {
  const UserUnits& u = settings.units;
  // A field that is not assigned below keeps its initial value, so a new conversion setting has to
  // be copied here to take effect.
  ConversionSettings s;
  s.gUnitsT = u.gUnitsT;
  s.gUnitsTi = u.gUnitsTi;
  s.gUnitsP = u.gUnitsP;
  s.gUnitsS = u.gUnitsS;
  s.gUnitsL = u.gUnitsL;
  s.gUnitsV = u.gUnitsV;
  s.gUnitsA = u.gUnitsA;
  s.gOffsetT = UserOffsetOf(c.temperature);
  s.gOffsetP = UserOffsetOf(c.pressure);
  s.gOffsetSal = UserOffsetOf(c.salinity);
  s.gUseSWD = c.useSWD;
  s.gUnitBarCorrection = c.unitBarCorrection;
  s.gAtmCorrection = c.atmCorrection;
  s.gDisableInnerTempCorrection = c.disableInnerTempCorrection;
  s.gDisablePreTempCorrection = c.disablePreTempCorrection;
  s.gTempCorPonly = c.tempCorPonly;
  s.gJustPTref = c.justPTref;
  s.gCTPref = c.ctpRef;
  s.gZeroOorSal = c.zeroOorSal;
  s.gZeroNegativePressure = c.zeroNegativePressure;
  s.gZeroNegativeConductivity = c.zeroNegativeConductivity;
  s.gTlcCoefficient = settings.sensorOptions.gTlcCoefficient;  // the user's coefficient, where the settings keep it
  s.gType2Fw21Option = session.gType2Fw21Option;
  s.gUseFreeze = c.useFreeze;
  s.gFreezeFrom = c.freezeFrom;
  s.gFreezeTo = c.freezeTo;
  s.gFreezeTemp = c.freezeTemp;
  return s;
}

}  // namespace velmora
