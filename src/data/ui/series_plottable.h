#pragma once
#include <qcustomplot.h>

#include <vector>

#include "data/line_decimation.h"
#include "data/series_summary.h"
#include "data/series_view.h"

namespace velmora {

// A fast line over a data set's own arrays: draws only the visible window, at most a few
// points per pixel column, and joins the neighbours of null points.
class SeriesPlottable : public QCPAbstractPlottable {
  Q_OBJECT
 public:
  SeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // Takes the arrays again after a load; summarises only rows not summarised before.
  void SetView(const SeriesView& view);
  const SeriesView& View() const { return view_; }
  const SeriesSummary& Summary() const { return summary_; }
  void SetPointMarkers(bool on) { markers_ = on; }

  double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  SeriesView view_;
  SeriesSummary summary_;
  bool markers_ = false;
  mutable std::vector<LinePoint> line_;
  mutable QVector<QPointF> pixels_;
};

}  // namespace velmora
