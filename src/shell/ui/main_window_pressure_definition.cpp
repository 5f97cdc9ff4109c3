// Edit > Reconvert Definitions > Pressure Definition: gravity, density, temperature
// corrections, drift, freeze interval, offset and spikes of depth and pressure. The recorder
// INI keeps what it has keys for; the rest lasts for the program run.
#include "calibration/pressure_definition.h"
#include "calibration/single_spike_correction.h"
#include "calibration/ui/pressure_definition_form.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/subsystem_services.h"
#include "core/per_model_tables.h"
#include "core/register_decoding.h"
#include "core/startup.h"
#include "shell/ui/main_window.h"

namespace velmora {

// Copies the current pressure settings into d, lets the dialog edit them and writes them back only
// when it is accepted. Returns false without a form or when the dialog is not accepted, and true
// after every accepted dialog, even if no value was changed.
bool MainWindow::ExecutePressureDefinition() {
  if (!form_) return false;
  RecorderIniSettings& rec = form_->recorderIni;
  const TCurrentLogger& logger = CurrentLogger();
  // Facts about the recorder, the edition and the units that the dialog is given beside the
  // values; nothing in c is copied back afterwards.
  PressureDialogContext c;
  c.type = int(logger.TypeNr());
  c.subTypeActive = logger.SubTypeActive();
  c.sensorMode = session().gSensorMode;
  c.fennick = gApplicationType == atFennick;
  c.firmware = logger.RecVersion();
  c.productionMode = session_.gProductionMode;
  // True when the selected pressure unit is a depth, eMeter or eFthm, and false for every other
  // unit.
  c.depthUnit = settings_.units.gUnitsP.FType == eMeter || settings_.units.gUnitsP.FType == eFthm;
  c.pressureModel = gPressureTypes[logger.TypeNr()];
  PressureDefinition d;
  d.offset = {rec.gOffsetP.value, rec.gOffsetP.on, rec.gOffsetP.onAtRetrieve, rec.gOffsetP.startPoint};
  d.useSWD = rec.gUseSWD;
  d.densityAdjusAtRetrieve = rec.gDensityAdjusAtRetrieve;
  d.tempCorPonly = rec.gTempCorPonly;
  d.justPTref = rec.gJustPTref;
  d.pressCurChk = form_->gConversionChoices.gPressCurChk;
  d.disablePreTempCorrection = rec.gDisablePreTempCorrection;
  d.unitBarCorrection = rec.gUnitBarCorrection;
  d.atmCorrection = rec.gAtmCorrection;
  d.ocrLinCalcAtRetrieve = rec.gOcrLinCalcAtRetrieve;
  d.useFreeze = rec.gUseFreeze;
  d.freezeFrom = rec.gFreezeFrom;
  d.freezeTo = rec.gFreezeTo;
  d.freezeTemp = rec.gFreezeTemp;
  d.tlcCoefficient = settings_.sensorOptions.gTlcCoefficient;
  d.type2Fw21Option = session_.gType2Fw21Option;
  d.spike = SingleSpikeSettings().GetRecord("Depth");
  // A reference to the shared settings, not a copy like d: what is assigned through s stays, even
  // when the dialog is cancelled.
  PressureSettings& s = PressureDefinitionSettings();
  s.pressTcorOn = form_->gConversionChoices.gPressTcorOn;
  TDRPForm dialog(this);
  if (!dialog.Execute(d, s, c)) return false;
  // The offset is replaced as a whole below, so its start point is saved first and put back
  // unchanged; a start point altered in d.offset is not taken over.
  const int32_t startPoint = rec.gOffsetP.startPoint;
  rec.gOffsetP = {double(d.offset.FValue), d.offset.FOn, d.offset.FOnRetrieveData, startPoint};
  rec.gUseSWD = d.useSWD;
  rec.gDensityAdjusAtRetrieve = d.densityAdjusAtRetrieve;
  rec.gTempCorPonly = d.tempCorPonly;
  rec.gJustPTref = double(d.justPTref);
  rec.gDisablePreTempCorrection = d.disablePreTempCorrection;
  rec.gUnitBarCorrection = d.unitBarCorrection;
  rec.gAtmCorrection = d.atmCorrection;
  rec.gOcrLinCalcAtRetrieve = d.ocrLinCalcAtRetrieve;
  rec.gUseFreeze = d.useFreeze;
  rec.gFreezeFrom = d.freezeFrom;
  rec.gFreezeTo = d.freezeTo;
  rec.gFreezeTemp = double(d.freezeTemp);
  // From here to the INI write the values go to the user's settings, the session and the
  // conversion choices, not to rec.
  settings_.sensorOptions.gTlcCoefficient = d.tlcCoefficient;
  session_.gType2Fw21Option = d.type2Fw21Option;
  form_->gConversionChoices.gPressCurChk = d.pressCurChk;
  form_->gConversionChoices.gPressTcorOn = s.pressTcorOn;
  // Must follow the assignments to rec, or the INI would be written with the values from before
  // the dialog.
  form_->WriteSelectedRecorderIni();
  return true;
}

}  // namespace velmora
