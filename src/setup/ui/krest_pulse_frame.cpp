/*
 * Shows three labelled spin boxes and hands their values out as one TKrestTxPulseConfig. A caller
 * either creates a frame of its own or borrows the shared one from GetFrame, whose fields keep
 * their values between uses.
 */
#include "setup/ui/krest_pulse_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>

namespace velmora {

namespace {

QSpinBox* PulseSpin(QWidget* parent, const char* name, int maximum, int initial) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // Set before the value, since the default upper limit of 99 would cut 700 and 1700 down.
  spin->setRange(0, maximum);
  spin->setValue(initial);
  return spin;
}

}  // namespace

TKrestTxPulseConfigFrame::TKrestTxPulseConfigFrame(QWidget* parent) : QWidget(parent) {
  pulse_ = PulseSpin(this, "PulseSpn", 32767, 700);
  pulseInterval_ = PulseSpin(this, "PulseIntervalSpn", 32767, 1700);
  packageInterval_ = PulseSpin(this, "PackageIntervalSpn", 255, 50);
  auto* grid = new QGridLayout(this);
  const char* captions[] = {"Pulse", "Pulse Interval", "Package Interval"};
  QSpinBox* spins[] = {pulse_, pulseInterval_, packageInterval_};
  for (int row = 0; row < 3; ++row) {
    auto* label = new QLabel(QString::fromLatin1(captions[row]), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(spins[row], row, 1);
  }
}

TKrestTxPulseConfigFrame& TKrestTxPulseConfigFrame::GetFrame() {
  // QPointer turns null when the frame is deleted, for instance along with a dialog that became
  // its parent. The next call then builds a new frame with the initial values.
  static QPointer<TKrestTxPulseConfigFrame> frame;
  if (!frame) {
    frame = new TKrestTxPulseConfigFrame;
    frame->setObjectName(QStringLiteral("KrestTxPulseConfigFrame"));
    frame->resize(frame->sizeHint());
  }
  return *frame;
}

TKrestTxPulseConfig TKrestTxPulseConfigFrame::GetData() const {
  // The casts lose nothing because the spin ranges end at 32767 and 255.
  return {uint16_t(pulse_->value()), uint16_t(pulseInterval_->value()), uint8_t(packageInterval_->value())};
}

}  // namespace velmora
