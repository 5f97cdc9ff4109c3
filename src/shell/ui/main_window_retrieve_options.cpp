// Settings > Retrieve Data, and the retrieve action's way to older data:
// the "Retrieve Data Options" dialog over the retrieval's settings.
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/message_box.h"
#include "core/recorder_rules.h"
#include "shell/retrieve_options.h"
#include "shell/ui/main_window.h"
#include "shell/ui/retrieve_options_form.h"

namespace velmora {

// Lets the user change how data is retrieved. The dialog works on a copy of three session values.
// ApplyRetrieveOptions settles the choice on that copy, asking through the boxes it is given, and
// the copy then goes back to the session before the type INI is written. A cancelled dialog leaves
// the session and the INI as they were.
void MainWindow::RegisterRetrieveOptionsItems(MenuCommands& commands) {
  const auto created = [this] { return form_ != nullptr; };
  commands.BindWhen(MenuId::SettingsRetrieve, created, [this] { ExecuteUplDef(); });
}

bool MainWindow::ExecuteUplDef() {
  RetrieveOptionsState state{session_.gRetrieveByUserDefinition, session_.gUserNrData, session_.gRetrievePageNr};
  int32_t measurements = 0, bytes = 0;
  GetRecorderCapacity(measurements, bytes);
  // The page choice is offered by recorder type and production mode; form.PageShown() later passes
  // on whether it was there.
  const bool showPage = RetrievePageChoosable(int(CurrentLogger().TypeNr()), session_.gProductionMode);
  TUplDefForm form(this);
  if (!form.Execute(RetrieveOptionsViewFor(state, session_.gLastUplNrByte, session_.MBCalcResult.get().MF10St,
                                           measurements, bytes, showPage)))
    return false;
  RetrieveOptionsBoxes boxes;
  // Only IDYES counts as consent, so a box left any other way is a no.
  boxes.askYesNo = [this](std::string_view caption, std::string_view text) {
    return ask_(caption, text, MB_YESNO | MB_ICONQUESTION | kMbSetForeground) == IDYES;
  };
  boxes.inform = [this](std::string_view text) { ask_("", text, kMbOk | kMbIconInformation); };
  ApplyRetrieveOptions(state, form.Choice(), form.UserCount(), bytes, form.PageShown(), form.Page(), boxes);
  session_.gRetrieveByUserDefinition = state.byUserDefinition;
  session_.gUserNrData = state.userNrData;
  session_.gRetrievePageNr = state.retrievePageNr;
  if (form_) form_->WriteTypeIniFile();
  return true;
}

}  // namespace velmora
