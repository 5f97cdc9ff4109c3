#include "data/ui/time_axis_ticker.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/date_time.h"
#include "core/date_time_text.h"
#include "data/ui/axis_room.h"

namespace velmora {
namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kMinute = 1.0 / 1440;
constexpr double kHour = 1.0 / 24;
constexpr double kYear = 365;

// The steps a crowded axis widens to: round numbers of seconds, minutes, hours, days, weeks
// and months; beyond a year, 2, 5 and 10 times a power of ten years.
constexpr std::array kRoundSteps{
    kSecond,     2 * kSecond,  5 * kSecond,  10 * kSecond, 15 * kSecond, 30 * kSecond, kMinute,
    2 * kMinute, 5 * kMinute,  10 * kMinute, 15 * kMinute, 30 * kMinute, kHour,        2 * kHour,
    3 * kHour,   6 * kHour,    12 * kHour,   1.0,          2.0,          7.0,          14.0,
    30.0,        61.0,         91.0,         182.0,        kYear};

// Pixels between two labels beyond their own blanks.
constexpr double kLabelGap = 6;

// A calendar step in whole months: 1, 2, 3 or 6 months below a year, whole years above.
int CalendarMonths(double stepDays) {
  if (stepDays >= kYear) return 12 * std::max(1, static_cast<int>(std::lround(stepDays / kYear)));
  return std::max(1, static_cast<int>(std::lround(stepDays / 30.4)));
}

// The first round step of at least `need` days, beyond the table in round numbers of years.
double RoundStepOfAtLeast(double need) {
  for (double s : kRoundSteps)
    if (s >= need) return s;
  for (double years = 1;; years *= 10)
    for (double f : {2.0, 5.0, 10.0})
      if (f * years * kYear >= need) return f * years * kYear;
}

}  // namespace

double TimeAxisTicker::LabelSpanDays(const QCPRange& range) const {
  const QFontMetricsF fm(axis_.tickLabelFont());
  double widest = 0;
  for (double t : {range.lower, range.center(), range.upper})
    widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(FormatDateTime(step_.format, t, settings_))));
  return range.size() * (widest + kLabelGap) / ComingAxisLength(axis_);
}

double TimeAxisTicker::getTickStep(const QCPRange& range) {
  const double step = step_.stepDays > 0 ? step_.stepDays : 1;
  const double need = LabelSpanDays(range);
  if (!std::isfinite(need) || need <= step) return step;
  return RoundStepOfAtLeast(need);
}

int TimeAxisTicker::getSubTickCount(double) { return 0; }

QString TimeAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
  return QString::fromStdString(FormatDateTime(step_.format, tick, settings_));
}

QVector<double> TimeAxisTicker::createTickVector(double tickStep, const QCPRange& range) {
  QVector<double> ticks;
  if (!step_.exactDateTime || tickStep < 28) {
    const double first = std::floor(range.lower / tickStep) * tickStep;
    for (double t = first; t <= range.upper + tickStep; t += tickStep) ticks.append(t);
    return ticks;
  }
  const int monthStep = CalendarMonths(tickStep);
  DateParts d = DecodeDate(range.lower);
  int year = d.year, month = 1;
  // The first tick on a month the step divides, so that quarters start in January.
  if (monthStep < 12) month = 1 + (d.month - 1) / monthStep * monthStep;
  if (monthStep > 12) year -= year % (monthStep / 12);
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
