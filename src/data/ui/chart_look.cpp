// The chart's appearance as a template keeps it, axis scales, the chart title and paging.
#include <qcustomplot.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "data/ui/data_chart_frame.h"
#include "data/ui/data_table_model.h"
#include "data/ui/series_plottable.h"

namespace velmora {
namespace {

// Drops the alpha byte, so colours are kept as 0xRRGGBB and FromRgb gives them back opaque.
uint32_t ToRgb(const QColor& c) { return static_cast<uint32_t>(c.rgb() & 0xFFFFFF); }

QColor FromRgb(uint32_t rgb) { return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void Recolour(QCPAxis* axis, const QColor& color) {
  QPen pen(color);
  axis->setBasePen(pen);
  axis->setTickPen(pen);
  axis->setSubTickPen(pen);
  axis->setLabelColor(color);
  axis->setTickLabelColor(color);
  // Changes a copy of the present grid pen, so the grid lines keep their width and dash style.
  QPen grid = axis->grid()->pen();
  grid.setColor(color);
  axis->grid()->setPen(grid);
}

}  // namespace

// An axis with no stored scale gets a default AxisScale. Looking it up with find keeps the method
// const and adds no entry.
TDataChartFrame::AxisScale TDataChartFrame::ScaleOf(const QCPAxis* axis) const {
  const auto it = scales_.find(axis);
  return it == scales_.end() ? AxisScale{} : it->second;
}

// Stores the scale and moves the fixed ends at once. An automatic scale leaves the range as it is,
// so the caller has to refit the axis. For the time axis bottomAuto_ must follow the stored flag.
void TDataChartFrame::SetScale(QCPAxis* axis, const AxisScale& scale) {
  scales_[axis] = scale;
  if (axis == chart_->xAxis) bottomAuto_ = scale.automatic;
  ApplyFixedEnds(axis);
}

// Replaces just the ends that are fixed; an automatic end keeps its present value. The two may
// then be in the wrong order: a range of 2..8 with a fixed minimum of 10 gives 10..8, which is
// swapped to 8..10.
void TDataChartFrame::ApplyFixedEnds(QCPAxis* axis) {
  const AxisScale scale = ScaleOf(axis);
  if (scale.automatic) return;
  QCPRange r = axis->range();
  if (!scale.autoMin) r.lower = scale.min;
  if (!scale.autoMax) r.upper = scale.max;
  if (r.upper < r.lower) std::swap(r.lower, r.upper);
  axis->setRange(r);
}

QString TDataChartFrame::TitleLine0() const { return title_->text().section(QLatin1Char('\n'), 0, 0); }

// Further title lines stay: "A" over "B" with the new text "C" becomes "C" over "B". Splitting an
// empty title still yields one empty line, so lines[0] exists.
void TDataChartFrame::SetTitleLine0(const QString& text) {
  QStringList lines = title_->text().split(QLatin1Char('\n'));
  lines[0] = text;
  title_->setText(lines.join(QLatin1Char('\n')));
}

void TDataChartFrame::SetChartTitle(const QString& text) { title_->setText(text); }

// Reads the state that ApplyLook writes back. Axes are listed in the order of customAxes_, and
// each series refers to its axis by the index in that order.
ChartLook TDataChartFrame::TemplateLook() const {
  ChartLook look;
  const QBrush back = chart_->axisRect()->backgroundBrush();
  // A brush without a style still reports a colour, black by default, so an unset background has
  // to be given as white.
  look.background = ToRgb(back.style() == Qt::NoBrush ? QColor(Qt::white) : back.color());
  look.titleFont = title_->font().toString().toStdString();
  look.titleColor = ToRgb(title_->textColor());
  look.bottomGrid = chart_->xAxis->grid()->visible();
  auto axisLook = [this](const QCPAxis* a) {
    const AxisScale scale = ScaleOf(a);
    return AxisLook{a->label().toStdString(),
                    ToRgb(a->basePen().color()),
                    a->rangeReversed(),
                    a->grid()->visible(),
                    scale.automatic,
                    scale.autoMin,
                    scale.autoMax,
                    scale.min,
                    scale.max};
  };
  look.bottom = axisLook(chart_->xAxis);
  for (const QCPAxis* a : customAxes_) look.axes.push_back(axisLook(a));
  for (int i = 0; i < SeriesCount(); ++i) {
    const SeriesPlottable* s = series_[static_cast<size_t>(i)];
    // If the series' axis is not among the custom axes, the index stored below is one past the
    // last; ApplyLook tests the index before using it.
    const auto axis = std::find(customAxes_.begin(), customAxes_.end(), s->valueAxis());
    look.series.push_back({s->name().toStdString(), ToRgb(s->pen().color()), s->pen().widthF(),
                           static_cast<int>(s->pen().style()), active_[static_cast<size_t>(i)],
                           static_cast<int>(axis - customAxes_.begin())});
  }
  return look;
}

// Sets colours, titles and scales first, then moves the series to their axes, and only then
// computes ranges, since the fit depends on which series an axis carries. A look with more or
// fewer axes or series than the chart is applied as far as both reach: three axes in the look and
// two on the chart set two.
void TDataChartFrame::ApplyLook(const ChartLook& look) {
  chart_->axisRect()->setBackground(QBrush(FromRgb(look.background)));
  QFont font;
  // An empty or unreadable font text leaves the title's font as it is.
  if (!look.titleFont.empty() && font.fromString(QString::fromStdString(look.titleFont))) title_->setFont(font);
  title_->setTextColor(FromRgb(look.titleColor));
  chart_->xAxis->grid()->setVisible(look.bottomGrid);
  auto applyAxis = [this](QCPAxis* a, const AxisLook& l, bool withTitle) {
    if (withTitle) a->setLabel(QString::fromStdString(l.title));
    Recolour(a, FromRgb(l.color));
    a->setRangeReversed(l.inverted);
    a->grid()->setVisible(l.grid);
    // Written directly instead of through SetScale, so no range moves before the whole look is in
    // place.
    scales_[a] = {l.automatic, l.autoMin, l.autoMax, l.min, l.max};
  };
  // The time axis's title is built from the prefix and the dates shown.
  applyAxis(chart_->xAxis, look.bottom, false);
  // SetScale was bypassed for the time axis, so its flag is brought into line here.
  bottomAuto_ = look.bottom.automatic;
  for (size_t k = 0; k < std::min(look.axes.size(), customAxes_.size()); ++k)
    applyAxis(customAxes_[k], look.axes[k], true);
  for (size_t i = 0; i < std::min(look.series.size(), series_.size()); ++i) {
    const SeriesLook& l = look.series[i];
    SeriesPlottable* s = series_[i];
    s->setName(QString::fromStdString(l.title));
    // The clamp keeps a drawable line: style 0, no pen, becomes solid, and 6, a custom dash,
    // becomes 5.
    QPen pen(FromRgb(l.color), l.width, static_cast<Qt::PenStyle>(std::clamp(l.style, 1, 5)));
    s->setPen(pen);
    // The table model has its own series colour, which must match the curve.
    model_->SetSeriesColor(static_cast<int>(i), pen.color());
    // An index outside the chart's axes, including the -1 of a list with nothing selected, leaves
    // the series on its present axis.
    if (l.axis >= 0 && l.axis < CustomAxisCount()) s->setValueAxis(customAxes_[static_cast<size_t>(l.axis)]);
    // active_ and the plottable's visibility change together; TemplateLook reads active_.
    active_[i] = l.visible;
    s->setVisible(l.visible);
  }
  // The visible time window stays; the value axes follow the series they now carry.
  ApplyFixedEnds(chart_->xAxis);
  FitVerticalAxesToVisibleData();
  ArrangeCustomAxes();
  RecentreCursor();
  Redraw();
}

// --- paging --------------------------------------------------------------------------------------

void TDataChartFrame::BuildPageNavigator() {
  pageNavigator_ = new QWidget(toolBar_);
  pageNavigator_->setObjectName(QStringLiteral("PageNavigator"));
  auto* layout = new QHBoxLayout(pageNavigator_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // `page` is a callable, run at each click, so it sees the current page_ and not its value when
  // the button was built. Stepping before the first or past the last page is limited by ShowPage.
  auto button = [&](const char* name, const QString& text, const QString& hint, auto page) {
    auto* b = new QToolButton(pageNavigator_);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    connect(b, &QToolButton::clicked, this, [this, page] {
      UndoZoom();
      // ShowPage sets the time range only, so the value axes are refitted after it.
      ShowPage(page());
      FitVerticalAxesToVisibleData();
      Redraw();
    });
    layout->addWidget(b);
  };
  button("FirstPage", QStringLiteral("|<"), QStringLiteral("First page"), [] { return 1; });
  button("PriorPage", QStringLiteral("<"), QStringLiteral("Prior page"), [this] { return page_ - 1; });
  // Created between the button calls because the layout shows its widgets in the order they are
  // added.
  pageLabel_ = new QLabel(pageNavigator_);
  layout->addWidget(pageLabel_);
  button("NextPage", QStringLiteral(">"), QStringLiteral("Next page"), [this] { return page_ + 1; });
  button("LastPage", QStringLiteral(">|"), QStringLiteral("Last page"), [this] { return PageCount(); });
  toolBar_->addWidget(pageNavigator_);
  pageNavigator_->setEnabled(false);
}

// Rounds up: 1001 rows at 500 a page give (1001 + 499) / 500 = 3. No data and no paging both count
// as one page, so a page number is always at least 1.
int TDataChartFrame::PageCount() const {
  if (maxPointsPerPage_ < 1) return 1;
  return std::max(1, (data_->RowCount() + maxPointsPerPage_ - 1) / maxPointsPerPage_);
}

void TDataChartFrame::ShowPage(int page) {
  page_ = std::clamp(page, 1, PageCount());
  pageLabel_->setText(QStringLiteral("%1/%2").arg(page_).arg(PageCount()));
  // Without paging or data the label is still updated, but the time axis keeps its range.
  if (maxPointsPerPage_ < 1 || data_->RowCount() == 0) return;
  const auto x = data_->XValues();
  // With 1200 rows at 500 a page, page 3 starts at row 1000 and ends at row 1199, as the full
  // page's end, 1499, is cut to the last row.
  const int first = (page_ - 1) * maxPointsPerPage_;
  const int last = std::min(data_->RowCount() - 1, first + maxPointsPerPage_ - 1);
  const double lower = x[static_cast<size_t>(first)], upper = x[static_cast<size_t>(last)];
  // A page with one row, or with equal first and last values, would have no width, so the upper
  // end is moved out a little.
  chart_->xAxis->setRange(lower, upper > lower ? upper : lower + 1.0 / 86400);
}

// Zero or a negative count turns paging off. The view starts again at page 1 each time, so callers
// should skip this when the count has not changed.
void TDataChartFrame::SetMaxPointsPerPage(int points) {
  maxPointsPerPage_ = std::max(0, points);
  const bool paged = maxPointsPerPage_ > 0;
  // Paged, the table leads: the row navigator and cursor rest.
  rowNavigator_->setEnabled(!paged);
  pageNavigator_->setEnabled(paged);
  if (paged) table_->setFocus();
  page_ = 1;
  RescaleBottomToData();
  FitVerticalAxesToVisibleData();
  ArrangeCustomAxes();
  if (!paged) RecentreCursor();
  Redraw();
}

bool TDataChartFrame::RowNavigatorEnabled() const { return rowNavigator_->isEnabled(); }

}  // namespace velmora
