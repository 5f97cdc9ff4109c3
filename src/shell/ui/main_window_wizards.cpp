// The Wizards menu's step wizards: routine jobs led step by step on the wizard
// panel, each step one of the main window's own actions.
#include <QDockWidget>
#include <QMetaObject>

#include <memory>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/per_model_tables.h"
#include "core/startup.h"
#include "core/ui/wizard_handler_form.h"
#include "core/wizard_handler.h"
#include "shell/ui/command_guard.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// Turns the yes or no of a main window action into a wizard result; a step that fails or is
// declined becomes wrAbort.
TWizardActionResult WizardResult(bool ok) { return ok ? wrOK : wrAbort; }

}  // namespace

// "Insert recorder": nothing to ask while a recorder is on line.
TWizardActionResult InsertRecorderStep(const RecorderSession& session) {
  if (session.gConnected) return wrOK;
  // The model decides the wording: types marked in gPowOnTypes are put in the box, all others are
  // connected with the cable.
  const TLoggerType type = CurrentLogger().TypeNr();
  const std::string_view text = gPowOnTypes[type]
                                    ? "Please put the recorder in the box\rAnd make sure the QBX com light is green"
                                    : "Please connect the recorder with the cable";
  // Only OK lets the wizard go on; every other answer counts as an abort.
  return ShowMessageBox("Wizard: Insert recorder", text, MB_OKCANCEL | MB_ICONINFORMATION | MB_SETFOREGROUND) == IDOK
             ? wrOK
             : wrAbort;
}

// Asks whether the wizard of `item` runs again; the repeat starts from the event loop once
// this run has ended.
TWizardActionResult MainWindow::RepeatWizardStep(MenuId item) {
  // Both answers return wrOK, so No ends the wizard normally and not as an abort. On Yes the item
  // is queued and not called here: RunShellWizard returns at once while the panel is still
  // visible, and a direct call from inside this step could be dropped.
  if (ShowMessageBox("Repeat wizard", "Would you like to repeat this wizard for another logger?",
                     MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES)
    QMetaObject::invokeMethod(
        this, [this, item] { RunGuarded(*this, [this, item] { HandleMenuItem(item); }); }, Qt::QueuedConnection);
  return wrOK;
}

// Builds the handler for one menu item, or returns nullptr when there is none. Titles and actions
// are two lists that belong together by position, so a step added to or removed from one needs the
// same change in the other. The handler is kept in wizards_ and outlives this call, which is why
// the steps capture this and id by value and no local by reference.
std::unique_ptr<TWizardHandler> MainWindow::MakeWizard(MenuId id) {
  const auto insertRecorder = [this] { return InsertRecorderStep(session_); };
  // Both conditions are needed: the connect action must succeed and the session must be marked as
  // connected afterwards.
  const auto connectStep = [this] { return WizardResult(DoConnectAndGetId(std::nullopt) && session_.gConnected); };
  const auto define = [this] { return WizardResult(DoDefineSequence(std::nullopt)); };
  const auto start = [this] { return WizardResult(DoStartNewSequence(std::nullopt)); };
  const auto chooseType = [this] { return WizardResult(ChooseRecorderType()); };
  // The multi mode is read when the step runs, not when the wizard is built. A choice made in an
  // earlier step of the same run therefore counts, also for a handler that is used again. Outside
  // multi mode the step passes without a question.
  const auto repeatInMultiStart = [this, id] {
    return gMeasurementDefinition.NmsMultiMode ? RepeatWizardStep(id) : wrOK;
  };
  switch (id) {
    case MenuId::WizardStartRecorder:
      return std::make_unique<TWizardHandler>(
          "Start Recorder",
          std::vector<std::string>{"Recorder Type", "Insert Recorder", "Connection", "Define Measurement Sequence",
                                   "Start Recorder", "Repeat Wizard"},
          std::vector<TWizardAction>{chooseType, insertRecorder, connectStep, define, start, repeatInMultiStart});
    case MenuId::WizardRetrieveAndView:
      return std::make_unique<TWizardHandler>(
          "Retrieve and View Data",
          std::vector<std::string>{"Recorder Type", "Insert Recorder", "Connection", "Retrieve Data", "Disconnect",
                                   "Repeat Wizard"},
          std::vector<TWizardAction>{chooseType, insertRecorder, connectStep,
                                     [this] { return WizardResult(DoRetrieveAndConvert(std::nullopt)); },
                                     [this] {
                                       // The outcome of disconnecting is not looked at, so this
                                       // step always lets the wizard go on to the repeat question.
                                       DoDisconnectRecorder();
                                       return wrOK;
                                     },
                                     repeatInMultiStart});
    // Starts directly with the connection, without asking for a type or for the recorder to be
    // inserted. Retrieval gets an explicit false where the longer wizard passes no choice, and the
    // repeat question comes in every run, not only in multi mode.
    case MenuId::WizardQuickRetrieve:
      return std::make_unique<TWizardHandler>(
          "Quick Retrieve and Restart Recorder",
          std::vector<std::string>{"Connection", "Retrieve Data", "Define Measurement Sequence", "Start Recorder",
                                   "Repeat Wizard"},
          std::vector<TWizardAction>{connectStep, [this] { return WizardResult(DoRetrieveAndConvert(false)); }, define, start,
                                     [this, id] { return RepeatWizardStep(id); }});
    case MenuId::WizardConvertAll:
      return std::make_unique<TWizardHandler>(
          "Convert All Files In Directory", std::vector<std::string>{"Settings/Source", "Convert Files"},
          std::vector<TWizardAction>{[this] { return WizardResult(AskConvertDirectorySource()); },
                                     [this] { return WizardResult(ConvertDirectoryStep()); }});
    // wizardBatteryLife_ carries the value from the step that asks for it to the step that writes
    // it, so these two have to stay in this order.
    case MenuId::WizardChangeBatteryLife:
      return std::make_unique<TWizardHandler>(
          "Change Battery Life",
          std::vector<std::string>{"Recorder Type", "Insert Recorder", "Connection", "Set New Battery Life",
                                   "Write Battery Life To Recorder", "Repeat Wizard"},
          std::vector<TWizardAction>{chooseType, insertRecorder, connectStep,
                                     [this] { return WizardResult(AskBatteryLife(wizardBatteryLife_)); },
                                     [this] { return WizardResult(WriteBatteryLife(wizardBatteryLife_)); },
                                     [this, id] { return RepeatWizardStep(id); }});
    // The recorder type is set by the first step instead of being asked for, and the menus are
    // refreshed to match it. newConstantsBackup_ holds the file name between the last two steps:
    // it is handed to the step that inserts the constants and then read by the one that restores
    // to the recorder.
    case MenuId::WizardInsertConstants:
      return std::make_unique<TWizardHandler>(
          "Insert New Calibration Constants",
          std::vector<std::string>{"Tarvik Zell Type", "Cable Connection", "Connection", "RID + NTC -> RBN",
                                   "RBN -> Recorder"},
          std::vector<TWizardAction>{[this] {
                                       form_->SelectRecorderType(TarvikZellNr, true);
                                       RefreshMenus();
                                       return wrOK;
                                     },
                                     insertRecorder, connectStep,
                                     [this] { return WizardResult(InsertNewConstantsStep(newConstantsBackup_)); },
                                     [this] { return WizardResult(RestoreBackupFromFile(newConstantsBackup_.string())); }});
    case MenuId::WizardComBox: return MakeComBoxWizard();
    case MenuId::WizardRf: return MakeRfWizard();
    case MenuId::WizardBootLoader: return MakeBootLoaderWizard();
    case MenuId::WizardTestHr: return MakeHrTestWizard();
    default: return nullptr;
  }
}

// Every application type has the step wizards except atPellam.
bool MainWindow::StepWizardsBuilt() const { return gApplicationType != atPellam; }

// The wizard of a Wizards item on the wizard panel; nothing for the items that are no step wizard here.
void MainWindow::RunShellWizard(MenuId id) {
  if (wizardHost_->panel()->isVisible()) return;  // one wizard at a time
  // A wizard is built the first time it is run and then kept, so its steps must read the current
  // state when they execute and not rely on values from the time of building. An item without a
  // wizard returns early and stores nothing.
  auto found = wizards_.find(id);
  if (found == wizards_.end()) {
    std::unique_ptr<TWizardHandler> wizard = MakeWizard(id);
    if (!wizard) return;
    found = wizards_.emplace(id, std::move(wizard)).first;
  }
  // A battery life entered during a wizard is for that recorder only.
  wizardHost_->SetFinished([this] { session_.gBatteryLifeSet = false; });
  // Started last, so the finish handler is already in place even if the wizard aborts in its first
  // step.
  wizardHost_->RunWizard(*found->second);
}

}  // namespace velmora
