/*
 * Finds rows by x with binary searches over the first `count` entries, which must be in ascending
 * order of x. NearestPoint compares the row from FirstAtOrAfter with the one before it, once both
 * ends are ruled out.
 */
#include "data/series_view.h"

#include <algorithm>

namespace velmora {

int FirstAtOrAfter(const SeriesView& s, double x) {
  const auto rows = s.x.first(static_cast<size_t>(s.count));
  return static_cast<int>(std::lower_bound(rows.begin(), rows.end(), x) - rows.begin());
}

int LastAtOrBefore(const SeriesView& s, double x) {
  const auto rows = s.x.first(static_cast<size_t>(s.count));
  return static_cast<int>(std::upper_bound(rows.begin(), rows.end(), x) - rows.begin()) - 1;
}

int NearestPoint(const SeriesView& s, double x) {
  if (s.count <= 0) return -1;
  const int after = FirstAtOrAfter(s, x);
  if (after == 0) return 0;
  if (after == s.count) return s.count - 1;
  return x - s.X(after - 1) <= s.X(after) - x ? after - 1 : after;
}

}  // namespace velmora
