/*
 * Turns the pairs of raw counts in a recorder's register images into calibrated channel ranges.
 * Each channel loader passes its register and bounds to LoadRangeBins, which tries the register
 * image, then the backup image, and reports the source in Status. The loader then puts the bins in
 * order where needed and applies the curve, or fixed values when Status is 0. Loaders ending in Ex
 * read 16-bit words, the others packed 12-bit pairs. Nothing is kept between calls; the limits go
 * into the caller's array.
 */
#include "core/range_loaders.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/calibration_constants.h"
#include "core/calibration_model_rows.h"
#include "core/logger_type.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {
namespace {

long double RoundEven(long double x) { return static_cast<long double>(std::llrint(x)); }

void Order(ChannelRange& r) {
  if (r.Bin2 < r.Bin1) std::swap(r.Bin1, r.Bin2);
}

const TRec& Row(const RangeImages& images) { return gTypeTable[static_cast<std::size_t>(images.typeNr)]; }

bool Decode(std::span<const uint8_t> image, int reg, bool wide, int type, ChannelRange& r) {
  return wide ? DecodeWordRangeBins(image, reg, type, r) : DecodePackedRangeBins(image, reg, r);
}

// A level the model knows from register `at` of `image`, else 0.
uint8_t LevelIn(std::span<const uint8_t> image, std::size_t at, int type) {
  // Registers count from 1, so address 0 has no byte and would index before the image.
  if (at < 1 || at > image.size()) return 0;
  const uint8_t n = image[at - 1];
  return n != 0 && n <= gTypeCalLevel[static_cast<std::size_t>(type)] ? n : 0;
}

// Whole-number ranges: High at the first bin, Low at the second.
ChannelRange Rounded(ChannelRange r, const RangeCurve& f, long double low, long double high) {
  // With Status 0 the bins are placeholders, so running them through the curve would give a
  // meaningless range.
  if (r.Status == 0) {
    r.Low = low;
    r.High = high;
  } else {
    // Taking High from the first bin suits ordered bins on a curve that falls as the count rises.
    r.High = RoundEven(f(r.Bin1));
    r.Low = RoundEven(f(r.Bin2));
  }
  return r;
}

ChannelRange Ti(ChannelRange r, const RangeCurve& f) {
  r = Rounded(r, f, -5, 100);
  // Only loaded ranges are clamped; the default low of -5 would otherwise become 0.
  if (r.Status != 0) {
    r.High = std::clamp(r.High, 0.0L, 1000.0L);
    r.Low = std::clamp(r.Low, 0.0L, 1000.0L);
  }
  return r;
}

// Real-valued ranges: Low at `lowBin`, High at the other bin.
ChannelRange Real(ChannelRange r, const RangeCurve& f, bool lowAtFirst, long double defaultHigh) {
  if (r.Status == 0) {
    r.Low = 0;
    r.High = defaultHigh;
    return r;
  }
  r.Low = f(lowAtFirst ? r.Bin1 : r.Bin2);
  r.High = f(lowAtFirst ? r.Bin2 : r.Bin1);
  return r;
}

long double TemperatureLow(bool edition3) { return edition3 ? 5 : -2; }

}  // namespace

// A converter takes precedence over the set, and with neither the result is 0. The polynomial has
// its constant first: coefficients 1, 2, 3 with degree 2 and count 10 give 1 + 20 + 300 = 321. The
// size check keeps a degree above 11 within the twelve coefficients.
long double RangeCurve::operator()(long double count) const {
  if (converter) return converter(count);
  if (set == nullptr) return 0;
  long double sum = (*set)[0], power = 1;
  for (int i = 1; i <= degree && i < static_cast<int>(set->size()); ++i) {
    power *= count;
    sum += (*set)[static_cast<std::size_t>(i)] * power;
  }
  return sum;
}

bool DecodePackedRangeBins(std::span<const uint8_t> image, int reg, ChannelRange& bins) {
  const std::size_t first = static_cast<std::size_t>(reg - 1);
  // For register 0 the unsigned index has wrapped round, so reg must be tested first. On failure
  // the bins stay untouched.
  if (reg < 1 || first + 3 > image.size()) return false;
  const CountPair p = UnpackCountPair(image[first], image[first + 1], image[first + 2]);
  bins.Bin1 = p.Bin1;
  bins.Bin2 = p.Bin2;
  return true;
}

bool DecodeWordRangeBins(std::span<const uint8_t> image, int reg, int model, ChannelRange& bins) {
  const std::size_t first = static_cast<std::size_t>(reg - 1);
  if (reg < 1 || first + 4 > image.size()) return false;
  // The low byte comes first: 0x34, 0x12 gives 0x1234.
  const uint16_t w0 = static_cast<uint16_t>(image[first] | image[first + 1] << 8);
  const uint16_t w1 = static_cast<uint16_t>(image[first + 2] | image[first + 3] << 8);
  const bool swapped = HasSwappedRangeWords(model);
  bins.Bin1 = swapped ? w1 : w0;
  bins.Bin2 = swapped ? w0 : w1;
  return true;
}

// Both bounds are excluded: 0 and 4096 admit counts 1 to 4095, so an empty count of 0 fails.
bool RangeBinsValid(const ChannelRange& b, int lower, int upper) {
  return lower < b.Bin1 && b.Bin1 < upper && lower < b.Bin2 && b.Bin2 < upper;
}

uint8_t PressureSensorLevel(const RangeImages& images) {
  const int t = images.typeNr;
  if (!IsUsbLineModel(t) || !gPressureTypes[static_cast<std::size_t>(t)]) return 1;
  const std::size_t at = Row(images).PSensAdr;
  // LevelIn returns 0 for an unusable level, which lets the search go on to the next image.
  if (const uint8_t n = LevelIn(images.rid, at, t)) return n;
  if (images.useRbd)
    if (const uint8_t n = LevelIn(images.rbd, at, t)) return n;
  return 1;
}

ChannelRange LoadRangeBins(const RangeImages& images, RangeLimits& limits, int reg, int lower, int upper, bool wide) {
  // An image shorter than 15 registers can't show its calibration number and isn't refused for it;
  // decoding still checks the length. A refused register image leaves the backup image open.
  const int t = images.typeNr;
  // Older firmware of an uncalibrated recorder (calibration number below 2) has no ranges.
  const bool trustRid =
      !(images.recVersion < gRangeMinVersion[static_cast<std::size_t>(t)] && images.rid.size() >= 15 &&
        images.rid[14] < 2);
  ChannelRange r;
  if (trustRid && Decode(images.rid, reg, wide, t, r) && RangeBinsValid(r, lower, upper)) {
    r.Status = 1;
    // A limit set's maximum lies four places after its minimum, so set 2 fills elements 2 and 6.
    limits[2] = r.Bin1;
    limits[6] = r.Bin2;
    return r;
  }
  if (images.useRbd && Decode(images.rbd, reg, wide, t, r) && RangeBinsValid(r, lower, upper)) {
    r.Status = 2;
    limits[1] = r.Bin1;
    limits[5] = r.Bin2;
    return r;
  }
  // Bounds 0 and 4096 give bins 1 and 4094. The limits are left as the caller had them.
  return {static_cast<uint16_t>(lower + 1), static_cast<uint16_t>(upper - 2), 0};
}

ChannelRange LoadTemperatureRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits,
                                  bool freezeVariant, bool edition3) {
  ChannelRange r = LoadRangeBins(images, limits, Row(images).TMMBVA, 1, 4095, false);
  // Bins are sorted only when they were really read, and not for the two exceptions, whose stored
  // order decides which end becomes High.
  if (r.Status != 0 && !freezeVariant && images.typeNr != QbxDremiNr) Order(r);
  return Rounded(r, f, TemperatureLow(edition3), 45);
}

ChannelRange LoadTemperatureRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits,
                                    bool freezeVariant, bool edition3) {
  const int reg = images.typeNr == TarvikZellNr ? 84 : Row(images).TMMBVA;
  ChannelRange r = LoadRangeBins(images, limits, reg, 0, 65536, true);
  // A converter gets the bins in the order read, since sorting could swap High and Low for it.
  if (r.Status != 0 && !f.converter && !freezeVariant) Order(r);
  return Rounded(r, f, TemperatureLow(edition3), 45);
}

ChannelRange LoadTiRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits) {
  return Ti(LoadRangeBins(images, limits, TiRangeRegister(images.typeNr), 0, 4096, false), f);
}

ChannelRange LoadTiRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits) {
  return Ti(LoadRangeBins(images, limits, 321, 0, 65536, true), f);
}

// Sorted bins with Low at the first suit a curve that rises with the count. Without valid bins the
// range is 0 to 900, against 100 in the word version.
ChannelRange LoadPressureRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits) {
  ChannelRange r = LoadRangeBins(images, limits, Row(images).PMMBVA, 0, 4096, false);
  if (r.Status != 0) Order(r);
  return Real(r, f, true, 900);
}

ChannelRange LoadPressureRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits) {
  ChannelRange r = LoadRangeBins(images, limits, Row(images).PMMBVA, 0, 65536, true);
  if (r.Status != 0 && !f.converter) Order(r);
  return Real(r, f, true, 100);
}

// The bins are not sorted here, so the stored order decides which end is Low; the word version
// takes Low from the second bin instead.
ChannelRange LoadLightRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits) {
  return Real(LoadRangeBins(images, limits, Row(images).PMMBVA, 0, 1024, false), f, true, 10000);
}

ChannelRange LoadLightRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits) {
  return Real(LoadRangeBins(images, limits, 533, 0, 65536, true), f, false, 10000);
}

ChannelRange LoadCondRange(const RangeImages& images, const RangeCurve& f, RangeLimits& limits) {
  return Rounded(LoadRangeBins(images, limits, 446, 0, 4096, false), f, 1, 100);
}

ChannelRange LoadCondRangeEx(const RangeImages& images, const RangeCurve& f, RangeLimits& limits) {
  return Rounded(LoadRangeBins(images, limits, 654, 0, 65536, true), f, 1, 100);
}

// A packed pair fills three registers, so the axes lie side by side at 324 to 326 and 327 to 329.
// Any axis other than 1 reads the second pair.
ChannelRange LoadAngleRange(const RangeImages& images, int axis, RangeLimits& limits) {
  return LoadRangeBins(images, limits, axis == 1 ? 324 : 327, 0, 4096, false);
}

}  // namespace velmora
