#pragma once
// The telemetry transmitter's pulse settings: pulse, pulse interval and
// package interval. The transmitter tools show one program-wide frame, so the values
// chosen last are there the next time; the transmitter's definition has a frame of its own.
#include <QWidget>

#include "core/model_blocks.h"

class QSpinBox;

namespace velmora {

class TKrestTxPulseConfigFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TKrestTxPulseConfigFrame(QWidget* parent = nullptr);

  // The single frame the transmitter tools lend to their dialogs; made on first use.
  static TKrestTxPulseConfigFrame& GetFrame();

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
