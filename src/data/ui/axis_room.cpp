#include "data/ui/axis_room.h"

#include <qcustomplot.h>

#include <algorithm>

namespace velmora {

double ComingAxisLength(const QCPAxis& axis) {
  const QCPAxisRect* rect = axis.axisRect();
  const QCustomPlot* plot = axis.parentPlot();
  // The axis rect fills its column of the plot's layout: its margins stay while the column
  // takes the new width.
  const int margins = rect->outerRect().width() - rect->width();
  const int column = plot->plotLayout()->rect().width();
  return std::max(1, column - std::max(0, margins));
}

}  // namespace velmora
