#pragma once
// The raw-count maxima of the out-of-range tests follow the model's converter:
// 12-bit counts for most, wider ones for the models that measure with more bits.
#include "conversion/out_of_range.h"
#include "core/logger_type.h"

namespace velmora {

struct RawCountVariant {
  bool type0Fw22 = false;       // type 0 with 16-bit temperature counts
  bool type3Fw30Mode1 = false;  // type 3 firmware 30 in mode 1
};

// Sets the maxima of limit sets 0, 2 and 3 for temperature, pressure and the three
// tilt or compass axes; the minima and limit set 1 are left as they are.
void SetRawCountLimits(OorSettings& limits, TLoggerType type, const RawCountVariant& variant);

}  // namespace velmora
