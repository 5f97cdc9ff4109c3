// The calibration tools from the main window: the Production menu's optimisation run and new
// backup images over calibration lists, and the compass user calibration of the Recorder menu.
#include <QFileDialog>

#include "calibration/calibration_commands.h"
#include "calibration/ui/calibration_windows.h"
#include "calibration/ui/mag_user_cal_form.h"
#include "core/current_logger.h"
#include "core/format_settings.h"
#include "shell/ui/main_window.h"

namespace velmora {

// Both Production items take their input from here. form_ is used unchecked, so a caller must
// first know that it exists. A cancelled dialog gives an empty vector, which each caller has to
// handle in its own way.
std::vector<std::filesystem::path> MainWindow::ChooseCalibrationLists() {
  const QString title = QStringLiteral("Select ARC file");
  const QString folder = QString::fromStdString(form_->ImportPath.string());
  const QString filter = QString::fromLatin1(kCalibrationListFilter);
  // When chooseOpenFiles is set it stands in for the Qt dialog and gets the same title, folder and
  // filter.
  const QStringList chosen = chooseOpenFiles ? chooseOpenFiles(title, folder, filter)
                                             : QFileDialog::getOpenFileNames(this, title, folder, filter);
  std::vector<std::filesystem::path> lists;
  for (const QString& file : chosen) lists.emplace_back(file.toStdString());
  return lists;
}

void MainWindow::RegisterCalibrationItems(MenuCommands& commands) {
  // The compass item dereferences linkSession_, so it needs this stricter condition; the two list
  // items work from files and need only the form.
  const auto linked = [this] { return form_ && linkSession_; };
  const auto created = [this] { return form_ != nullptr; };
  commands.BindWhen(MenuId::ProductionConductivityOptimization, created, [this] {
    WindowOptimisationOutput output;
    try {
      OptimiseCalibrationLists(ChooseCalibrationLists(), CurrentLogger().TypeNr(), output, settings_.datFormat,
                               FormatSettings::FromUserLocale().decimalSeparator);
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
  commands.BindWhen(MenuId::ProductionArcNewRbd, created, [this] {
    const std::vector<std::filesystem::path> lists = ChooseCalibrationLists();
    // Without this return a cancelled choice could end in the "OK" message below, because no list
    // means no refusal.
    if (lists.empty()) return;
    WindowOptimisationOutput output;
    try {
      std::string refused;
      // Each refusal is put on its own line by a leading "\r": refusals A and B give "\rA\rB"
      // after the colon. An exception skips both messages and shows only its own text.
      for (const NewRbdResult& result : MakeNewBackupImages(lists, CurrentLogger().TypeNr(), output))
        for (const std::string& text : result.refused) refused += "\r" + text;
      // "OK" only when every recorder of every list has its new image.
      if (refused.empty())
        Ask("", "OK", kMbOk);
      else
        Ask("", "Not every new backup image was written:" + refused, kMbOk | kMbIconError);
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
  commands.BindWhen(MenuId::RecorderCompassUserCal, linked, [this] {
    try {
      TMagUserCalForm::Execute(*linkSession_, this, session_);
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
}

}  // namespace velmora
