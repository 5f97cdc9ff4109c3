#pragma once
#include <qcustomplot.h>

#include <QStringList>

namespace velmora {

// The labels of a bar chart's categories 1..n, kept apart at the axis's length: on one line
// while they fit beside each other, else a range "a - b" on two lines, else turned upright,
// else turned and only every k-th.
class CategoryAxisTicker : public QCPAxisTicker {
 public:
  CategoryAxisTicker(QStringList labels, QCPAxis& axis) : labels_(std::move(labels)), axis_(axis) {}

 protected:
  double getTickStep(const QCPRange& range) override;
  int getSubTickCount(double tickStep) override;
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
  QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar formatChar,
                                     int precision) override;

 private:
  QStringList labels_;
  QCPAxis& axis_;
  bool wrapped_ = false;
};

}  // namespace velmora
