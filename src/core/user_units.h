#pragma once
// The units and decimals the user chose for the values the program shows and writes, kept in
// the model's type INI.
#include <cstdint>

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
};

}  // namespace velmora
