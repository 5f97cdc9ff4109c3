#pragma once
// Measurement-definition INI files: named templates and the fixed copies
// "MS-RID.INI", "MS-MID.INI" and "MS-ONL.INI" in the NMS folder, all in one
// format, read into and written from the template copy of the definition.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/date_time.h"

namespace velmora {

class TCurrentLogger;
struct RecorderSession;
struct TMeasurementDefinition;

enum TNmsIniKind : uint16_t { nmsTemplate = 0, nmsRid = 1, nmsMid = 2, nmsOnline = 3 };

// What the definition files need to know beyond the definition itself.
struct DefinitionFileContext {
  std::filesystem::path nmsFolder;   // the NMS folder
  bool continuousSupported = false;  // the recorder offers continuous measurement
};

// Where this program run keeps its definition files: the NMS folder and the
// template list. The main window sets them when it creates its folders.
struct ProgramDefinitionFiles {
  std::filesystem::path nmsFolder;
  std::filesystem::path templateListFile;
};
void SetProgramDefinitionFiles(ProgramDefinitionFiles files);
const ProgramDefinitionFiles& GetProgramDefinitionFiles();

// The context of the current recorder of `session`: the NMS folder set above
// and whether the recorder offers continuous measurement.
DefinitionFileContext ProgramDefinitionFileContext(const RecorderSession& session);

// The file of a kind; a template name that would leave the NMS folder is
// refused with std::invalid_argument.
std::filesystem::path DefinitionFileName(const TMeasurementDefinition& def, TNmsIniKind kind,
                                         const std::filesystem::path& nmsFolder);

// Reads the template named def.NmsTemplateName into the template copy and
// returns the definition's start. A missing file or key gives the defaults
// (today at 23:50); a missing file is not created. A value outside its
// variable raises IniRangeError and an hour or minute out of range
// std::invalid_argument; the keys read before keep their new values.
TDateTime ReadNmsIni(TMeasurementDefinition& def, const TCurrentLogger& logger, const DefinitionFileContext& ctx,
                     TDateTime today);

// Writes the template copy into the file of `kind`; keys of the file this
// writer does not write stay as they are.
void WriteNmsIni(TMeasurementDefinition& def, const TCurrentLogger& logger, TNmsIniKind kind, TDateTime start,
                 const DefinitionFileContext& ctx);

// Whether the interval-type section "MI" is kept for the recorder: models
// powered from the port, and models whose firmware has the newest layout.
bool DefinitionHasIntervalTypes(const TCurrentLogger& logger);

}  // namespace velmora
