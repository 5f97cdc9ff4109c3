#pragma once
#include <vector>

#include "data/series_view.h"

namespace velmora {

// Extremes, sum and count of the non-null values of a range of points. Of equal extremes the
// earliest is kept.
struct RangeExtremes {
  int count = 0;
  double min = 0, max = 0, sum = 0;
  int minIndex = -1, maxIndex = -1;

  void Add(int index, double value);
  void Merge(const RangeExtremes& later);
};

// Per block of points the extremes of its non-null values, so that a window over millions of
// points is summarised in a few thousand steps. Blocks are built for complete blocks only and
// extended as rows arrive; rows already summarised must not change.
class SeriesSummary {
 public:
  static constexpr int kBlock = 256;

  // Summarises the view's complete blocks that are not summarised yet; starts anew when the
  // view's arrays or count went back.
  void Update(const SeriesView& s);
  // Extremes of the non-null points first..last (inclusive).
  RangeExtremes Extremes(const SeriesView& s, int first, int last) const;

 private:
  std::vector<RangeExtremes> blocks_;
  const double* y_ = nullptr;
  const uint8_t* nulls_ = nullptr;
  int count_ = 0;
};

// Scans the points first..last directly.
RangeExtremes ScanExtremes(const SeriesView& s, int first, int last);

}  // namespace velmora
