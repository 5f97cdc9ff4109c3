// The main window's register listings: View > Measurement Data > Registers
// (MET, MRT) and, in production mode, the settings listing beside the
// download information.
#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include <filesystem>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "data/ui/data_views.h"
#include "shell/register_listing_files.h"
#include "shell/ui/command_guard.h"
#include "shell/ui/main_window.h"
#include "shell/view_menu_items.h"

namespace velmora {

namespace {

// The current measurement's file name; without one, the sequence the recorder
// image names (or sequence 1) in the recorder's folder.
std::string MeasurementBase(const TMainForm& form) {
  if (!form.DataFileName.empty()) return form.DataFileName;
  const RegisterImage& rid = form.Session().gRidImage;
  unsigned sequence = rid.contains(44) ? rid[44] * 256u + rid[43] : 0;
  if (sequence == 0) sequence = 1;
  const std::filesystem::path folder = std::filesystem::path(form.RecorderFileName).parent_path();
  return (folder / (std::to_string(sequence) + CurrentLogger().RecorderName + ".MID")).string();
}

}  // namespace

void MainWindow::BuildRegisterListingMenu() {
  QMenu* registers = menu(MenuId::ViewMeasurementData)->addMenu(QStringLiteral("Registers (MET, MRT)"));
  registerListingsMenu_ = registers->menuAction();
  registerListingsCurrent_ = registers->addAction(QStringLiteral("Current"));
  registerListingsSelect_ = registers->addAction(QStringLiteral("Select "));
  // A listing that cannot be read or written ends the item with its error box, as every menu item does.
  connect(registerListingsCurrent_, &QAction::triggered, this,
          [this] { RunGuarded(*this, [this] { ViewRegisterListingsCurrent(); }); });
  connect(registerListingsSelect_, &QAction::triggered, this,
          [this] { RunGuarded(*this, [this] { ViewRegisterListingsSelect(); }); });
}

void MainWindow::ShowRegisterListings(const std::string& base) {
  CurrentRecorderListings listings;
  for (const std::string& file : PrepareMeasurementListings(base, listings.writer(), session_).files)
    LoadTableText(file, false);
}

void MainWindow::ViewRegisterListingsCurrent() {
  if (form_) ShowRegisterListings(MeasurementBase(*form_));
}

void MainWindow::ViewRegisterListingsSelect() {
  if (!form_) return;
  const std::string name = CurrentLogger().RecorderName;
  const QString title = QStringLiteral("Select a *.MED file");
  const QString folder = QString::fromStdString(CurrentLogger().UserDefOn() ? form_->GetDataPath() : gTypeDir);
  const QString filter = QStringLiteral("MED file(*%1.MED)(*%1.MED);;All files (*)").arg(QString::fromStdString(name));
  const QString fileName = QStringLiteral("*") + QString::fromStdString(name) + ".MED";
  std::string chosen;
  if (chooseOpenFile) {
    chosen = chooseOpenFile(title, folder, filter, fileName);
  } else {
    QFileDialog dialog(this, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toStdString();
  }
  if (!chosen.empty()) ShowRegisterListings(chosen);
}

// Production: an opened measurement gets the listings of its register files.
void MainWindow::WriteMissingMeasurementListings() {
  CurrentRecorderListings listings;
  WriteMissingListings(form_->DataFileName, listings.writer());
}

// The recorder's settings dump at its last start, listed when the listing is missing.
void MainWindow::ShowDownloadListing() {
  const std::string rdr = FileWithExtension(form_->RecorderFileName, ".RDR");
  std::error_code ec;
  if (!std::filesystem::exists(rdr, ec) &&
      std::filesystem::exists(FileWithExtension(form_->RecorderFileName, ".RDD"), ec)) {
    CurrentRecorderListings listings;
    listings.writer().WriteRddListing(form_->RecorderFileName, form_->LastUplMeasNr, false);
  }
  LoadTableText(rdr, false);
}

}  // namespace velmora
