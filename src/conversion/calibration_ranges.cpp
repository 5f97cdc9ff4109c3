#include "conversion/calibration_ranges.h"

#include <algorithm>
#include <utility>

#include "core/model_set.h"
#include "core/calibration_constants.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/rounding.h"

namespace velmora {
namespace {

// Models that store the upper count word first.
bool UpperWordFirst(int type) { return HasSwappedRangeWords(type); }

bool Decode(std::span<const uint8_t> image, int reg, bool wide, int type, ChannelRange& r) {
  const size_t first = static_cast<size_t>(reg - 1);
  if (reg < 1 || first + (wide ? 4 : 3) > image.size()) return false;
  if (wide) {
    const uint16_t w0 = static_cast<uint16_t>(image[first] | image[first + 1] << 8);
    const uint16_t w1 = static_cast<uint16_t>(image[first + 2] | image[first + 3] << 8);
    r.Bin1 = UpperWordFirst(type) ? w1 : w0;
    r.Bin2 = UpperWordFirst(type) ? w0 : w1;
  } else {
    const CountPair p = UnpackCountPair(image[first], image[first + 1], image[first + 2]);
    r.Bin1 = p.Bin1;
    r.Bin2 = p.Bin2;
  }
  return true;
}

bool Valid(const ChannelRange& r, int lower, int upper) {
  return lower < r.Bin1 && r.Bin1 < upper && lower < r.Bin2 && r.Bin2 < upper;
}

void Order(ChannelRange& r) {
  if (r.Bin2 < r.Bin1) std::swap(r.Bin1, r.Bin2);
}

long double Value(const THC& c, const IConstants* converter, uint16_t count) {
  return converter ? converter->Convert(count) : CalibrationPolynomial(c, 5, count);
}

// Whole-number ranges: temperature and inner temperature.
ChannelRange Rounded(ChannelRange r, const THC& c, const IConstants* converter, long double low, long double high) {
  if (r.Status == 0) {
    r.Low = low;
    r.High = high;
    return r;
  }
  r.High = static_cast<long double>(Round(Value(c, converter, r.Bin1)));
  r.Low = static_cast<long double>(Round(Value(c, converter, r.Bin2)));
  return r;
}

ChannelRange Ti(ChannelRange r, const THC& c, const IConstants* converter) {
  r = Rounded(r, c, converter, -5, 100);
  if (r.Status != 0) {
    r.High = std::clamp(r.High, 0.0L, 1000.0L);
    r.Low = std::clamp(r.Low, 0.0L, 1000.0L);
  }
  return r;
}

}  // namespace

ChannelRange LoadRangeBins(const RangeImages& images, DvLimits& limits, int reg, int lower, int upper, bool wide) {
  const int t = images.typeNr;
  // Older firmware of an uncalibrated recorder (calibration number below 2) has no ranges.
  const bool trustRid =
      !(images.recVersion < gRangeMinVersion[static_cast<size_t>(t)] && images.rid.size() >= 15 && images.rid[14] < 2);
  ChannelRange r;
  if (trustRid && Decode(images.rid, reg, wide, t, r) && Valid(r, lower, upper)) {
    r.Status = 1;
    limits[2] = r.Bin1;
    limits[6] = r.Bin2;
    return r;
  }
  if (images.useRbd && Decode(images.rbd, reg, wide, t, r) && Valid(r, lower, upper)) {
    r.Status = 2;
    limits[1] = r.Bin1;
    limits[5] = r.Bin2;
    return r;
  }
  return {static_cast<uint16_t>(lower + 1), static_cast<uint16_t>(upper - 2), 0};
}

ChannelRange LoadTemperatureRange(const RangeImages& images, const THC& calTemp, DvLimits& limits, bool freezeVariant) {
  const int reg = gTypeTable[static_cast<size_t>(images.typeNr)].TMMBVA;
  ChannelRange r = LoadRangeBins(images, limits, reg, 1, 4095, false);
  if (r.Status != 0 && !freezeVariant && images.typeNr != 37) Order(r);
  return Rounded(r, calTemp, nullptr, -2, 45);
}

ChannelRange LoadTemperatureRangeEx(const RangeImages& images, const THC& calTemp, DvLimits& limits,
                                    const IConstants* converter, bool freezeVariant) {
  const int reg = images.typeNr == 0 ? 84 : gTypeTable[static_cast<size_t>(images.typeNr)].TMMBVA;
  ChannelRange r = LoadRangeBins(images, limits, reg, 0, 65536, true);
  if (r.Status != 0 && !converter && !freezeVariant) Order(r);
  return Rounded(r, calTemp, converter, -2, 45);
}

ChannelRange LoadTiRange(const RangeImages& images, const THC& calTi, DvLimits& limits) {
  const int t = images.typeNr;
  const int reg = t == 21 ? 770 : t == 26 ? 452 : t == 27 ? 830 : 38;
  return Ti(LoadRangeBins(images, limits, reg, 0, 4096, false), calTi, nullptr);
}

ChannelRange LoadTiRangeEx(const RangeImages& images, const THC& calTi, DvLimits& limits, const IConstants* converter) {
  return Ti(LoadRangeBins(images, limits, 321, 0, 65536, true), calTi, converter);
}

namespace {
ChannelRange Pressure(ChannelRange r, const THC& c, const IConstants* converter, long double defaultHigh) {
  if (r.Status == 0) {
    r.Low = 0;
    r.High = defaultHigh;
    return r;
  }
  r.High = Value(c, converter, r.Bin2);
  r.Low = Value(c, converter, r.Bin1);
  return r;
}
}  // namespace

ChannelRange LoadPressureRange(const RangeImages& images, const THC& calPres, DvLimits& limits) {
  ChannelRange r = LoadRangeBins(images, limits, gTypeTable[static_cast<size_t>(images.typeNr)].PMMBVA, 0, 4096, false);
  if (r.Status != 0) Order(r);
  return Pressure(r, calPres, nullptr, 900);
}

ChannelRange LoadPressureRangeEx(const RangeImages& images, const THC& calPres, DvLimits& limits,
                                 const IConstants* converter) {
  ChannelRange r = LoadRangeBins(images, limits, gTypeTable[static_cast<size_t>(images.typeNr)].PMMBVA, 0, 65536, true);
  if (r.Status != 0 && !converter) Order(r);
  return Pressure(r, calPres, converter, 100);
}

ChannelRange LoadLightRange(const RangeImages& images, const THC& calLight, DvLimits& limits) {
  const int reg = gTypeTable[static_cast<size_t>(images.typeNr)].PMMBVA;
  ChannelRange r = LoadRangeBins(images, limits, reg, 0, 1024, false);
  if (r.Status == 0) {
    r.Low = 0;
    r.High = 10000;
    return r;
  }
  r.High = Value(calLight, nullptr, r.Bin2);
  r.Low = Value(calLight, nullptr, r.Bin1);
  return r;
}

ChannelRange LoadLightRangeEx(const RangeImages& images, const THC& calLight, DvLimits& limits,
                              const IConstants* converter) {
  ChannelRange r = LoadRangeBins(images, limits, 533, 0, 65536, true);
  if (r.Status == 0) {
    r.Low = 0;
    r.High = 10000;
    return r;
  }
  r.High = Value(calLight, converter, r.Bin1);
  r.Low = Value(calLight, converter, r.Bin2);
  return r;
}

LineFit LinearEstimationLine(const THC& constants, FitPoint first, FitPoint third, uint16_t lowBin, uint16_t highBin) {
  const uint16_t mid = RangeMidpoint({lowBin, highBin});
  const float atMid = static_cast<float>(CalibrationPolynomial(constants, 5, mid));
  return FitLineThroughThreePoints({first, FitPoint{static_cast<long double>(mid), atMid}, third});
}

}  // namespace velmora
