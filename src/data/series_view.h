#pragma once
#include <cstdint>
#include <span>

namespace velmora {

// One chart series as it reads a data set: the data set's own date-time and value arrays and
// null marks, never a copy. Only the first `count` entries are rows; the arrays may be longer.
struct SeriesView {
  std::span<const double> x;
  std::span<const double> y;
  std::span<const uint8_t> nulls;  // empty: no null marks
  int count = 0;

  bool IsNull(int i) const { return !nulls.empty() && nulls[static_cast<size_t>(i)] != 0; }
  double X(int i) const { return x[static_cast<size_t>(i)]; }
  double Y(int i) const { return y[static_cast<size_t>(i)]; }
};

// First index whose x is at or after `x` (count when none).
int FirstAtOrAfter(const SeriesView& s, double x);
// Last index whose x is at or before `x` (-1 when none).
int LastAtOrBefore(const SeriesView& s, double x);
// Index of the point whose x is nearest to `x` (the earlier of two as near); -1 when empty.
int NearestPoint(const SeriesView& s, double x);

}  // namespace velmora
