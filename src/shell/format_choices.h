#pragma once
// The units and decimals of the type INI's [Formats] section and the program's
// unit settings they stand for.
#include "core/user_settings.h"
#include "shell/type_ini.h"

namespace velmora {

struct DataEnvironment;

// Sets the user's units and decimals from the stored choices.
void ApplyFormatChoices(const FormatChoices& choices, UserSettings& settings);
// The choices as the user's units, decimals and the program's data-file format stand.
FormatChoices CollectFormatChoices(const FormatChoices& current, const UserSettings& settings);
// Makes the stored data-file format choices the user's and rebuilds the
// data-file format over the user's regional settings, for the file writers and
// for the data sets.
void ApplyDatFormatChoices(const FormatChoices& choices, const FormatSettings& regional, DataEnvironment& data,
                           DatFileFormat& settings);

}  // namespace velmora
