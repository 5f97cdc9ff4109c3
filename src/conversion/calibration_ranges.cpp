/*
 * Fits the estimation line to the caller's two points and a middle one computed here; only
 * coefficients c[0] to c[5] count.
 */
#include "conversion/calibration_ranges.h"

#include "core/calibration_constants.h"

namespace velmora {

LineFit LinearEstimationLine(const THC& constants, FitPoint first, FitPoint third, uint16_t lowBin, uint16_t highBin) {
  const uint16_t mid = RangeMidpoint({lowBin, highBin});
  const float atMid = static_cast<float>(CalibrationPolynomial(constants, 5, mid));
  return FitLineThroughThreePoints({first, FitPoint{static_cast<long double>(mid), atMid}, third});
}

}  // namespace velmora
