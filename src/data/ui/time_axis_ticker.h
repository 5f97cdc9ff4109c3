#pragma once
#include <qcustomplot.h>

#include "core/format_settings.h"
#include "data/time_axis_steps.h"

namespace velmora {

// Ticks of the time axis at the step the span or the grid menu chose, labelled in its format;
// calendar steps fall on the first day of a month or year.
class TimeAxisTicker : public QCPAxisTicker {
 public:
  explicit TimeAxisTicker(FormatSettings settings) : settings_(std::move(settings)) {}
  void SetStep(const TimeAxisStep& step) { step_ = step; }
  const TimeAxisStep& Step() const { return step_; }

 protected:
  double getTickStep(const QCPRange& range) override;
  int getSubTickCount(double tickStep) override;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override;

 private:
  FormatSettings settings_;
  TimeAxisStep step_{" hh:nn:ss ", 1.0 / 86400};
};

}  // namespace velmora
