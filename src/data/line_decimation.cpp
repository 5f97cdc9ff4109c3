/*
 * Reduces a series to the points needed to draw it at a given pixel width. The window is turned
 * into an index range, whose points are copied or picked column by column, between one neighbour
 * on each side. The output stays in index order throughout.
 */
#include "data/line_decimation.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

constexpr int kPointsPerColumn = 4;

int PreviousNonNull(const SeriesView& s, int i) {
  for (--i; i >= 0; --i)
    if (!s.IsNull(i)) return i;
  return -1;
}

int NextNonNull(const SeriesView& s, int i) {
  for (++i; i < s.count; ++i)
    if (!s.IsNull(i)) return i;
  return -1;
}

void Emit(const SeriesView& s, int i, std::vector<LinePoint>& out) { out.push_back({s.X(i), s.Y(i)}); }

void EmitColumn(const SeriesView& s, const SeriesSummary& summary, int from, int to, std::vector<LinePoint>& out) {
  const RangeExtremes e = summary.Extremes(s, from, to);
  // Past this check the range holds a non-null point, so the two searches below stop inside it.
  if (e.count == 0) return;
  int firstValue = from;
  while (s.IsNull(firstValue)) ++firstValue;
  int lastValue = to;
  while (s.IsNull(lastValue)) --lastValue;
  std::array<int, 4> picks{firstValue, e.minIndex, e.maxIndex, lastValue};
  // Sorting restores drawing order and puts repeated indexes side by side: 5, 9, 5, 12 gives 5, 9,
  // 12.
  std::sort(picks.begin(), picks.end());
  int previous = -1;
  for (int i : picks) {
    if (i != previous) Emit(s, i, out);
    previous = i;
  }
}

}  // namespace

void DecimateLine(const SeriesView& s, const SeriesSummary& summary, double xmin, double xmax, int pixels,
                  std::vector<LinePoint>& out) {
  out.clear();
  // Written as a negation so that a NaN bound is rejected too.
  if (s.count <= 0 || !(xmax >= xmin)) return;
  const int first = FirstAtOrAfter(s, xmin);
  const int last = LastAtOrBefore(s, xmax);
  const int before = PreviousNonNull(s, first);
  if (before >= 0) Emit(s, before, out);
  if (first <= last) {
    pixels = std::max(pixels, 1);
    if (last - first + 1 <= kPointsPerColumn * pixels) {
      for (int i = first; i <= last; ++i)
        if (!s.IsNull(i)) Emit(s, i, out);
    } else {
      const double width = (xmax - xmin) / pixels;
      int from = first;
      for (int column = 0; column < pixels && from <= last; ++column) {
        // The last column runs to the end of the range, so rounding in width cannot lose points.
        const int to = column == pixels - 1 ? last : std::min(last, FirstAtOrAfter(s, xmin + (column + 1) * width) - 1);
        if (to >= from) EmitColumn(s, summary, from, to, out);
        from = std::max(from, to + 1);
      }
    }
  }
  const int after = NextNonNull(s, std::max(last, first - 1));
  if (after >= 0) Emit(s, after, out);
}

}  // namespace velmora
