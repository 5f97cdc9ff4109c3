#include "calibration/pasteurisation_units.h"

#include <algorithm>
#include <cmath>

namespace velmora {

int CalculatePasteurisation(PuResult result, int minutes, int celsius, int units) {
  const long double t = minutes, T = celsius, P = units;
  long double value = 0;
  switch (result) {
    case PuResult::Time: value = P / std::pow(1.393L, T - 60); break;
    case PuResult::Temperature: value = (std::log10(P) - std::log10(t)) / std::log10(1.393L) + 60; break;
    case PuResult::Units: value = t * std::pow(1.393L, T - 60); break;
  }
  // Kept within the fields' range before truncation, so no result overflows an integer.
  value = std::clamp(std::trunc(value), 1.0L, 99999.0L);
  return int(value);
}

}  // namespace velmora
