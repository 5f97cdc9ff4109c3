#include "conversion/activity_accumulator.h"

#include <cmath>
#include <utility>

#include "conversion/conversion_job.h"

namespace velmora {

namespace {

// Sum of squared deviations from the mean over n − 1, in extended precision.
double SampleVariance(std::span<const double> values) {
  long double sum = 0.0L;
  for (double v : values) sum += v;
  const long double mean = sum / static_cast<long double>(values.size());
  long double squares = 0.0L;
  for (double v : values) squares += (v - mean) * (v - mean);
  return static_cast<double>(squares / static_cast<long double>(values.size() - 1));
}

}  // namespace

int ActivityCategoryOf(std::span<const double> levels, double value) {
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (value > levels[i]) return static_cast<int>(levels.size() - i);
  return 0;
}

int ActivityMinuteOf(TDateTime when) { return static_cast<int>(std::trunc((when - 1.0 / 86400.0) * 1440.0 + 0.0001)); }

TActivityConvertion::TActivityConvertion(std::vector<double> levels, int convertFromNr)
    : levels_(std::move(levels)), convertFromNr_(convertFromNr) {
  values_.reserve(128);
}

void TActivityConvertion::Reset() {
  startIndexDAT_ = -1;
  startIndexACT_ = -1;
  values_.clear();
  minute_ = 0;
}

bool TActivityConvertion::Add(int indexDAT, int indexACT, TDateTime date, double value) {
  const int minute = ActivityMinuteOf(date);
  bool closed = false;
  if (minute != minute_) {
    // The indices of the value that opens the new minute decide whether the old one is written:
    // without a row before it there is nowhere to put the result.
    startIndexDAT_ = indexDAT;
    startIndexACT_ = indexACT;
    if (startIndexDAT_ >= 0 && startIndexACT_ >= 0 && values_.size() > 1) {
      result_.variance = SampleVariance(values_);
      result_.category = ActivityCategoryOf(levels_, result_.variance);
      result_.indexACT = startIndexACT_;
      closed = true;
    }
    result_.indexDAT = indexDAT - convertFromNr_;
    minute_ = minute;
    values_.clear();
  }
  values_.push_back(value);
  return closed;
}

TActivityConvertion ActivityAccumulatorFor(const ConversionJob& job) {
  const bool ranged = job.range.isReconversion && !job.range.gReconAllMeas;
  return TActivityConvertion(job.activityLevels, ranged ? job.range.gConvertFromNr : 1);
}

}  // namespace velmora
