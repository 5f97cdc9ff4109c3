// View > Online measurements: the result file of the last live measurement ("Current") or one
// the user picks ("Select"), shown in the chart-and-table window. Raw readings (.ONB) or
// converted ones (.ONL) follow the user's choice of showing raw values live.
#include <QFileDialog>

#include <filesystem>

#include "calibration/ui/conversion_view_forms.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "data/ui/data_views.h"
#include "shell/main_form.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr int kOnlineUnitKind = 50;    // .ONL
constexpr int kOnlineBinaryKind = 51;  // .ONB

const char* OnlineExtension(const SensorOptions& settings) { return settings.gOnlBin ? "ONB" : "ONL"; }
int OnlineKind(const SensorOptions& settings) { return settings.gOnlBin ? kOnlineBinaryKind : kOnlineUnitKind; }

}  // namespace

void MainWindow::RegisterOnlineFileItems(MenuCommands& commands) {
  commands.Bind(MenuId::ViewOnlineCurrent, [this] { ViewOnlineCurrent(); });
  commands.Bind(MenuId::ViewOnlineSelect, [this] { ViewOnlineSelect(); });
}

void MainWindow::ShowOnlineFile(const std::string& path) {
  try {
    ViewDataLegacy(path, OnlineKind(settings_.sensorOptions));
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

// The online files lie beside the recorder's files, named "0" and the recorder's name.
void MainWindow::ViewOnlineCurrent() {
  if (!form_) return;
  const fs::path recorder(form_->RecorderFileName);
  const std::string name = "0" + recorder.stem().string() + "." + OnlineExtension(settings_.sensorOptions);
  ShowOnlineFile((recorder.parent_path() / name).string());
}

void MainWindow::ViewOnlineSelect() {
  if (!form_) return;
  const std::string extension = OnlineExtension(settings_.sensorOptions);
  const QString title = QString::fromStdString("Select a *." + extension + " file");
  const std::string pattern = "*" + CurrentLogger().RecorderName + "." + extension;
  // The recorder's own online files come first, then every file.
  const QString filter = QString::fromStdString(extension + " file(" + pattern + ") (" + pattern + ");;All files (*)");
  const QString folder = QString::fromStdString(CurrentLogger().UserDefOn() ? form_->GetDataPath() : gTypeDir);
  const std::string chosen = AskOpenFileName(title, folder, filter);
  if (!chosen.empty()) ShowOnlineFile(chosen);
}

}  // namespace velmora
