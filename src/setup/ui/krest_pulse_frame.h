#pragma once
// The telemetry transmitter's pulse settings: pulse, pulse interval and
// package interval.
#include <QWidget>

#include "core/model_blocks.h"

class QSpinBox;

namespace velmora {

class TKrestTxPulseConfigFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TKrestTxPulseConfigFrame(QWidget* parent = nullptr);

  TKrestTxPulseConfig GetData() const;

  QSpinBox* PulseSpn() const { return pulse_; }
  QSpinBox* PulseIntervalSpn() const { return pulseInterval_; }
  QSpinBox* PackageIntervalSpn() const { return packageInterval_; }

 private:
  QSpinBox* pulse_;
  QSpinBox* pulseInterval_;
  QSpinBox* packageInterval_;
};

}  // namespace velmora
