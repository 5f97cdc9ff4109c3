#pragma once
// A channel's calibrated count range as the register images store it: the bins that bound
// it, the engineering values at the bins and the raw out-of-range limits they give.
#include <cstdint>
#include <span>

#include "conversion/calibration_polynomial.h"
#include "conversion/channel_range.h"
#include "conversion/constant_set.h"
#include "conversion/out_of_range.h"
#include "core/channel_statistics.h"

namespace velmora {

// The images a range is read from (registers from 1) and the recorder they belong to.
struct RangeImages {
  std::span<const uint8_t> rid, rbd;
  bool useRbd = false;  // gUseRbd: the backup image may serve
  int typeNr = 0;
  int recVersion = 0;
};

// The bins at `reg` (two 12-bit counts in three registers, or two words when `wide`) from
// the register image, else the backup image, each taken only when both lie strictly between
// `lower` and `upper`; the image's pair goes into limit set 2 (register image) or 1 (backup).
// Without valid bins: Status 0, bins lower + 1 and upper - 2. A range that lies past the end
// of an image counts as not valid.
ChannelRange LoadRangeBins(const RangeImages& images, DvLimits& limits, int reg, int lower, int upper, bool wide);

// The loaders of the channels. A converter replaces the channel's polynomial (degree 5).
ChannelRange LoadTemperatureRange(const RangeImages& images, const THC& calTemp, DvLimits& limits, bool freezeVariant);
ChannelRange LoadTemperatureRangeEx(const RangeImages& images, const THC& calTemp, DvLimits& limits,
                                    const IConstants* converter, bool freezeVariant);
ChannelRange LoadTiRange(const RangeImages& images, const THC& calTi, DvLimits& limits);
ChannelRange LoadTiRangeEx(const RangeImages& images, const THC& calTi, DvLimits& limits, const IConstants* converter);
ChannelRange LoadPressureRange(const RangeImages& images, const THC& calPres, DvLimits& limits);
ChannelRange LoadPressureRangeEx(const RangeImages& images, const THC& calPres, DvLimits& limits,
                                 const IConstants* converter);
// The bird recorder's packed light range at the pressure (light) range register.
ChannelRange LoadLightRange(const RangeImages& images, const THC& calLight, DvLimits& limits);
ChannelRange LoadLightRangeEx(const RangeImages& images, const THC& calLight, DvLimits& limits,
                              const IConstants* converter);

// The straight line through (first point), (mid-range bin, polynomial there in single
// precision) and (third point), least squares: the linear estimation outside the range.
LineFit LinearEstimationLine(const THC& constants, FitPoint first, FitPoint third, uint16_t lowBin, uint16_t highBin);

}  // namespace velmora
