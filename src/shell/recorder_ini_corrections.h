#pragma once
// The corrections the recorder INI holds, as the conversion of a retrieval and a
// reconversion both take them.
#include "shell/recorder_ini.h"
#include "shell/retrieval_conversion_job.h"
#include "shell/type_ini.h"

namespace velmora {

// Offsets, linear estimation at retrieval, inner and pressure temperature
// corrections, unit-bar and atmospheric corrections and the freeze settings.
RetrievalCorrections CorrectionsOfRecorderIni(const RecorderIniSettings& ini);

// The recorder INI's corrections with the type INI's zeroing of negative values.
RetrievalCorrections CorrectionsOfSettings(const RecorderIniSettings& ini, const TypeIniSettings& typeIni);

}  // namespace velmora
