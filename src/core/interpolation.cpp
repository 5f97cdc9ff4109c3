/*
 * Interpolates or extrapolates along the line through two points, widening to long double first.
 */
#include "core/interpolation.h"

namespace velmora {

double LinearInterpolate(double x, double x1, double y1, double x2, double y2) {
  const long double rise = (long double)y2 - y1;
  return double(y1 + rise * ((long double)x - x1) / ((long double)x2 - x1));
}

}  // namespace velmora
