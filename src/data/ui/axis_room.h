#pragma once

class QCPAxis;

namespace velmora {

// The length in pixels a horizontal axis will have once the plot is laid out at its current
// viewport: the tick labels are made before the layout, so a plot just resized (or drawn onto
// a page of another size) still holds the previous length.
double ComingAxisLength(const QCPAxis& axis);

}  // namespace velmora
