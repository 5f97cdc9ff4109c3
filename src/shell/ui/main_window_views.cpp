// The main window's View items and the opening of a measurement: stored files
// of the current recorder and measurement shown in the text and chart windows.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <filesystem>
#include <QMenu>

#include "core/current_logger.h"
#include "core/ui/qt_text.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "data/ui/data_views.h"
#include "link/image_routines.h"
#include "link/recorder_identity.h"
#include "platform/paths.h"
#include "shell/current_recorder_data.h"
#include "shell/ui/main_window.h"
#include "shell/view_menu_items.h"

namespace velmora {

// Each item gets a submenu with Current and Previous. Its key, the submenu's action and the
// Current action are kept in trendKinds_ or textKinds_, where ApplyViewKindRules and the two
// lookup methods find them again.
void MainWindow::BuildViewKindMenus() {
  const auto addKind = [this](QMenu* parent, std::string_view caption, auto onCurrent, auto onPrevious) {
    QMenu* kindMenu = parent->addMenu(Q(caption));
    QAction* current = kindMenu->addAction(QStringLiteral("Current"));
    QAction* previous = kindMenu->addAction(QStringLiteral("Previous"));
    connect(current, &QAction::triggered, this, onCurrent);
    connect(previous, &QAction::triggered, this, onPrevious);
    // The submenu's own action is returned because hiding or disabling it acts on the whole entry,
    // with both of its items.
    return std::pair{kindMenu->menuAction(), current};
  };
  for (const DataTrendItem& item : DataTrendItems()) {
    // The handlers outlive the loop, so they capture this copy of the kind by value and not the
    // loop's item.
    const int kind = item.kind;
    auto [m, current] = addKind(
        menu(MenuId::ViewDataTrend), item.caption, [this, kind] { ViewDataTrendCurrent(kind); },
        [this, kind] { ViewPreviousDataTrend(kind); });
    trendKinds_.push_back({kind, m, current});
  }
  for (const MeasurementTextItem& item : MeasurementTextItems()) {
    const int index = item.index;
    auto [m, current] = addKind(
        menu(MenuId::ViewMeasurementData), item.caption, [this, index] { ViewMeasurementTextCurrent(index); },
        [this, index] { ViewPreviousText(index); });
    textKinds_.push_back({index, m, current});
  }
  BuildRegisterListingMenu();
  BuildMeasurementFileItems();
}

// Gathers what the item rules depend on from the recorder context and the session, then shows,
// hides or disables each entry by its key. It has to run again whenever one of these inputs
// changes, and only after the menus are built, since registerListingsMenu_ is dereferenced here.
void MainWindow::ApplyViewKindRules() {
  ViewKindContext c;
  c.model = context_.model;
  c.firmware = context_.firmware;
  c.tiltCompType = context_.tiltCompType;
  c.pressureModel = context_.pressureModel;
  c.subTypeActive = context_.subTypeActive;
  c.magneticNewLayout = session_.gMagneticNewLayout;
  c.magneticLayout2 = session_.gMagneticLayout2;
  c.satTagRunMode = session_.gSatTagSettings.RunMode;
  const auto apply = [](const KindActions& k, ViewItemRule rule) {
    k.menu->setVisible(rule.visible);
    k.menu->setEnabled(rule.enabled);
  };
  for (const KindActions& k : trendKinds_) apply(k, DataTrendItemRule(k.key, c));
  for (const KindActions& k : textKinds_) apply(k, MeasurementTextItemRule(k.key, c));
  // The register listings are a production tool.
  registerListingsMenu_->setVisible(context_.productionMode);
  ApplyMeasurementFileRules();
}

// Searches by the kind stored at build time, not by position in the menu. A kind without an entry
// gives nullptr, so callers have to check.
QAction* MainWindow::dataTrendCurrent(int kind) const {
  for (const KindActions& k : trendKinds_)
    if (k.key == kind) return k.current;
  return nullptr;
}

QAction* MainWindow::measurementTextCurrent(int index) const {
  for (const KindActions& k : textKinds_)
    if (k.key == index) return k.current;
  return nullptr;
}

void MainWindow::ViewDataLegacy(const std::string& dataFileName, int kind) {
  // The file is read for the recorder connected or opened last.
  TakeCurrentRecorder(gDataEnvironment());
  // The qualifier picks the free function of the namespace. Without it the name would find this
  // member, which takes only two arguments.
  velmora::ViewDataLegacy(dataFileName, kind, gDataEnvironment(), CurrentLogger().IsPuType());
}

// The reconversion flag and copy take part in choosing the file, so they must be up to date before
// the call. An exception while the file is read ends as a message and does not travel on into Qt's
// event loop.
void MainWindow::ViewDataTrendCurrent(int kind) {
  if (!form_) return;
  const std::string file =
      CurrentDataTrendFile(form_->DataFileName, form_->reconvFlag, form_->reconvCopy, form_->datFilePath);
  try {
    ViewDataLegacy(file, kind);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void MainWindow::ViewMeasurementTextCurrent(int index) {
  if (!form_) return;
  // The index selects the extension, which is put on the current data file's name. The false asks
  // for a load that is not silent, the opposite of what OpenMeasurement can pass.
  LoadTableText(FileWithExtension(form_->DataFileName, MeasurementTextExtension(index)), false);
}

// The View items that show one stored file, and the File items that open one.
void MainWindow::RegisterViewItems(MenuCommands& commands) {
  // The handlers bound below use form_ without checking it themselves, so every item that reads it
  // needs this condition.
  const auto created = [this] { return form_ != nullptr; };
  commands.BindWhen(MenuId::ViewRecorderInformation, created,
                    [this] { LoadTableText(FileWithExtension(form_->RecorderFileName, ".RIT"), false); });
  commands.BindWhen(MenuId::ViewCalibrationInformation, created,
                    [this] { LoadTableText(FileWithExtension(form_->RecorderFileName, ".RCI"), false); });
  commands.BindWhen(MenuId::ViewDownloadInformation, created, [this] {
    LoadTableText(FileWithExtension(form_->RecorderFileName, ".RDT"), false);
    if (session_.gProductionMode) ShowDownloadListing();
  });
  commands.BindWhen(MenuId::ViewApplicationLog, created, [] {
    const std::string name(ApplicationName(gApplicationType));
    LoadTableText((platform::DataRoot() / "log" / (name + ".log")).string(), false);
  });
  commands.BindWhen(MenuId::FileBrowseMid, created, [this] { OpenMidUser(false); });
  commands.BindWhen(MenuId::FileBrowseRecorder, created, [this] { BrowseForRecorder(); });
}

// With tryLast the front entry of the recent measurements is opened without a question. If that
// list is empty, the call falls through to the file dialog as if tryLast were false.
void MainWindow::OpenMidUser(bool tryLast) {
  if (!form_) return;
  const auto& recent = form_->recorderIni.RecentMeasurements;
  if (tryLast && !recent.empty()) {
    OpenMeasurementFile(recent.front(), false);
    return;
  }
  const QString title = QStringLiteral("Select a measurement file (*.MID)");
  const QString folder = QString::fromStdString(form_->GetDataPath());
  const QString filter = QStringLiteral("Measurement information data file (*.mid)(*.mid *.MID)");
  // Proposes a pattern, not one file: a recorder named T01 gives "*T01.mid".
  const QString name = QStringLiteral("*") + QString::fromStdString(CurrentLogger().RecorderName) + ".mid";
  const std::string chosen = AskOpenFileName(title, folder, filter, name);
  if (!chosen.empty()) OpenMeasurementFile(chosen, false);
}

// Returns the chosen path, or an empty string when the user cancels. A set chooseOpenFile takes
// the place of the Qt dialog and gets the same title, folder, filter and name.
std::string MainWindow::AskOpenFileName(const QString& title, const QString& folder, const QString& filter,
                                        const QString& fileName) {
  // The working directory is remembered here and put back after the choice, so browsing cannot
  // change what relative paths mean elsewhere in the program. Restoring uses the error_code
  // overload: if it fails, nothing is thrown and the chosen name is still returned.
  const std::filesystem::path before = std::filesystem::current_path();
  std::string chosen;
  if (chooseOpenFile) {
    chosen = chooseOpenFile(title, folder, filter, fileName);
  } else {
    QFileDialog dialog(this, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toStdString();
  }
  std::error_code ec;
  std::filesystem::current_path(before, ec);
  return chosen;
}

bool MainWindow::OpenMeasurementFile(const std::string& path, bool silent) {
  return OpenMeasurement(path, silent, true);
}

// The file names keep their case: on this system it is part of the name.
bool MainWindow::OpenMeasurement(const std::string& path, bool silent, bool readExtraMeasurement) {
  // The file is loaded before anything else, because the steps below work from form_->DataFileName
  // and the current logger. When it fails they are all skipped.
  if (!form_ || !form_->LoadMidFile(path)) return false;
  form_->gConversionChoices.gSeqReconNr = 0;
  RefreshMenus();
  form_->TakeSequenceClock();
  LoadTableText(FileWithExtension(form_->DataFileName, ".MIT"), silent);
  if (IsGpsModel(CurrentLogger().TypeNr())) {
    ReadMidPosition(session_);  // the receive codes this sequence was measured with
    LoadTableText(FileWithExtension(form_->DataFileName, ".GPS"), silent);
    LoadTableText(FileWithExtension(form_->DataFileName, ".POS"), silent);
  }
  // Cleared before the chart is opened: ViewDataTrendCurrent passes this flag to the choice of
  // file, and a value left from an earlier reconversion would otherwise take part in it.
  form_->reconvFlag = false;
  form_->recorderIni.gReconAllMeasLast = true;
  // A silent open leaves the chart out even when the setting asks for it.
  if (form_->typeIni.gAfterSSView && !silent) ViewDataTrendCurrent(1);
  if (readExtraMeasurement) form_->ReadOpenedExtraMeasurement();
  if (session_.gProductionMode) WriteMissingMeasurementListings();
  return true;
}

}  // namespace velmora
