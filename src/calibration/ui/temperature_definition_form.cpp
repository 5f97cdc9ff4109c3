/*
 * Shows a temperature definition in a modal dialog and writes it back when OK is accepted. Execute
 * loads the controls, waits in ShowModal and then reads them into the same structure. The dive
 * shift is the exception: when it is not offered, its values are reset before the dialog opens.
 * The spike record is reached through a pointer, and its frame can refuse OK while a field holds
 * unreadable text.
 */
#include "calibration/ui/temperature_definition_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

TDRTForm::TDRTForm(QWidget* parent)
    : TMasterForm(parent),
      TempShiftDivePnl(new QGroupBox(QStringLiteral("Dive: Temperature response shift"))),
      EnabledTSD(new QCheckBox(QStringLiteral("Enabled"))),
      CorrectionInnerTemperatureChk(
          new QCheckBox(QStringLiteral("Disable inner temperature correction in temperature calculation"))),
      StartTSD(new QSpinBox),
      EndTSD(new QSpinBox),
      ShiftTSD(new QSpinBox),
      OffSetFrame(new TOffSetFrame(QStringLiteral("Temperature offset adjustment"), QStringLiteral(" [m°C]"))),
      LinearEstimationFrame(new TLinearEstimationFrame),
      SingleSpikeFrame1(new TSingleSpikeFrame),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("DRTForm"));
  setWindowTitle(QStringLiteral("Temperature Reconvert Definition "));
  // The minimum of 1 keeps the 0-based value from going below 0 when Execute subtracts 1. The
  // maximum is wider than the stored 16 bits, so Execute has to limit the result.
  StartTSD->setRange(1, 9999999);
  EndTSD->setRange(1, 9999999);
  ShiftTSD->setRange(1, 60);
  auto* shift = new QGridLayout(TempShiftDivePnl);
  shift->addWidget(EnabledTSD, 0, 0, 1, 2);
  shift->addWidget(new QLabel(QStringLiteral("Start Point")), 1, 0);
  shift->addWidget(StartTSD, 1, 1);
  shift->addWidget(new QLabel(QStringLiteral("End Point")), 2, 0);
  shift->addWidget(EndTSD, 2, 1);
  shift->addWidget(new QLabel(QStringLiteral("Shift in seconds")), 3, 0);
  shift->addWidget(ShiftTSD, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(TempShiftDivePnl);
  layout->addWidget(OffSetFrame);
  layout->addWidget(LinearEstimationFrame);
  PlaceButtons(buttons);
  layout->addWidget(CorrectionInnerTemperatureChk);
  layout->addWidget(SingleSpikeFrame1);
  connect(EnabledTSD, &QCheckBox::toggled, this, [this](bool on) {
    for (QSpinBox* s : {StartTSD, EndTSD, ShiftTSD}) s->setEnabled(on);
  });
  // OK is not wired straight to accept: a refused spike field leaves the dialog open with the
  // user's input intact.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (SingleSpikeFrame1->InputAccepted()) accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDRTForm::Execute(TemperatureDefinition& d) {
  TempShiftDivePnl->setVisible(d.diveShiftShown);
  if (!d.diveShiftShown) {  // reset as the dialog opens, also when it is cancelled
    d.enabledTSD = false;
    d.startTSD = d.endTSD = d.shiftTSD = 1;
  }
  CorrectionInnerTemperatureChk->setVisible(d.innerTemperatureShown);
  EnabledTSD->setChecked(d.enabledTSD);
  // setChecked signals only a change. Emitting the signal by hand brings the three spin boxes into
  // line even when the check box already had this state.
  Q_EMIT EnabledTSD->toggled(d.enabledTSD);
  // Stored points count from 0 and shown ones from 1, so a stored 0 appears as 1 and is read back
  // as 0.
  StartTSD->setValue(d.startTSD + 1);
  EndTSD->setValue(d.endTSD + 1);
  ShiftTSD->setValue(d.shiftTSD);
  OffSetFrame->SetValues(d.offset, false);
  LinearEstimationFrame->SetValues(d.linearEstimation);
  CorrectionInnerTemperatureChk->setChecked(d.disableInnerTempCorrection);
  SingleSpikeFrame1->SetRecord(d.spike);
  if (ShowModal() != QDialog::Accepted) return false;
  // While the group is hidden its controls are not read, so the reset values stand.
  if (d.diveShiftShown) {
    d.enabledTSD = EnabledTSD->isChecked();
    // The points are words: a larger one is taken as the largest a word holds.
    d.startTSD = uint16_t(std::min(StartTSD->value() - 1, 65535));
    // A typed 70000 becomes 69999 and is stored as 65535; the cast alone would wrap it to 4463.
    d.endTSD = uint16_t(std::min(EndTSD->value() - 1, 65535));
    d.shiftTSD = uint16_t(ShiftTSD->value());
  }
  d.offset = OffSetFrame->GetValues();
  d.linearEstimation = LinearEstimationFrame->GetValues();
  d.disableInnerTempCorrection = CorrectionInnerTemperatureChk->isChecked();
  // Comes after the accept test, so a cancelled dialog leaves the spike record untouched.
  SingleSpikeFrame1->CommitChanges();
  return true;
}

}  // namespace velmora
