/*
 * Chooses which PDF in the help folder belongs to a menu item. The edition decides first, then the
 * model and the state of the recorder. Specific files are looked for on disk before a more general
 * one is taken, so adding a file to the folder can change the choice. Nothing is opened here.
 */
#include "shell/help_manuals.h"

#include <algorithm>

#include "core/dialog_model_rows.h"
#include "core/logger_type.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "core/shell_model_rows.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

fs::path HelpFolder(const fs::path& dir) { return dir / kHelpFolderName; }

// The error code overload makes a path that cannot be examined count as absent instead of
// throwing. A folder with the manual's name does not count either.
bool Exists(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

// The manual file when it is there, else the manual named for display.
fs::path FileOrName(const fs::path& help, const ManualNames& names) {
  const fs::path file = help / (names.fileName + ".pdf");
  return Exists(file) ? file : help / (names.name + ".pdf");
}

// With a stem of "X" the file is "XT_PU.pdf" when the subtype is active and "XTD_PU.pdf"
// otherwise. A model without a stem ends before the edition fallback, so it gets no manual at all.
std::optional<fs::path> FennickManual(const ManualContext& c, const fs::path& help) {
  const std::string stem(FennickManualStem(c.model));
  if (stem.empty()) return std::nullopt;
  const fs::path file = help / (stem + (c.subTypeActive ? "T_PU.pdf" : "TD_PU.pdf"));
  if (Exists(file)) return file;
  if (FallsBackToEditionManual(c.model)) return help / (std::string(ApplicationName(atFennick)) + ".pdf");
  return std::nullopt;
}

}  // namespace

ManualNames ModelManualNames(int model) {
  // The check comes before the cast and table lookup; a number that is no model gives two empty
  // names.
  if (!IsLoggerTypeOrdinal(model)) return {};
  const std::string name(gTypeTable.at(TLoggerType(model)).Name);
  std::string file = name;
  std::replace(file.begin(), file.end(), ' ', '_');
  return {name, file};
}

ManualNames VariantManualNames(int model) {
  ManualNames names = ModelManualNames(model);
  // Without this test a number that is no model would come out as the name "-T".
  if (names.name.empty()) return names;
  return {names.name + "-T", names.fileName + "-T"};
}

std::optional<fs::path> UserManualFile(const ManualContext& c, const fs::path& dir) {
  const fs::path help = HelpFolder(dir);
  switch (c.edition) {
    case atVelmora: {
      if (c.subTypeActive && HasSubTypeManual(c.model)) {
        const fs::path special = help / SubTypeManualFile(c.model);
        // If the subtype's own manual is not installed, the choice goes on to the model's general
        // one.
        if (Exists(special)) return special;
      }
      return FileOrName(help, ModelManualNames(c.model));
    }
    case atFennick: return FennickManual(c, help);
    case atQuorra: return FileOrName(help, VariantManualNames(c.model));
    default: return std::nullopt;
  }
}

fs::path TroubleshootingFile(const ManualContext& c, const fs::path& dir) {
  std::string name;
  // The order matters: a conductivity model powered from the port gets the CTD file, not the Box
  // one, and the first two editions ignore the model altogether.
  if (c.edition == atFennick)
    name = "FN_Tsh.pdf";
  else if (c.edition == atQuorra)
    name = "Quorra_Tsh.pdf";
  else if (IsQbxConductivityModel(c.model))
    name = "CTD_Tsh.pdf";
  else if (c.portPowered)
    name = "Box_Tsh.pdf";
  else
    name = "Cab_Tsh.pdf";
  const fs::path help = HelpFolder(dir);
  // A file such as "New_Cab_Tsh.pdf" takes precedence over "Cab_Tsh.pdf" while it exists.
  const fs::path newer = help / ("New_" + name);
  return Exists(newer) ? newer : help / name;
}

std::optional<fs::path> ReleaseNotesFile(TApplicationType edition, const fs::path& dir) {
  const char* prefix = edition == atVelmora ? "VL" : edition == atFennick ? "FN" : edition == atQuorra ? "Qu" : nullptr;
  if (!prefix) return std::nullopt;
  return HelpFolder(dir) / (std::string(prefix) + "_Notes.pdf");
}

fs::path BmTelemetryManualFile(const fs::path& dir) { return HelpFolder(dir) / "BMTele.pdf"; }

}  // namespace velmora
