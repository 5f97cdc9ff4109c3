#include "data/ui/time_axis_ticker.h"

#include <cmath>

#include "core/date_time.h"
#include "core/date_time_text.h"

namespace velmora {
namespace {

// A fixed step chosen from the menu on a long window would give more labels than pixels.
constexpr double kMostTicks = 400;

}  // namespace

double TimeAxisTicker::getTickStep(const QCPRange& range) {
  double step = step_.stepDays > 0 ? step_.stepDays : 1;
  while (range.size() / step > kMostTicks) step *= 10;
  return step;
}

int TimeAxisTicker::getSubTickCount(double) { return 0; }

QString TimeAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
  return QString::fromStdString(FormatDateTime(step_.format, tick, settings_));
}

QVector<double> TimeAxisTicker::createTickVector(double tickStep, const QCPRange& range) {
  QVector<double> ticks;
  const bool months =
      step_.exactDateTime && (step_.stepDays == 30 || step_.stepDays == 365) && tickStep == step_.stepDays;
  if (!months) {
    const double first = std::floor(range.lower / tickStep) * tickStep;
    for (double t = first; t <= range.upper + tickStep; t += tickStep) ticks.append(t);
    return ticks;
  }
  const int monthStep = step_.stepDays == 30 ? 1 : 12;
  DateParts d = DecodeDate(range.lower);
  int year = d.year, month = monthStep == 12 ? 1 : d.month;
  for (;;) {
    const TDateTime t = EncodeDate(year, month, 1);
    ticks.append(t);
    if (t > range.upper) break;
    month += monthStep;
    while (month > 12) month -= 12, ++year;
  }
  return ticks;
}

}  // namespace velmora
