#pragma once
// The identification texts of the calibration reports, as the identified
// recorder's register image gives them.
#include <string>

namespace velmora {

struct TUOIData {
  std::string USER, ORDER, ITEM, SW_Ver;
  std::string DateY, DateM, DateD;
  std::string TType, EType;
  std::string CDateY, CDateM, CDateD;
  std::string Cnum;
};

}  // namespace velmora
