#pragma once
// The Help menu's manuals: the PDF files in the Hlp folder of the program folder
// that the user manual, troubleshooting and release-notes items open.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/application_type.h"

namespace velmora {

// The folder of the program folder that holds the manuals; the manuals downloaded from the
// update server go there too (the file system tells "Hlp" from "hlp").
inline constexpr std::string_view kHelpFolderName = "Hlp";

// What the choice of manual depends on.
struct ManualContext {
  TApplicationType edition = atVelmora;
  int model = 0;
  bool subTypeActive = false;
  bool portPowered = false;  // powered from the port lines
};

// The manual names of a model, and of its temperature-only variant.
struct ManualNames {
  std::string name, fileName;
};
ManualNames ModelManualNames(int model);
ManualNames VariantManualNames(int model);

// The file each item opens, or none where the edition has no such manual. A
// missing file is still named where a fallback ends: the opener reports it.
std::optional<std::filesystem::path> UserManualFile(const ManualContext& context, const std::filesystem::path& dir);
std::filesystem::path TroubleshootingFile(const ManualContext& context, const std::filesystem::path& dir);
std::optional<std::filesystem::path> ReleaseNotesFile(TApplicationType edition, const std::filesystem::path& dir);
// The telemetry units' manual of the edition that shows the BM-telemetry item.
std::filesystem::path BmTelemetryManualFile(const std::filesystem::path& dir);

}  // namespace velmora
