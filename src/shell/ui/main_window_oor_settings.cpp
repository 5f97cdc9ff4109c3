// Settings > Out Of Range: the user's limits of the recorder type's channels, then what the
// tests do with a value outside them. The conversions start from these limits; the recorder INI
// keeps the user limits and the display switch.
#include "calibration/ui/oor_forms.h"
#include "core/conversion_checks.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

UserLimits UserLimitsOf(const DvLimits& dv, const UvLimits& uv) { return {dv[7], dv[3], uv.Max, uv.Min}; }

// The user limits the recorder INI has keys for, from the conversions' limits.
void KeepInRecorderIni(const OorSettings& s, RecorderIniSettings& ini, const RecorderSession& session) {
  ini.temperature = UserLimitsOf(s.gOorDvTemp, s.gOorUvTemp);
  ini.pressure = UserLimitsOf(s.gOorDvPress, s.gOorUvPress);
  ini.conductivity = UserLimitsOf(s.gOorDvCond, s.gOorUvCond);
  ini.salinityUvMin = s.gOorUvSal.Min;
  ini.salinityUvMax = s.gOorUvSal.Max;
  ini.angleX = UserLimitsOf(s.gOorDvAngle[0], s.gOorUvAngle[0]);
  ini.angleY = UserLimitsOf(s.gOorDvAngle[1], s.gOorUvAngle[1]);
  ini.gOorShow = session.gOorShow;
}

}  // namespace

void MainWindow::WriteOorSettings() {
  form_->WriteTypeIniFile();
  form_->WriteSelectedRecorderIni();
}

bool MainWindow::ExecuteOorLimits() {
  if (!form_) return false;
  const TCurrentLogger& logger = CurrentLogger();
  const int type = int(logger.TypeNr());
  const OorDialogKind kind = OorDialogKindFor(type);
  if (kind == OorDialogKind::None) return false;
  OorSettings& limits = form_->oorSettings;
  const bool light = IsBirdModel(type);
  OorLimitEdit e = OorLimitsOf(limits, session_.gOorShow, light);
  OorDialogContext c{type, logger.HasTiSensor(), logger.SubTypeActive(), session_.gType0Fw22};
  TDefTOORForm dialog(this);
  if (!dialog.Execute(e, kind, c, limits)) return false;
  StoreOorLimits(e, kind, light, limits, session_.gOorShow);
  KeepInRecorderIni(limits, form_->recorderIni, session_);
  WriteOorSettings();
  ExecuteOorCorrection();
  return true;
}

bool MainWindow::ExecuteOorCorrection() {
  if (!form_) return false;
  OorSettings& limits = form_->oorSettings;
  TDEfOorCorrForm dialog(this);
  if (!dialog.Execute(limits.gOorDvMode, limits.gOorUvMode)) return false;
  WriteOorSettings();
  return true;
}

}  // namespace velmora
