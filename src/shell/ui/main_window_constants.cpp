// File > Reconvert Data and the calibration-constant step of Wizards > Insert New
// Calibration Constants: the recorder's identity image with the constants of the
// backup folder's .NCT file, written as a backup file (.RBN) for the restore step.
#include <QAction>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/current_logger.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/global_variables.h"
#include "core/logger_type.h"
#include "core/utc.h"
#include "setup/settings_dump.h"
#include "shell/close_question.h"
#include "shell/new_constants.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace fs = std::filesystem;

void MainWindow::RegisterToolItems(MenuCommands& commands) {
  const auto wizardsBuilt = [this] { return form_ && StepWizardsBuilt(); };
  // A failing tool tells why and leaves the window as it was.
  const auto guarded = [this](std::function<void()> work) {
    return [this, work = std::move(work)] {
      try {
        work();
      } catch (const std::exception& e) {
        ShowError(e.what());
      }
    };
  };
  const auto created = [this] { return form_ != nullptr; };
  commands.BindWhen(MenuId::FileReconvertCurrent, created, guarded([this] { ReconvertData({}, false); }));
  commands.BindWhen(MenuId::FileImport, created, guarded([this] { ImportDataFiles(); }));
  for (MenuId id : {MenuId::WizardStartRecorder, MenuId::WizardRetrieveAndView, MenuId::WizardQuickRetrieve,
                    MenuId::WizardConvertAll, MenuId::WizardInsertConstants})
    commands.BindWhen(id, wizardsBuilt, guarded([this, id] { RunShellWizard(id); }));
}

bool MainWindow::InsertNewConstantsStep(fs::path& rbn) {
  const std::size_t count = CurrentLogger().GetMaxIndSize();
  RegisterImage image = session_.gSettingsImage;
  for (std::size_t reg = 1; reg <= count; ++reg) image.at(reg) = session_.gRidImage.at(reg);
  const fs::path nct = form_->RBDPath / (CurrentLogger().RecorderName + ".NCT");
  if (!fs::exists(nct)) {
    ask_("NCT File Error", "The NCT file is not found\rPlease put the NCT file in the RBD directory",
         kMbOk | kMbIconWarning | kMbSetForeground);
    return false;
  }
  std::ifstream in(nct, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A malformed value, an A or C beyond twelve bits or a full calibration count throws
  // before anything is written.
  const NewConstants values = ParseNewConstants(text, FormatSettings::FromUserLocale().decimalSeparator);
  const DateParts today = DecodeDate(Now());
  InsertNewConstants(image, values, today.year, today.month, today.day);
  session_.gSettingsImage = image;
  rbn = fs::path(nct).replace_extension(".RBN");
  if (!WriteSettingsDump(rbn, session_.gSettingsImage, count)) {
    ShowError("Cannot write " + rbn.string());
    return false;
  }
  ask_("RID + NCT -> RBN",
       "New Constants where inserted into " + rbn.string() + "\rNote the Backup file(RBN) can be use at a later time",
       kMbOk | kMbIconInformation | kMbSetForeground);
  return true;
}

}  // namespace velmora
