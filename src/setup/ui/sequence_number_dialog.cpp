/*
 * Lets the user set a sequence number, the remaining battery percentage and, where it is offered,
 * a new pressure limit. Execute puts the given values into the controls through Load, runs the
 * dialog modally and on OK reads them back through Values. The pressure limit stays locked until
 * its check box is ticked, and Load unticks that box each time.
 */
#include "setup/ui/sequence_number_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {

TDefSeqNrForm::TDefSeqNrForm(QWidget* parent) : TMasterForm(parent) {
  setWindowTitle("Set Sequence Number and battery life");
  lrbd_ = new QLabel(content());
  snr_ = new QSpinBox(content());
  snr_->setRange(0, kMaxSequenceNumber);
  bl_ = new QSpinBox(content());
  bl_->setRange(1, 100);
  changePLRef_ = new QCheckBox("Change Pressure Limit Referance", content());
  pLimit_ = new QSpinBox(content());
  pLimit_->setRange(0, 4095);
  auto* form = new QFormLayout;
  form->addRow(lrbd_);
  form->addRow("Number from RBD file:", snr_);
  form->addRow("Set battery life remaining (%)", bl_);
  form->addRow(changePLRef_, pLimit_);
  auto* ok = new QPushButton("OK", content());
  auto* cancel = new QPushButton("Cancel", content());
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(content());
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Bound to clicked, which setChecked does not emit, so the untick in Load never gets here and
  // Load has to disable the spin box itself.
  connect(changePLRef_, &QCheckBox::clicked, this, [this] { ChangePLRefClick(); });
}

void TDefSeqNrForm::Load(const SequenceNumberValues& v) {
  fromFile_ = v.fromFile;
  snr_->setValue(v.sequenceNumber);
  lrbd_->setText(QString("Seq. number from RBD file: %1").arg(v.fromFile));
  // The spin box clamps to its range of 1 to 100, so a battery value of 0 is shown, and later
  // returned, as 1.
  bl_->setValue(v.batteryPercent);
  changePLRef_->setChecked(false);
  changePLRef_->setEnabled(v.pressureLimitOffered);
  changePLRef_->setVisible(v.pressureLimitOffered);
  pLimit_->setValue(v.pressureLimit);
  pLimit_->setEnabled(false);
  pLimit_->setVisible(v.pressureLimitOffered);
}

SequenceNumberValues TDefSeqNrForm::Values() const {
  SequenceNumberValues v;
  v.fromFile = fromFile_;
  v.sequenceNumber = snr_->value();
  v.batteryPercent = bl_->value();
  // Load enables the check box just when the limit is offered, so its enabled state carries that
  // flag back.
  v.pressureLimitOffered = changePLRef_->isEnabled();
  v.changePressureLimit = changePLRef_->isChecked();
  // Filled in even when the box is unticked; changePressureLimit tells whether the number counts.
  v.pressureLimit = pLimit_->value();
  return v;
}

bool TDefSeqNrForm::Execute(SequenceNumberValues& values) {
  Load(values);
  // On Cancel the caller's values stay as they were.
  if (ShowModal() != QDialog::Accepted) return false;
  values = Values();
  return true;
}

void TDefSeqNrForm::ChangePLRefClick() {
  pLimit_->setEnabled(changePLRef_->isChecked());
  pLimit_->show();
}

}  // namespace velmora
