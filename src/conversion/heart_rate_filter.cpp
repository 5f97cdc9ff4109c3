/*
 * Passes each sample through Judge, which picks one of three ways: limits alone, removal by
 * quality index, or replacement by the last good rate. The last good rates live in the object, so
 * samples must come in order and a pass must begin with First. Replacement changes the heart rate
 * only and keeps the sample's own quality index, while removal empties both.
 */
#include "conversion/heart_rate_filter.h"

namespace velmora {

namespace {
constexpr uint16_t kLimitsOnly = 3;
constexpr uint16_t kRemove = 1;
constexpr uint16_t kAnd = 1, kOr = 2;
}  // namespace

FilteredHeartRate TQIFilter::First(bool doReconvert, uint16_t heartRate, uint16_t qualityIndex) {
  return Judge(true, doReconvert, heartRate, qualityIndex);
}

FilteredHeartRate TQIFilter::Other(bool doReconvert, uint16_t heartRate, uint16_t qualityIndex) {
  return Judge(false, doReconvert, heartRate, qualityIndex);
}

bool TQIFilter::InLimits(uint16_t heartRate) const {
  return settings_.gHRLowLim <= heartRate && heartRate <= settings_.gHRHighLim;
}

bool TQIFilter::BadQi(uint16_t qualityIndex, bool removeOutput) const {
  switch (settings_.gHRQIdef) {
    case 0: return qualityIndex >= 3;
    case 1: return qualityIndex >= 2;
    case 2: return qualityIndex >= 1;
    default:
      // A definition the dialog does not offer: nothing is removed, nothing counts as good.
      return !removeOutput;
  }
}

FilteredHeartRate TQIFilter::Judge(bool first, bool doReconvert, uint16_t heartRate, uint16_t qualityIndex) {
  FilteredHeartRate out{heartRate, qualityIndex};
  if (first) {
    // The first rate is stored at once but stays unusable until a good sample sets the valid flag,
    // so bad samples before that pass unchanged.
    limitValid_ = qiValid_ = false;
    limitLastHr_ = qiLastHr_ = heartRate;
  }
  if (!settings_.gHRQIon || !doReconvert) return out;
  if (settings_.gHRQIdef == kLimitsOnly) {
    LimitsOnly(first, heartRate, out);
  } else if (settings_.gHROutBox == kRemove) {
    const bool bad = BadQi(qualityIndex, true);
    const bool outside = !InLimits(heartRate);
    // An AND/OR choice other than 1 or 2 leaves the decision to the quality index alone.
    const bool remove = settings_.gHRAndOrLimits == kAnd  ? bad && outside
                        : settings_.gHRAndOrLimits == kOr ? bad || outside
                                                          : bad;
    if (remove) out = {};
  } else {
    LastGood(first, heartRate, qualityIndex, out);
  }
  return out;
}

void TQIFilter::LimitsOnly(bool first, uint16_t heartRate, FilteredHeartRate& out) {
  if (settings_.gHROutBox == kRemove) {
    if (!InLimits(heartRate)) out = {};
    return;
  }
  // Inside the limits a rate becomes the new model; outside it takes the last one, if there is
  // any.
  if (InLimits(heartRate)) {
    limitValid_ = true;
    if (!first) limitLastHr_ = heartRate;
  } else if (!first && limitValid_) {
    out.heartRate = limitLastHr_;
  }
}

void TQIFilter::LastGood(bool first, uint16_t heartRate, uint16_t qualityIndex, FilteredHeartRate& out) {
  const bool outside = !InLimits(heartRate);
  if (!BadQi(qualityIndex, false)) {
    // A good QI outside the limits is kept as it is but is no model for later samples.
    if (settings_.gHRAndOrLimits == 0 || !outside) {
      qiValid_ = true;
      if (!first) qiLastHr_ = heartRate;
    }
  } else if (!first && qiValid_ && (settings_.gHRAndOrLimits != kAnd || outside)) {
    out.heartRate = qiLastHr_;
  }
  // With OR, a good index does not save a rate outside the limits: with limits 40 to 180 and last
  // good 72, a 200 of index 0 becomes 72.
  if (!first && settings_.gHRAndOrLimits == kOr && qiValid_ && outside) out.heartRate = qiLastHr_;
}

}  // namespace velmora
