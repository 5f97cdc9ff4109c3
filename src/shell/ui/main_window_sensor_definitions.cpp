// Edit > Reconvert Definitions > the sensor definitions. Temperature Definition: the temperature offset, its linear
// estimation outside the calibration range, the inner-temperature correction and the dive's
// response shift. The recorder INI keeps what it has keys for.
#include "calibration/single_spike_correction.h"
#include "calibration/sensor_definitions.h"
#include "calibration/ui/sensor_definition_forms.h"
#include "calibration/ui/temperature_definition_form.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "core/shell_model_rows.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// Lets the user edit the settings a reconversion applies to temperature, inner temperature,
// conductivity, heart rate, light and load cell. Each method fills a local copy or passes the
// stored settings to its dialog, takes over the confirmed values and then writes the selected
// recorder's INI. They return false without a main form or when the dialog is cancelled, and true
// after the INI write. Values are spread over the recorder INI settings, the form's conversion
// choices and the shared sensor definitions, so a method may have to update more than one of them.
TSettingsOffset OffsetOf(const RecorderIniOffset& o) { return {o.value, o.on, o.onAtRetrieve, o.startPoint}; }

// The inverse of OffsetOf. Both fill their result by position, so the order value, on, on at
// retrieve, start point must match the two structs.
RecorderIniOffset IniOffsetOf(const TSettingsOffset& o) {
  return {double(o.FValue), o.FOn, o.FOnRetrieveData, o.FStartFromPointNr};
}

}  // namespace

// Edits a copy gathered from the recorder INI settings and the reconversion definition. The two
// parts are stored at different moments: the dive shift straight after the dialog, the rest only
// on confirmation.
bool MainWindow::ExecuteTemperatureDefinition() {
  if (!form_) return false;
  RecorderIniSettings& rec = form_->recorderIni;
  ReconversionDefinition& recon = form_->reconDefinition;
  TemperatureDefinition d;
  d.offset = OffsetOf(rec.gOffsetT);
  d.linearEstimation = {rec.gLinEstT.on, rec.gLinEstT.onAtRetrieve};
  d.disableInnerTempCorrection = rec.gDisableInnerTempCorrection;
  d.enabledTSD = recon.gEnabledTSD;
  d.startTSD = recon.gStartTSD;
  d.endTSD = recon.gEndTSD;
  d.shiftTSD = recon.gShiftTSD;
  d.spike = SingleSpikeSettings().GetRecord("Temp");
  const int type = int(CurrentLogger().TypeNr());
  d.innerTemperatureShown = HasInnerTemperatureCorrectionSwitch(type);
  // The dive shift is hidden in two editions and for USB line models, whatever the edition.
  d.diveShiftShown = gApplicationType != atFennick && gApplicationType != atQuorra && !IsUsbLineModel(type);
  TDRTForm dialog(this);
  const bool confirmed = dialog.Execute(d);
  // Without the dive shift, opening has reset it, confirmed or not.
  recon.gEnabledTSD = d.enabledTSD;
  recon.gStartTSD = d.startTSD;
  recon.gEndTSD = d.endTSD;
  recon.gShiftTSD = d.shiftTSD;
  // On cancel the four dive shift values have already been taken over, but the offset, the linear
  // estimation and the INI stay as they were.
  if (!confirmed) return false;
  // IniOffsetOf replaces the whole record, so the start point is saved first and put back: a
  // stored 5 stays 5 whatever the dialog's offset carries.
  const int32_t startPoint = rec.gOffsetT.startPoint;
  rec.gOffsetT = IniOffsetOf(d.offset);
  rec.gOffsetT.startPoint = startPoint;  // the temperature offset has no start point
  rec.gLinEstT = {d.linearEstimation.FOn, d.linearEstimation.FOnRetrieveData};
  rec.gDisableInnerTempCorrection = d.disableInnerTempCorrection;
  form_->WriteSelectedRecorderIni();
  return true;
}

}  // namespace velmora

namespace velmora {

// The dialog gets the stored inner temperature offset itself, so no values are copied back here
// before the INI is written.
bool MainWindow::ExecuteInnerTemperatureDefinition() {
  if (!form_) return false;
  SensorDefinitions& s = SensorDefinitionSettings();
  TDRTiForm dialog(this);
  if (!dialog.Execute(s.offsetTi, SingleSpikeSettings().GetRecord("Ti"))) return false;
  form_->WriteSelectedRecorderIni();
  return true;
}

bool MainWindow::ExecuteConductivityDefinition() {
  if (!form_) return false;
  RecorderIniSettings& rec = form_->recorderIni;
  const TCurrentLogger& logger = CurrentLogger();
  const int type = int(logger.TypeNr());
  const bool ctd = IsCtSubTypeModel(type);
  ConductivityDefinition d;
  d.offset = OffsetOf(rec.gOffsetSal);
  d.ctpRef = rec.gCTPref;
  d.zeroOorSal = rec.gZeroOorSal;
  d.salNoTempCorr = form_->gConversionChoices.gSalNoTempCorr;
  // The pressure correction is withheld only when all three conditions hold: a model with CT
  // subtypes, an active subtype and a sensor mode of at least 3. With mode 2 it is still offered.
  d.pressCorrOffered = !(ctd && logger.SubTypeActive() && session().gSensorMode >= 3);
  // Not the opposite of the line above: a CT model with an active subtype in mode 2 is offered the
  // correction, yet it does not count as stored.
  d.pressCorrStored = ctd && !logger.SubTypeActive();
  TDRSForm dialog(this);
  if (!dialog.Execute(d, SensorDefinitionSettings(), SingleSpikeSettings().GetRecord("Salinity"))) return false;
  // Here the start point from the dialog is kept, unlike for temperature, light and load cell.
  rec.gOffsetSal = IniOffsetOf(d.offset);
  rec.gCTPref = double(d.ctpRef);
  rec.gZeroOorSal = d.zeroOorSal;
  form_->gConversionChoices.gSalNoTempCorr = d.salNoTempCorr;
  form_->WriteSelectedRecorderIni();
  return true;
}

bool MainWindow::ExecuteHeartRateDefinition() {
  if (!form_) return false;
  TDRHForm dialog(this);
  HeartRateSettings& h = SensorDefinitionSettings().heartRate;
  // The filter switch is the model's conversion choice, which a new recorder type puts off:
  // the dialog shows what the conversion applies.
  HeartRateSettings shown = h;
  // The dialog edits a copy, so a cancel leaves both the shared settings and the conversion choice
  // alone.
  shown.qiOn = form_->gConversionChoices.gHRQIon;
  if (!dialog.Execute(shown, SingleSpikeSettings().GetRecord("Heart rate"))) return false;
  h = shown;
  // The switch is kept in two places; writing both keeps the next dialog and the next conversion
  // in agreement.
  form_->gConversionChoices.gHRQIon = h.qiOn;
  form_->WriteSelectedRecorderIni();
  return true;
}

// The offset and the retrieve flag go through a local copy, while the shared light settings are
// passed to the dialog directly.
bool MainWindow::ExecuteLightDefinition() {
  if (!form_) return false;
  RecorderIniSettings& rec = form_->recorderIni;
  LightDefinition d{OffsetOf(rec.gOffsetL), rec.gLightOcrLinCalcAtRetrieve};
  TDRLForm dialog(this);
  if (!dialog.Execute(d, SensorDefinitionSettings().light, SingleSpikeSettings().GetRecord("Light"))) return false;
  rec.gOffsetL = IniOffsetOf(d.offset);
  // Light always starts at point 1, whatever start point the dialog's offset carries.
  rec.gOffsetL.startPoint = 1;
  rec.gLightOcrLinCalcAtRetrieve = d.ocrLinCalcAtRetrieve;
  form_->WriteSelectedRecorderIni();
  return true;
}

bool MainWindow::ExecuteLoadCellDefinition() {
  if (!form_) return false;
  RecorderIniSettings& rec = form_->recorderIni;
  TSettingsOffset offset = OffsetOf(rec.gOffsetLC);
  TLoadCellReconvertDefinitionForm dialog(this);
  if (!dialog.Execute(offset)) return false;
  // Read before the record is replaced, since the conversion back would overwrite it.
  const int32_t startPoint = rec.gOffsetLC.startPoint;
  rec.gOffsetLC = IniOffsetOf(offset);
  rec.gOffsetLC.startPoint = startPoint;
  form_->WriteSelectedRecorderIni();
  return true;
}

}  // namespace velmora
