#pragma once
// The units a data set's headings name, from the units a conversion converts to.
#include "conversion/conversion_settings.h"
#include "data/setup_recorder_data.h"

namespace velmora {

UnitSettings HeaderUnits(const ConversionSettings& s, const TUnitsLC& load, const TUnitsPR& compass);

}  // namespace velmora
