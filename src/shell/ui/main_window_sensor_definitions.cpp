// Edit > Reconvert Definitions > Temperature Definition: the temperature offset, its linear
// estimation outside the calibration range, the inner-temperature correction and the dive's
// response shift. The recorder INI keeps what it has keys for.
#include "calibration/ui/temperature_definition_form.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

TSettingsOffset OffsetOf(const RecorderIniOffset& o) { return {o.value, o.on, o.onAtRetrieve, o.startPoint}; }

RecorderIniOffset IniOffsetOf(const TSettingsOffset& o) {
  return {double(o.FValue), o.FOn, o.FOnRetrieveData, o.FStartFromPointNr};
}

}  // namespace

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
  TDRTForm dialog(this);
  if (!dialog.Execute(d)) return false;
  const int32_t startPoint = rec.gOffsetT.startPoint;
  rec.gOffsetT = IniOffsetOf(d.offset);
  rec.gOffsetT.startPoint = startPoint;  // the temperature offset has no start point
  rec.gLinEstT = {d.linearEstimation.FOn, d.linearEstimation.FOnRetrieveData};
  rec.gDisableInnerTempCorrection = d.disableInnerTempCorrection;
  recon.gEnabledTSD = d.enabledTSD;
  recon.gStartTSD = d.startTSD;
  recon.gEndTSD = d.endTSD;
  recon.gShiftTSD = d.shiftTSD;
  form_->WriteRecIniFile();
  return true;
}

}  // namespace velmora
