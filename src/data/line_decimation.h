#pragma once
#include <vector>

#include "data/series_summary.h"
#include "data/series_view.h"

namespace velmora {

struct LinePoint {
  double x = 0, y = 0;
};

// The polyline that draws a series over the window xmin..xmax on `pixels` pixel columns: null
// points are left out so the line joins their neighbours; the nearest non-null point on either
// side of the window is included so the line runs on past its edges. When the window holds
// more points than a few per pixel column, each column gives only its first, lowest, highest
// and last point, in the order they occur, which draws the same picture.
void DecimateLine(const SeriesView& s, const SeriesSummary& summary, double xmin, double xmax, int pixels,
                  std::vector<LinePoint>& out);

}  // namespace velmora
