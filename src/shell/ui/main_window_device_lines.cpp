// The satellite-tag and telemetry lines' items of the main window: File > Import Argos data.
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "data/data_set_chart.h"
#include "data/ui/tabular_forms.h"
#include "devices/argos_import.h"
#include "devices/sat_tag_basic.h"
#include "devices/sat_tag_buffer_reader.h"
#include "link/link_session.h"
#include "link/retrieval_inputs.h"
#include "platform/settings_store.h"
#include "shell/close_question.h"
#include "shell/main_form.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// The Argos program number and the tag's platform ID the messages are checked against;
// settings, so a user with another programme or tag can set theirs.
constexpr std::string_view kArgosSection = "Argos";
constexpr std::string_view kDefaultProgramNumber = "123456";
constexpr std::string_view kDefaultPlatformId = "01234567";

}  // namespace

void MainWindow::RegisterDeviceLineItems(MenuCommands& commands) {
  // An exception from the import, or from decoding its results, ends here as a message and does
  // not travel into Qt's event handling.
  commands.Bind(MenuId::FileImportArgos, [this] {
    try {
      ImportArgosData();
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
}

void MainWindow::ImportArgosData() {
  if (!form_) return;
  // Stays unset when the user cancels, which ends the import quietly. An empty text confirmed with
  // OK is a value and goes on.
  std::optional<std::string> tagId;
  // When the askText hook is set it replaces the input dialog; chooseOpenFile does the same for
  // the file dialog below.
  if (askText) {
    tagId = askText("Argos data", "Please type in tag ID");
  } else {
    bool ok = false;
    const QString text = QInputDialog::getText(this, "Argos data", "Please type in tag ID", QLineEdit::Normal, {}, &ok);
    if (ok) tagId = text.toStdString();
  }
  if (!tagId) return;
  const QString title = QStringLiteral("Import Argos data");
  const QString filter = QStringLiteral("Argos data (ArgosData*.csv)");
  std::string file;
  if (chooseOpenFile) {
    file = chooseOpenFile(title, QDir::currentPath(), filter, QString());
  } else {
    QFileDialog dialog(this, title, QDir::currentPath(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      file = dialog.selectedFiles().front().toStdString();
  }
  // A cancelled dialog and an empty answer from the hook both arrive here as an empty name.
  if (file.empty()) {
    ask_("Argos data", "No file was selected.", kMbOk | kMbIconInformation | kMbSetForeground);
    return;
  }
  // The stored setting wins; the built-in number serves when there is no settings store or the
  // store has no entry.
  const std::string programNumber = registry_
                                        ? registry_->ReadString(kArgosSection, "ProgramNumber", kDefaultProgramNumber)
                                        : std::string(kDefaultProgramNumber);
  const std::string platformId = registry_ ? registry_->ReadString(kArgosSection, "PlatformId", kDefaultPlatformId)
                                           : std::string(kDefaultPlatformId);
  const std::vector<std::string> satellites{"MA", "SR"};
  TSplitString splitter;
  TParseArgosData importer(splitter);
  // The typed tag ID goes in beside the platform ID as a separate value. The result tells whether
  // the import accepted a message.
  const bool accepted = importer.ProcessArgosFile(file, programNumber, platformId, *tagId, satellites, form_->Dir);
  // The folder's own name is repeated in the file name: folder /data/T7 with program 123456 gives
  // /data/T7/T7_123456.LOG. It is built before the result is tested because both closing messages
  // point to it. The importer's folder is read after ProcessArgosFile has run.
  const std::string log = importer.fPtHessalDir.string() + "/" +
                          std::filesystem::path(importer.fPtHessalDir).filename().string() + "_" + programNumber +
                          ".LOG";
  // Nothing is decoded or shown after a refused file; the user gets only the warning with the
  // log's place.
  if (!accepted) {
    ask_("Argos data", "No message of " + file + " was accepted.\rSee " + log,
         kMbOk | kMbIconWarning | kMbSetForeground);
    return;
  }
  // Comes before the success message, so if decoding throws, the user sees the error and not the
  // report of a finished import.
  ShowArgosSections(importer.fLightFileName, importer.fStatisticFileName);
  ask_("Argos data", "The Argos data were imported into " + importer.fPtHessalDir.string() + "\rSee " + log,
       kMbOk | kMbIconInformation | kMbSetForeground);
}

// The light and statistics messages the import rebuilt decoded by the tag's own buffer
// readers, with the read flag set: they decode the files instead of reading the tag.
void MainWindow::ShowArgosSections(const std::filesystem::path& lightFile, const std::filesystem::path& statisticFile) {
  TagDataSets sets = CurrentTagDataSets();
  sets.readFlag = true;
  // Filled only when the window has no link session. It is declared before the driver and the
  // reader because they are destroyed in reverse order, and the session the driver refers to must
  // still exist until both are gone.
  std::optional<LinkSession> own;
  LinkSession& link = linkSession_ ? *linkSession_ : own.emplace();
  TPtHessalBasic driver(link, CurrentLayoutRecorder(false));
  // The data sets are moved into the reader, so sets must not be used after this line.
  TPtHessalBufferReader reader(driver, TagRamHeader{}, std::move(sets));
  reader.ReadBufferCalcLight(lightFile);
  reader.ReadBufferCalcStat(statisticFile);
}

}  // namespace velmora
