#pragma once
// A channel's calibrated count range as the register images store it. The loaders are the
// recorder's shared ones (core/range_loaders.h), the same the connect uses; the conversion
// adds the straight line it estimates with outside the range.
#include <cstdint>

#include "conversion/calibration_polynomial.h"
#include "conversion/channel_range.h"
#include "core/channel_statistics.h"
#include "core/range_loaders.h"

namespace velmora {

// The straight line through (first point), (mid-range bin, polynomial there in single
// precision) and (third point), least squares: the linear estimation outside the range.
LineFit LinearEstimationLine(const THC& constants, FitPoint first, FitPoint third, uint16_t lowBin, uint16_t highBin);

}  // namespace velmora
