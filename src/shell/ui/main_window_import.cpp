// File > Import Data File: data files from elsewhere opened in data windows, with
// their conversion report when it lies beside them, and the recent imports.
#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include <algorithm>
#include <filesystem>

#include "core/file_listing.h"
#include "core/global_variables.h"
#include "core/startup.h"
#include "data/file_kinds.h"
#include "data/ui/data_views.h"
#include "shell/recent_list.h"
#include "shell/ui/command_guard.h"
#include "shell/ui/main_window.h"
#include "shell/view_menu_items.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Gives the extension with its dot, so data.dat yields .DAT, and an empty text for a name without
// one.
std::string UpperExtension(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return extension;
}

}  // namespace

// Patterns are listed in both cases so that a dialog that respects case still finds .DAT and .dat.
// An edition without a case of its own gets the longest list.
QString ImportDialogFilter(TApplicationType edition) {
  switch (edition) {
    case atQuorra:
      return QStringLiteral(
          "Data files (*.dat *.dab *.hat *.has *.a90 *.acc *.act)"
          "(*.DAT *.DAB *.HAT *.HAS *.A90 *.ACC *.ACT *.dat *.dab *.hat *.has *.a90 *.acc *.act)");
    case atFennick: return QStringLiteral("Data files (*.dat *.dab )(*.DAT *.DAB *.dat *.dab)");
    default:
      return QStringLiteral(
          "Data files (*.dat *.dab *.hat *.has *.a90 *.acc *.act *.tnr *.lit *.stt *.stb *.dax)"
          "(*.DAT *.DAB *.HAT *.HAS *.A90 *.ACC *.ACT *.TNR *.LIT *.STT *.STB *.DAX *.dat *.dab *.hat *.has *.a90 "
          "*.acc *.act *.tnr *.lit *.stt *.stb *.dax)");
  }
}

void MainWindow::BuildImportMenu() {
  QMenu* file = menu(MenuId::File);
  QAction* before = action(MenuId::FileImportArgos);
  // The items are made once, hidden and without text. Each goes in before the Argos item, so LI1
  // ends up on top and the rest follow in order; the names count from 1, the array from 0.
  for (int i = 0; i < kRecentListMax; ++i) {
    auto* item = new QAction(this);
    item->setObjectName(QStringLiteral("LI%1").arg(i + 1));
    item->setVisible(false);
    file->insertAction(before, item);
    // The text is read at the click, so an item opens the file its caption names then, even after
    // the list has changed.
    connect(item, &QAction::triggered, this,
            [this, item] { RunGuarded(*this, [this, item] { OpenRecentImport(item->text()); }); });
    recentImports_[std::size_t(i)] = item;
  }
}

void MainWindow::ImportDataFiles() {
  if (!form_) return;
  const QString title = QStringLiteral("Select a Data file");
  const QString folder = QString::fromStdString(form_->ImportPath.string());
  const QString filter = ImportDialogFilter(gApplicationType);
  QStringList chosen;
  if (chooseOpenFiles) {
    chosen = chooseOpenFiles(title, folder, filter);
  } else {
    QFileDialog dialog(this, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.selectedFiles();
  }
  // Cancelling leaves the remembered import folder untouched.
  if (chosen.isEmpty()) return;
  // The first file stands for all, as files picked together in the dialog come from one folder.
  // The next import starts there.
  form_->ImportPath = fs::path(chosen.front().toStdString()).parent_path();
  for (const QString& file : chosen) {
    try {
      ImportDataFile(file.toStdString());
    } catch (const std::exception& e) {
      ShowError(e.what());  // the other chosen files still open
    }
  }
}

void MainWindow::ImportDataFile(const std::string& file) {
  // The entry is stored and the menu refreshed before the file is opened, so a file that then
  // fails to open still appears among the recent imports.
  AddRecentEntry(form_->typeIni.RecentImportFiles, file);
  form_->WriteTypeIniFile();
  RefreshMenus();
  ShowImportedFile(file);
}

void MainWindow::ShowImportedFile(const std::string& file) {
  // The report may come from a system that ignores case, with its extension in another case.
  const std::string report = ExistingWithExtension(file, ".CIT");
  // The report is optional: without one only the data window opens. If loading it throws, the data
  // file is not shown either, since the caller catches the exception.
  if (!report.empty()) LoadTableText(report, false);
  // The view kind is looked up by the upper-case extension, so data.dat and data.DAT open the same
  // way.
  ViewDataLegacy(file, ExtToTrendTypeNr(UpperExtension(file)));
}

void MainWindow::OpenRecentImport(const QString& caption) {
  const std::string file = RecentItemPath(caption.toStdString());
  // A file that has since been moved or deleted gets a message; its entry stays in the list.
  if (!fs::exists(file)) {
    ask_("File not found", file + "\rPlease use the browser", kMbOk | kMbIconWarning | kMbSetForeground);
    return;
  }
  try {
    // Goes past ImportDataFile, so reopening a recent file changes neither the list nor the stored
    // settings.
    ShowImportedFile(file);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

}  // namespace velmora
