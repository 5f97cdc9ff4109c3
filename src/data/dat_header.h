#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/format_settings.h"
#include "core/shared_records.h"
#include "data/data_environment.h"

namespace velmora {

// The header from the user's data-file choices and the current recorder's channel count.
TDatHeader InitDatHeader(DataEnvironment& environment);
FormatSettings DatHeaderToFormatSettings(const TDatHeader& header);

}  // namespace velmora
