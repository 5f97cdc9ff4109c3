// The pasteurisation start limit, the GPS receive code formats and the files viewed after a
// conversion: small settings dialogs of the Settings and Edit menus.
#include <string>

#include "calibration/ui/conversion_view_forms.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/per_model_tables.h"
#include "core/recorder_rules.h"
#include "shell/ui/main_window.h"

namespace velmora {

// The dialog edits a local copy of the limit, so Cancel leaves the settings untouched. After OK
// the number and its text form change together, a limit of 30 giving "30", and only then is the
// type ini file written.
bool MainWindow::ExecutePasteurisationDefinition() {
  if (!form_) return false;
  TSetCovForm dialog(this);
  uint16_t limit = settings_.units.gPuLimit;
  if (!dialog.Execute(limit)) return false;
  settings_.units.gPuLimit = limit;
  settings_.units.gPuTempRefText = std::to_string(limit);
  form_->WriteTypeIniFile();
  return true;
}

bool MainWindow::ExecuteGpsCodeFormats() {
  if (!form_) return false;
  TDefRGpsCForm dialog(this);
  // The dialog is handed the session's own members, not copies, and no WriteTypeIniFile follows
  // here.
  return dialog.Execute(session_.gGpsCodeFormats, session_.gGpsUseCodeFormats);
}

bool MainWindow::ExecuteViewDataDefinition() {
  if (!form_) return false;
  TypeIniSettings& ini = form_->typeIni;
  // The values come from the type ini, the sensor options and a per-model table. The table entry
  // is only passed in; after OK the other six are copied back, before the ini file is written.
  ViewDataDefinition d{ini.gAfterReconViewDAT,
                       ini.gAfterReconViewTSD,
                       ini.gAfterReconViewROC,
                       ini.gAfterSSView,
                       ini.gAfterDRView,
                       settings_.sensorOptions.gOnlBin,
                       gIndRamTypes[CurrentLogger().TypeNr()]};
  TConvDefForm dialog(this);
  if (!dialog.Execute(d)) return false;
  ini.gAfterReconViewDAT = d.afterReconViewDAT;
  ini.gAfterReconViewTSD = d.afterReconViewTSD;
  ini.gAfterReconViewROC = d.afterReconViewROC;
  ini.gAfterSSView = d.afterSSView;
  ini.gAfterDRView = d.afterDRView;
  settings_.sensorOptions.gOnlBin = d.onlBin;
  form_->WriteTypeIniFile();
  return true;
}

}  // namespace velmora
