/*
 * Gathers the correction settings a conversion works with, copying them field by field. The
 * recorder INI supplies nearly all of them; the fuller variant builds on that result and adds two
 * choices from the type INI. Nothing is computed or range-checked on the way.
 */
#include "shell/recorder_ini_corrections.h"

namespace velmora {

namespace {

// The braces fill by position, so this order must follow RetrievalOffset's own.
RetrievalOffset OffsetOf(const RecorderIniOffset& o) { return {o.value, o.on, o.onAtRetrieve, o.startPoint}; }

}  // namespace

RetrievalCorrections CorrectionsOfRecorderIni(const RecorderIniSettings& ini) {
  RetrievalCorrections c;
  c.temperature = OffsetOf(ini.gOffsetT);
  c.pressure = OffsetOf(ini.gOffsetP);
  c.salinity = OffsetOf(ini.gOffsetSal);
  c.light = OffsetOf(ini.gOffsetL);
  c.loadCell = OffsetOf(ini.gOffsetLC);
  // Temperature's flag sits inside its estimation group, while light has a separate setting.
  c.linearEstimationT = ini.gLinEstT.onAtRetrieve;
  c.linearEstimationL = ini.gLightOcrLinCalcAtRetrieve;
  c.disableInnerTempCorrection = ini.gDisableInnerTempCorrection;
  c.disablePreTempCorrection = ini.gDisablePreTempCorrection;
  c.unitBarCorrection = ini.gUnitBarCorrection;
  c.atmCorrection = ini.gAtmCorrection;
  c.useSWD = ini.gUseSWD;
  c.tempCorPonly = ini.gTempCorPonly;
  c.justPTref = ini.gJustPTref;
  c.ctpRef = ini.gCTPref;
  c.zeroOorSal = ini.gZeroOorSal;
  c.useFreeze = ini.gUseFreeze;
  c.freezeFrom = ini.gFreezeFrom;
  c.freezeTo = ini.gFreezeTo;
  c.freezeTemp = ini.gFreezeTemp;
  return c;
}

RetrievalCorrections CorrectionsOfSettings(const RecorderIniSettings& ini, const TypeIniSettings& typeIni) {
  RetrievalCorrections c = CorrectionsOfRecorderIni(ini);
  c.zeroNegativePressure = typeIni.gZeroNegativePressure;
  c.zeroNegativeConductivity = typeIni.gZeroNegativeConductivity;
  return c;
}

}  // namespace velmora
