/*
 * Places and lays out category labels by measuring them against the room per category. getTickStep
 * picks the layout and must run before createLabelVector, which reads the wrapped_ flag it leaves;
 * QCustomPlot's ticker calls them in that order.
 */
#include "data/ui/category_axis_ticker.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "data/ui/axis_room.h"

namespace velmora {
namespace {

constexpr double kLabelGap = 6;  // pixels between two labels
constexpr double kUpright = -90;

const QString kRangeJoin = QStringLiteral(" - ");

QString Wrapped(QString label) { return label.replace(kRangeJoin, QStringLiteral(" -\n")); }

double WidestLine(const QFontMetricsF& fm, const QStringList& labels, bool wrap) {
  double widest = 0;
  for (const QString& label : labels)
    for (const QString& line : (wrap ? Wrapped(label) : label).split(QLatin1Char('\n')))
      widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

}  // namespace

// The step between two labelled categories; the layout of the labels is chosen on the way.
double CategoryAxisTicker::getTickStep(const QCPRange& range) {
  const QFontMetricsF fm(axis_.tickLabelFont());
  // The lower bound of 1 avoids division by zero on an empty range.
  const double perCategory = ComingAxisLength(axis_) / std::max(range.size(), 1.0);
  wrapped_ = false;
  axis_.setTickLabelRotation(0);
  if (WidestLine(fm, labels_, false) + kLabelGap <= perCategory) return 1;
  wrapped_ = true;
  if (WidestLine(fm, labels_, true) + kLabelGap <= perCategory) return 1;
  // Upright labels stay on one line, so only the font height counts across the axis.
  wrapped_ = false;
  axis_.setTickLabelRotation(kUpright);
  // With a height of 14, a gap of 6 and 8 pixels per category, 20 / 8 = 2.5 rounds up to every
  // third label.
  return std::max(1.0, std::ceil((fm.height() + kLabelGap) / perCategory));
}

int CategoryAxisTicker::getSubTickCount(double) { return 0; }

QVector<double> CategoryAxisTicker::createTickVector(double tickStep, const QCPRange&) {
  QVector<double> ticks;
  const int every = std::max(1, static_cast<int>(tickStep));
  // Categories count from 1: a step of 3 gives ticks 1, 4, 7.
  for (int i = 0; i < labels_.size(); i += every) ticks.append(i + 1);
  return ticks;
}

QVector<QString> CategoryAxisTicker::createLabelVector(const QVector<double>& ticks, const QLocale&, QChar, int) {
  QVector<QString> texts;
  for (double t : ticks) {
    const QString label = labels_.value(static_cast<int>(t) - 1);
    texts.append(wrapped_ ? Wrapped(label) : label);
  }
  return texts;
}

}  // namespace velmora
