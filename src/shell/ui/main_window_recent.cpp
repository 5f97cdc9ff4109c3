// The File menu's recent recorders and measurements, and opening a recorder
// from its files.
#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include <filesystem>

#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "data/ui/data_views.h"
#include "link/calibration_report.h"
#include "link/clock_files.h"
#include "link/info_report.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "core/utc.h"
#include "data/data_environment.h"
#include "shell/connect_estimate.h"
#include "shell/ui/command_guard.h"
#include "shell/ui/main_window.h"
#include "shell/view_menu_items.h"

namespace velmora {

namespace {

// The calibration report of the model's kind: inner-temperature, load-cell or the general one.
bool WriteRecorderCalibrationReport(const ReportContext& reports) {
  const TCurrentLogger& logger = CurrentLogger();
  const int type = logger.TypeNr();
  if (IsTiCompensated(type, logger.RecVersion())) return WriteTiCalibrationReport(reports);
  if (IsLoadModel(type)) return WriteLoadCellCalibrationReport(reports);
  return WriteCalibrationReport(reports);
}

// An opened recorder is converted afresh: every measurement, with the intervals and the
// calibration of its own files, and its reports carry its own estimate.
void StartOpenedRecorderAfresh(ReconversionDefinition& recon, RecorderSession& session) {
  recon.gReconAllMeas = true;
  session.gConvNewData = true;
  session.gReconState = 0;
  session.gConnectEstimate = EstimateOpenedRecorder();
}

}  // namespace

void MainWindow::BuildRecentMenus() {
  QMenu* file = menu(MenuId::File);
  QAction* before = action(MenuId::FileCloseAll);
  file->insertSeparator(before);
  for (int i = 0; i < kRecentListMax; ++i) {
    auto* item = new QAction(this);
    item->setObjectName(QStringLiteral("LF%1").arg(i + 1));
    item->setVisible(false);
    file->insertAction(before, item);
    connect(item, &QAction::triggered, this,
            [this, item] { RunGuarded(*this, [this, item] { OpenRecentRecorder(item->text()); }); });
    recentRecorders_[std::size_t(i)] = item;
  }
  file->insertSeparator(before);
  QMenu* measurements = menu(MenuId::FileSelectMeasurement);
  for (int i = 0; i < kRecentListMax; ++i) {
    QAction* item = measurements->addAction(QString());
    item->setObjectName(QStringLiteral("LM%1").arg(i + 1));
    item->setVisible(false);
    connect(item, &QAction::triggered, this,
            [this, item] { RunGuarded(*this, [this, item] { OpenRecentMeasurement(item->text()); }); });
    recentMeasurements_[std::size_t(i)] = item;
  }
}

void MainWindow::RefreshRecentMenus() {
  const auto show = [](const std::array<QAction*, kRecentListMax>& items, const std::vector<std::string>& list) {
    for (int i = 0; i < kRecentListMax; ++i) {
      QAction* item = items[std::size_t(i)];
      const bool used = i < int(list.size());
      item->setVisible(used);
      if (used) item->setText(QString::fromStdString(RecentItemCaption(i, list[std::size_t(i)])));
    }
  };
  show(recentRecorders_, form_ ? form_->typeIni.RecentRecorders : std::vector<std::string>{});
  // Another recorder is not opened over the one on line, as the browse item is not offered.
  for (QAction* item : recentRecorders_) item->setEnabled(!context_.connected);
  show(recentMeasurements_, form_ ? form_->recorderIni.RecentMeasurements : std::vector<std::string>{});
  show(recentImports_, form_ ? form_->typeIni.RecentImportFiles : std::vector<std::string>{});
}

int MainWindow::Ask(const std::string& caption, const std::string& text, unsigned flags) {
  return ask_(caption, text, flags | kMbSetForeground);
}

// The reports of a recorder just opened: its information report (remade when missing, after
// asking unless silent), its calibration and clock reports. Silent work shows no window.
void MainWindow::WriteOpenedRecorderReports(bool silent) {
  StartOpenedRecorderAfresh(form_->reconDefinition, session_);
  const ReportContext reports{Now(), FormatSettings::FromUserLocale(), gDataEnvironment().datChoices.decimalPoint,
                              &session_, gMeasurementDefinition.gTransmissionDateTime};
  const std::string rit = FileWithExtension(form_->RecorderFileName, ".RIT");
  // A declined question leaves the report missing, and nothing to show.
  if (std::filesystem::exists(rit) || silent ||
      ask_("*.RIT File Not Found", "Make a new RIT file", kMbOkCancel | kMbIconQuestion | kMbSetForeground) == kIdOk) {
    if (!std::filesystem::exists(rit))
      WriteRecorderInfoReport(reports, true, gTypeTable[CurrentLogger().TypeNr()].Baud);
    LoadTableText(rit, silent);
  }
  if (WriteRecorderCalibrationReport(reports))
    LoadTableText(FileWithExtension(form_->RecorderFileName, ".RCI"), silent);
  // The clock report follows the recorder's clock file as its last connection left it.
  if (ReadClockFile(session_.gRecorderFileBase + ".CLK", session_.gClockRecord))
    WriteClockReport(session_.gRecorderFileBase + ".CCT", session_.gClockRecord, "RID", reports.now, reports.formats);
}

// The reports of a recorder just opened, then its newest (or a chosen) measurement.
void MainWindow::ShowOpenedRecorder(bool openNewestMeasurement) {
  RefreshMenus();
  WriteOpenedRecorderReports(false);
  OpenMidUser(openNewestMeasurement);
  form_->reconvFlag = false;
  form_->recorderIni.gReconAllMeasLast = true;
  RefreshMenus();
}

void MainWindow::OpenRecentRecorder(const QString& caption) {
  const std::string path = RecentItemPath(caption.toStdString());
  if (path.empty() || !form_) return;
  if (!std::filesystem::exists(path)) {
    ask_("RID file not found", path + "\rPlease use the browser", kMbOk | kMbIconWarning | kMbSetForeground);
    return;
  }
  form_->Settings2Last();
  if (!form_->OpenRidFile(path, true)) return;
  form_->TakeRecorderSelected(std::filesystem::path(path).stem().string());
  ShowOpenedRecorder(true);
}

void MainWindow::OpenRecentMeasurement(const QString& caption) {
  const std::string path = RecentItemPath(caption.toStdString());
  if (path.empty() || !form_) return;
  if (!std::filesystem::exists(path)) {
    ask_("MID File Not Found", path + "\rPlease use the browser", kMbOk | kMbIconWarning | kMbSetForeground);
    return;
  }
  OpenMeasurement(path, false, false);
}

void MainWindow::BrowseForRecorder() {
  if (!form_) return;
  const std::string folder = CurrentLogger().UserDefOn() ? form_->GetDataPath() : gTypeDir;
  const QString title = QStringLiteral("Select a recorder *.INI or *.RID file");
  const QString filter = QStringLiteral("Recorder information files(*ini & *.rid) (*.ini *.INI *.rid *.RID)");
  std::string chosen;
  if (chooseOpenFile) {
    chosen = chooseOpenFile(title, QString::fromStdString(folder), filter, QString());
  } else {
    QFileDialog dialog(this, title, QString::fromStdString(folder), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toStdString();
  }
  if (chosen.empty()) return;
  if (form_->OpenRecorderFile(chosen, false, false, true) != TMainForm::RecorderOpen::Opened) {
    RefreshMenus();
    return;
  }
  const bool fromIni = std::filesystem::path(chosen).extension().string().size() == 4 &&
                       QString::fromStdString(std::filesystem::path(chosen).extension().string()).toUpper() == ".INI";
  ShowOpenedRecorder(fromIni);
}

}  // namespace velmora
