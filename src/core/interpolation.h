#pragma once

namespace velmora {

// The value at x of the straight line through (x1, y1) and (x2, y2);
// callers guarantee x1 != x2.
double LinearInterpolate(double x, double x1, double y1, double x2, double y2);

}  // namespace velmora
