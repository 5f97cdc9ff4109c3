#pragma once
#include <qcustomplot.h>

#include "core/format_settings.h"
#include "data/time_axis_steps.h"

namespace velmora {

// Ticks of the time axis at the step the span or the grid menu chose, labelled in its format;
// calendar steps fall on the first day of a month or year. Where the labels at that step would
// run into each other at the axis's length, the step widens to the next round time step that
// keeps them apart.
class TimeAxisTicker : public QCPAxisTicker {
 public:
  TimeAxisTicker(FormatSettings settings, const QCPAxis& axis) : settings_(std::move(settings)), axis_(axis) {}
  void SetStep(const TimeAxisStep& step) { step_ = step; }
  const TimeAxisStep& Step() const { return step_; }

 protected:
  double getTickStep(const QCPRange& range) override;
  int getSubTickCount(double tickStep) override;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override;

 private:
  // Days one label needs along the axis, its blanks and a small gap included.
  double LabelSpanDays(const QCPRange& range) const;

  FormatSettings settings_;
  const QCPAxis& axis_;
  TimeAxisStep step_{" hh:nn:ss ", 1.0 / 86400};
};

}  // namespace velmora
