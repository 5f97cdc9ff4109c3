#pragma once
// The units and decimals of the type INI's [Formats] section and the program's
// unit settings they stand for.
#include "shell/type_ini.h"

namespace velmora {

// Sets the program's units and decimals from the stored choices.
void ApplyFormatChoices(const FormatChoices& choices);
// The choices as the program's units and decimals stand; the data-file format
// choices are kept from `current`.
FormatChoices CollectFormatChoices(const FormatChoices& current);

}  // namespace velmora
