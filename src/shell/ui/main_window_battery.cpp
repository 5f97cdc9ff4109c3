// The battery items of the main window: the calculator parameters of the Settings menu
// and the change of a recorder's battery life.
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "link/link_session.h"
#include "link/sleep_mode.h"
#include "link/ui/sleep_mode_form.h"
#include "setup/ui/battery_life_form.h"
#include "setup/ui/calc_parameters_form.h"
#include "shell/program_sleep_shell.h"
#include "shell/ui/busy_scope.h"
#include "shell/ui/main_window.h"

namespace velmora {

void MainWindow::RegisterBatteryItems(MenuCommands& commands) {
  const auto linkedWizard = [this] { return form_ && linkSession_ && StepWizardsBuilt(); };
  const auto created = [this] { return form_ != nullptr; };
  commands.BindWhen(MenuId::SettingsNmsCalc, created, [this] { SettingsBattcalcExecute(); });
  commands.BindWhen(MenuId::WizardChangeBatteryLife, linkedWizard,
                    [this] { RunShellWizard(MenuId::WizardChangeBatteryLife); });
}

// On line only the usage figure of the GPS and logic models can be set; with no recorder
// selected the whole recorder is described; a selected recorder of another model has nothing to set.
void MainWindow::SettingsBattcalcExecute() {
  const TCurrentLogger& logger = CurrentLogger();
  const bool usage = IsUsageFigureModel(logger.TypeNr());
  if (gConnected) {
    if (usage) TDefCalcForm::Execute(true, this, session_);
  } else if (logger.RecorderNotSelected) {
    TDefCalcForm::Execute(false, this, session_);
  } else if (usage) {
    TDefCalcForm::Execute(true, this, session_);
  }
}

bool MainWindow::AskBatteryLife(uint16_t& battery) {
  return TBatteryLifeForm::Execute(
      battery, this, [this] { return DoDefineSequence(std::nullopt); }, session_);
}

// The battery life entered here is for this recorder only: the calculators go back to the
// recorder's own level when the wizard ends.
bool MainWindow::WriteBatteryLife(uint16_t battery) {
  if (!gConnected) return false;
  SleepRequest request;
  request.pssm = 1;
  request.battery = battery;
  request.writeBattery = true;
  ProgramSleepShell shell([this](std::string_view text, int index) {
    SetPanelText(index, QString::fromUtf8(text.data(), qsizetype(text.size())));
  });
  const bool written = [&] {
    const BusyScope busy(busy_);
    return RunSleepSequence(*linkSession_, session_, shell, request, this, connectOptions.now);
  }();
  if (written) {
    RegisterEvent("Battery life of recorder (" + CurrentLogger().RecorderName + ") set to " + std::to_string(battery));
    linkSession_->Disconnect();
    gConnected = false;
  }
  RefreshMenus();
  UpdateStatusBarConnectionInfo(gConnected);
  return written;
}

}  // namespace velmora
