/*
 * Condenses a series into extremes, sum and count per block of 256 points, so that a range query
 * merges stored blocks and scans only the points at its edges. Update appends blocks as rows
 * arrive and Extremes reads them. Points that no stored block covers are scanned directly, so a
 * query made before Update still works, only more slowly.
 */
#include "data/series_summary.h"

#include <algorithm>

namespace velmora {

void RangeExtremes::Add(int index, double value) {
  if (count == 0) {
    min = max = value;
    minIndex = maxIndex = index;
  } else if (value > max) {
    max = value;
    maxIndex = index;
  } else if (value < min) {
    min = value;
    minIndex = index;
  }
  sum += value;
  ++count;
}

// `later` must cover points after this range: the strict comparisons then keep the earlier index
// of equal extremes.
void RangeExtremes::Merge(const RangeExtremes& later) {
  if (later.count == 0) return;
  if (count == 0) {
    *this = later;
    return;
  }
  if (later.max > max) max = later.max, maxIndex = later.maxIndex;
  if (later.min < min) min = later.min, minIndex = later.minIndex;
  sum += later.sum;
  count += later.count;
}

RangeExtremes ScanExtremes(const SeriesView& s, int first, int last) {
  RangeExtremes r;
  first = std::max(first, 0);
  last = std::min(last, s.count - 1);
  if (s.nulls.empty()) {
    for (int i = first; i <= last; ++i) r.Add(i, s.Y(i));
  } else {
    for (int i = first; i <= last; ++i)
      if (!s.nulls[static_cast<size_t>(i)]) r.Add(i, s.Y(i));
  }
  return r;
}

void SeriesSummary::Update(const SeriesView& s) {
  const uint8_t* nulls = s.nulls.empty() ? nullptr : s.nulls.data();
  // Blocks are tied to the addresses of the arrays, so arrays that moved while growing cause a
  // full rebuild.
  if (s.y.data() != y_ || nulls != nulls_ || s.count < count_) {
    blocks_.clear();
    y_ = s.y.data();
    nulls_ = nulls;
  }
  count_ = s.count;
  const int complete = s.count / kBlock;
  for (int b = static_cast<int>(blocks_.size()); b < complete; ++b)
    blocks_.push_back(ScanExtremes(s, b * kBlock, b * kBlock + kBlock - 1));
}

RangeExtremes SeriesSummary::Extremes(const SeriesView& s, int first, int last) const {
  first = std::max(first, 0);
  last = std::min(last, s.count - 1);
  if (first > last) return {};
  // For 100..1000 with three blocks stored, firstBlock is 1 and endBlock 3: 100..255 is scanned,
  // blocks 1 and 2 give 256..767, and 768..1000 is scanned.
  const int firstBlock = (first + kBlock - 1) / kBlock;  // first block wholly inside
  const int endBlock = std::min((last + 1) / kBlock, static_cast<int>(blocks_.size()));
  if (firstBlock >= endBlock) return ScanExtremes(s, first, last);
  RangeExtremes r = ScanExtremes(s, first, firstBlock * kBlock - 1);
  for (int b = firstBlock; b < endBlock; ++b) r.Merge(blocks_[static_cast<size_t>(b)]);
  r.Merge(ScanExtremes(s, endBlock * kBlock, last));
  return r;
}

}  // namespace velmora
