#pragma once
// The calibration ranges a recorder keeps in its register image: per sensor the pair of raw
// counts (bins) that bound the calibrated range, turned into engineering ranges and raw
// out-of-range limits. One set of loaders serves the connect, an opened register file and the
// conversion, so the three always agree.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "core/channel_range.h"

namespace velmora {

// The images a range is read from (element 0 is register 1) and the recorder they belong to.
struct RangeImages {
  std::span<const uint8_t> rid, rbd;
  bool useRbd = false;  // gUseRbd: the backup image may serve
  int typeNr = 0;
  int recVersion = 0;
};

// Four minima (limit sets 0..3), then four maxima.
using RangeLimits = std::array<uint16_t, 8>;
using RangeSet = std::array<long double, 12>;
using RangeConverter = std::function<long double(long double)>;

// How a count becomes an engineering value: the channel's set as a polynomial of `degree`,
// or, when given, a converter of its own.
struct RangeCurve {
  const RangeSet* set = nullptr;
  int degree = 5;
  RangeConverter converter;
  long double operator()(long double count) const;
};

// Two 12-bit counts in three registers from `reg`; false when they lie past the image's end.
bool DecodePackedRangeBins(std::span<const uint8_t> image, int reg, ChannelRange& bins);
// Two words from `reg`, their order by model; false when they lie past the image's end.
bool DecodeWordRangeBins(std::span<const uint8_t> image, int reg, int model, ChannelRange& bins);
bool RangeBinsValid(const ChannelRange& b, int lower, int upper);

// The pressure sensor's level (gCalMinVersion) of the USB line's pressure models: the register
// image's when it names a level the model knows, else the backup image's when that may serve,
// else 1. Other models: 1.
uint8_t PressureSensorLevel(const RangeImages& images);

// The bins at `reg` from the register image, else the backup image, each taken only when both
// lie strictly between `lower` and `upper`; the pair goes into limit set 2 (register image) or
// 1 (backup image). Without valid bins: Status 0, bins lower + 1 and upper - 2.
ChannelRange LoadRangeBins(const RangeImages& images, RangeLimits& limits, int reg, int lower, int upper, bool wide);

// The channel loaders. `freezeVariant`: model 0's freeze variant keeps its bins' order.
ChannelRange LoadTemperatureRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits,
                                  bool freezeVariant, bool edition3);
ChannelRange LoadTemperatureRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits,
                                    bool freezeVariant, bool edition3);
ChannelRange LoadTiRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits);
ChannelRange LoadTiRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits);
ChannelRange LoadPressureRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits);
ChannelRange LoadPressureRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits);
ChannelRange LoadLightRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits);
ChannelRange LoadLightRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits);
// The conductivity: packed at 446 (the QBX CTDs), words at 654 (the Tarvik CTD).
ChannelRange LoadCondRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits);
ChannelRange LoadCondRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits);
// The two angle axes (1 or 2) of the pitch-and-roll and compass recorders: bins and limits only.
ChannelRange LoadAngleRange(const RangeImages& images, int axis, RangeLimits& limits);

}  // namespace velmora
