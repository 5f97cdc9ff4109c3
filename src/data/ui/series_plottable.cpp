/*
 * Draws a series as a polyline thinned to the plot's pixel width, and answers QCustomPlot's hit
 * tests and range queries from the same view. SetView must run again after a load, since it stores
 * the view and brings the summary up to date with it; draw and the value range rely on the two
 * matching.
 */
#include "data/ui/series_plottable.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Painters misbehave far outside the device; a line leaving the plot is cut long before.
constexpr double kPixelLimit = 1e6;

double ClampPixel(double p) { return std::clamp(p, -kPixelLimit, kPixelLimit); }

}  // namespace

SeriesPlottable::SeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPAbstractPlottable(keyAxis, valueAxis) {
  setAntialiased(false);
}

void SeriesPlottable::SetView(const SeriesView& view) {
  view_ = view;
  summary_.Update(view_);
}

// Measures to the point nearest in key, not to the line between points, so a click midway along a
// long segment can score far off. QCustomPlot takes -1 as no hit.
double SeriesPlottable::selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const {
  if ((onlySelectable && mSelectable == QCP::stNone) || !mKeyAxis || !mValueAxis || view_.count == 0) return -1;
  const double key = mKeyAxis->pixelToCoord(mKeyAxis->orientation() == Qt::Horizontal ? pos.x() : pos.y());
  const int i = NearestPoint(view_, key);
  if (i < 0 || view_.IsNull(i)) return -1;
  const QPointF p = coordsToPixels(view_.X(i), view_.Y(i));
  return std::hypot(p.x() - pos.x(), p.y() - pos.y());
}

QCPRange SeriesPlottable::getKeyRange(bool& foundRange, QCP::SignDomain) const {
  foundRange = view_.count > 0;
  if (!foundRange) return {};
  // Reads just the two ends, which relies on X ascending over the rows.
  return {view_.X(0), view_.X(view_.count - 1)};
}

QCPRange SeriesPlottable::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange& inKeyRange) const {
  int first = 0, last = view_.count - 1;
  // A default-constructed range means no key limit, so the whole view counts.
  if (inKeyRange != QCPRange()) {
    first = FirstAtOrAfter(view_, inKeyRange.lower);
    last = LastAtOrBefore(view_, inKeyRange.upper);
  }
  const RangeExtremes e = summary_.Extremes(view_, first, last);
  foundRange = e.count > 0;
  if (!foundRange) return {};
  return {e.min, e.max};
}

void SeriesPlottable::draw(QCPPainter* painter) {
  QCPAxis* key = mKeyAxis.data();
  QCPAxis* value = mValueAxis.data();
  if (!key || !value || view_.count == 0) return;
  const QCPRange range = key->range();
  // Pixels fall as keys rise on a vertical or reversed axis, hence the absolute value: 50 to 650
  // and 650 to 50 both give 600 columns.
  const int columns =
      std::max(1, static_cast<int>(std::abs(key->coordToPixel(range.upper) - key->coordToPixel(range.lower))));
  DecimateLine(view_, summary_, range.lower, range.upper, columns, line_);
  pixels_.resize(static_cast<qsizetype>(line_.size()));
  for (size_t i = 0; i < line_.size(); ++i)
    pixels_[static_cast<qsizetype>(i)] =
        QPointF(ClampPixel(key->coordToPixel(line_[i].x)), ClampPixel(value->coordToPixel(line_[i].y)));
  applyDefaultAntialiasingHint(painter);
  painter->setPen(mPen);
  painter->setBrush(Qt::NoBrush);
  if (pixels_.size() > 1) painter->drawPolyline(pixels_.constData(), static_cast<int>(pixels_.size()));
  // With 600 columns, 600 points still get circles and 601 get none.
  if (markers_ && line_.size() <= static_cast<size_t>(columns)) {
    painter->setBrush(mPen.color());
    for (const QPointF& p : pixels_) painter->drawEllipse(p, 2.5, 2.5);
  }
}

void SeriesPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->setPen(mPen);
  painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

}  // namespace velmora
