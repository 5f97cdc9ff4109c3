// Edit > Reconvert Definitions > Data Definition: how the next re-conversion is done.
#include "calibration/ui/reconversion_form.h"
#include "core/date_time.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/utc.h"
#include "shell/reconversion_settings.h"
#include "shell/sequence_start.h"
#include "shell/ui/main_window.h"

namespace velmora {

bool MainWindow::ExecuteDataDefinition() {
  if (!form_) return false;
  ReconversionDefinition d = CurrentReconversionDefinition(*form_);
  std::vector<DefinitionFault> faults;
  TDRForm dialog(this);
  // The MID start goes to the dialog only; the program takes it with OK.
  const auto midStart = [this](TDateTime& date, TDateTime& time) {
    const TDateTime keptDate = session_.gReconStartDate, keptTime = session_.gReconStartTime;
    MID2ReConTime(false, session_);
    date = session_.gReconStartDate;
    time = session_.gReconStartTime;
    session_.gReconStartDate = keptDate;
    session_.gReconStartTime = keptTime;
  };
  const bool confirmed = dialog.Execute(d, CurrentReconversionContext(session_), midStart, Now(), faults);
  for (const DefinitionFault& f : faults)
    ShowMessageBox(f.caption, f.text, (f.error ? MB_ICONERROR : MB_ICONINFORMATION) | MB_SETFOREGROUND);
  // What opening settled is taken also after Cancel; only OK writes the recorder INI.
  TakeReconversionDefinition(*form_, d, confirmed);
  if (!confirmed) return false;
  form_->WriteSelectedRecorderIni();
  return true;
}

}  // namespace velmora
