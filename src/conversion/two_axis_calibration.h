#pragma once
// The calibration of the two-axis recorders (pitch and roll, compass): the count ranges of both
// axes from the register image, which bound the axes' raw limits and give their midpoints and
// spans.
#include <cstdint>

#include "conversion/calibration_ranges.h"
#include "conversion/out_of_range.h"

namespace velmora {

struct TiltConversionSettings;
struct CompassConversionSettings;

struct TwoAxisCalibration {
  // Until a recorder's image gives better, the factory's usual ranges.
  uint16_t xMin = 1263, xMax = 2738, yMin = 1260, yMax = 2721;
  ChannelRange range1, range2;  // the bins of axes 1 and 2 as loaded

  long double XMid() const;  // minimum plus half the range, truncated
  long double YMid() const;
  uint16_t XSpan() const;  // the absolute range
  uint16_t YSpan() const;
};

// Angle ranges 1 and 2 (registers 324 and 327): limit sets 1 and 2 of the two angle axes, and
// the axes' range when the bins are in order.
TwoAxisCalibration LoadTwoAxisCalibration(const RangeImages& images, OorSettings& oor);

// The calibration midpoints and spans into the conversion's settings. The tilt spans are the
// user's when the user's range is on; a span of 0 becomes 1.
void ApplyTwoAxisCalibration(const TwoAxisCalibration& cal, TiltConversionSettings& tilt,
                             CompassConversionSettings& compass);

}  // namespace velmora
