#pragma once
// The units and decimals the user chose for the values the program shows and writes, and the
// pasteurisation edition's start limit, kept in the model's type INI.
#include <cstdint>
#include <string>

#include "core/units.h"

namespace velmora {

struct UserUnits {
  TUnitsT gUnitsT{eCelsius, 3};
  TUnitsTi gUnitsTi;
  TUnitsP gUnitsP{eBar, 2};
  TUnitsL gUnitsL;
  TUnitsLC gUnitsLC{eKilogram, 2};
  TUnitsPR gUnitsPR;
  TUnitsS gUnitsS{0, 0};
  TUnitsPu gUnitsPu;
  int32_t gUnitsV = 0;  // sound velocity decimals
  int32_t gUnitsA = 0;  // activity decimals
  // Pasteurisation edition: the temperature (°C) at which pasteurisation starts, set in the
  // measurement setup dialogs; the text form goes into the data files' meta lines.
  uint16_t gPuLimit = 60;
  std::string gPuTempRefText = "60";
};

}  // namespace velmora
