/*
 * Edits the tilt settings of a recorder: angle offsets, new range values, the acceleration limit,
 * some options and the spike record. Execute fills every control from the settings, adapts the
 * dialog to the recorder type and writes the settings only after OK. Two "No ..." check boxes hold
 * the inverse of the stored flags and hide the rest of their groups while ticked. Confirm stands
 * between the OK button and acceptance and checks the ranges and the spike fields.
 */
#include "calibration/ui/tilt_form.h"

#include "calibration/ui/angle_offset_controls.h"
#include "core/dialog_model_rows.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora {

TTiltForm::TTiltForm(QWidget* parent)
    : TMasterForm(parent),
      ZeroBox(new QGroupBox(QStringLiteral("Angle offset adjustment"))),
      OGB(new QGroupBox(QStringLiteral("New Tilt Range Values "))),
      GroupBox1(new QGroupBox(QStringLiteral("External Acceleration Limit (EAL)"))),
      Aadj(new QCheckBox(QStringLiteral("No angle offset adjustment"))),
      CB2(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      NewOr(new QCheckBox(QStringLiteral("No New Range"))),
      CB3(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      K90Option(new QCheckBox(QStringLiteral("Use 90° sum correction"))),
      SwapXZ(new QCheckBox(QStringLiteral("Swap X-tilt and Z-tilt values in DAT"))),
      QuiescentOptionChb(new QCheckBox(QStringLiteral("Use Quiescent 2° level correction"))),
      DisablePitchLimitChk(new QCheckBox(QStringLiteral("Disable Pitch-Limit in Roll calculation"))),
      TiltBoundarySpn(new QSpinBox),
      LPbtn(new QPushButton(QStringLiteral("Use Last Conversion Statistic values"))),
      RIDbtn(new QPushButton(QStringLiteral("Calibration values from recorder "))),
      CURbtn(new QPushButton(QStringLiteral("Last defined values"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))),
      RangeError(new QLabel),
      SingleSpikeFrame1(new TSingleSpikeFrame) {
  setObjectName(QStringLiteral("TiltForm"));
  setWindowTitle(QStringLiteral("Tilt Definition"));
  auto* offsets = new QVBoxLayout(ZeroBox);
  offsets->addWidget(Aadj);
  const QString axes[] = {QStringLiteral("X-angle "), QStringLiteral("Y-angle "), QStringLiteral("Z-angle ")};
  auto* axisRow = new QHBoxLayout;
  for (size_t i = 0; i < 3; ++i) axisRow->addWidget(AngleOffsetBox(axes[i], ad[i], ov[i]));
  offsets->addLayout(axisRow);
  offsets->addWidget(CB2);

  auto* ranges = new QGridLayout(OGB);
  ranges->addWidget(NewOr, 0, 0, 1, 3);
  ranges->addWidget(new QLabel(QStringLiteral("MIN")), 1, 1);
  ranges->addWidget(new QLabel(QStringLiteral("MAX")), 1, 2);
  const QString labels[] = {QStringLiteral("X:(1-32767)"), QStringLiteral("Y: (1-32767)"),
                            QStringLiteral("Z: (1-32767)")};
  // Even indices are minimums and odd ones maximums, with one grid row per axis. Index 3, for
  // example, goes to row 3, column 2: the maximum of Y. ShowRanges and Execute rely on the same
  // order.
  for (int i = 0; i < 6; ++i) {
    auto* field = new QSpinBox;
    field->setRange(1, 32767);
    field->setSingleStep(100);
    rangeFields[size_t(i)] = field;
    if (i % 2 == 0) ranges->addWidget(new QLabel(labels[i / 2]), 2 + i / 2, 0);
    ranges->addWidget(field, 2 + i / 2, 1 + i % 2);
  }
  ranges->addWidget(LPbtn, 5, 0, 1, 3);
  ranges->addWidget(RIDbtn, 6, 0, 1, 3);
  ranges->addWidget(CURbtn, 7, 0, 1, 3);
  ranges->addWidget(CB3, 8, 0, 1, 3);
  ranges->addWidget(RangeError, 9, 0, 1, 3);
  RangeError->setStyleSheet(QStringLiteral("color: red;"));
  RangeError->hide();

  // Covers exactly what the 16-bit eal can hold, so the cast in Execute loses nothing.
  TiltBoundarySpn->setRange(0, 65535);
  auto* eal = new QHBoxLayout(GroupBox1);
  eal->addWidget(new QLabel(QStringLiteral("Limit (mg)")));
  eal->addWidget(TiltBoundarySpn);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(ZeroBox);
  layout->addWidget(OGB);
  layout->addWidget(GroupBox1);
  for (QWidget* w : {static_cast<QWidget*>(K90Option), static_cast<QWidget*>(SwapXZ),
                     static_cast<QWidget*>(QuiescentOptionChb), static_cast<QWidget*>(DisablePitchLimitChk)})
    layout->addWidget(w);
  layout->addWidget(SingleSpikeFrame1);
  layout->addLayout(buttons);

  // Every control of a group but its switch shows exactly while the switch is off.
  connect(Aadj, &QCheckBox::toggled, this, [this](bool off) {
    // Only direct children are touched. A deeper search would also reach the inner widgets of the
    // spin boxes and override their own visibility.
    for (QWidget* w : ZeroBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != Aadj) w->setVisible(!off);
  });
  connect(NewOr, &QCheckBox::toggled, this, [this](bool off) {
    // RangeError is left out because it shows the outcome of the order check; switching new ranges
    // on must not reveal it.
    for (QWidget* w : OGB->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != NewOr && w != RangeError) w->setVisible(!off);
  });
  connect(OKBtn, &QPushButton::clicked, this, &TTiltForm::Confirm);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TTiltForm::ShowRanges(const std::array<uint16_t, 6>& values) {
  // The spin boxes limit what they are given to 1..32767, so a source value of 0 appears as 1.
  for (size_t i = 0; i < 6; ++i) rangeFields[i]->setValue(values[i]);
}

void TTiltForm::Confirm() {
  // A minimum above its maximum would turn the axis round: refused while new ranges are on.
  if (!NewOr->isChecked() && !RangesInOrder(rangeFields, RangeError)) return;
  // Reached only when the ranges are in order or not in use, so the spike message box does not
  // come up on top of a range error.
  if (SingleSpikeFrame1->InputAccepted()) accept();
}

// Execute never changes the visibility of this group, so the choice made here lasts over later
// calls. NewOr is still loaded and read while hidden, which carries the stored flag through.
void TTiltForm::OfferNewRanges(bool offered) {
  OGB->setVisible(offered);
  OGB->setEnabled(offered);
}

bool TTiltForm::Execute(TiltSettings& s, const TiltRangeSources& sources, int type, PSpikeRecord spike) {
  const bool tilt3D = Has3DTiltDefinition(type);
  setWindowTitle(tilt3D ? QStringLiteral("3D-Tilt Definition") : QStringLiteral("Tilt Definition"));
  GroupBox1->setVisible(!tilt3D);
  TiltBoundarySpn->setValue(s.eal);
  Aadj->setChecked(!s.adjust);
  // Emitted by hand because setChecked stays silent when the state does not change, and the group
  // must match the switch on each opening.
  Q_EMIT Aadj->toggled(Aadj->isChecked());
  ShowAngleOffsets(ad, ov, s.offsets);
  CB2->setChecked(s.adjustAtRetrieve);
  // A copy of the range as it was on opening. CURbtn returns to it however the fields were edited
  // since.
  lastDefined_ = s.range;
  NewOr->setChecked(!s.newRange);
  Q_EMIT NewOr->toggled(NewOr->isChecked());
  // Without a new range in force the fields start from the calibration values, and s.range is
  // reachable only through CURbtn.
  ShowRanges(s.newRange ? s.range : sources.calibration);
  CB3->setChecked(s.newRangeAtRetrieve);
  // Clears a message left from an earlier run of the same form.
  RangeError->hide();
  K90Option->setChecked(s.option90);
  QuiescentOptionChb->setChecked(s.quiescent);
  SwapXZ->setVisible(OffersSwapXZ(type));
  SwapXZ->setChecked(s.swapXZ);
  const bool pitchLimit = HasPitchInTilt(type);
  DisablePitchLimitChk->setVisible(pitchLimit);
  DisablePitchLimitChk->setChecked(s.noPitchLimit);
  // The form can be executed more than once. Without these disconnects each run would add another
  // handler, and the old ones would still fire with the sources of earlier runs.
  disconnect(LPbtn, nullptr, this, nullptr);
  disconnect(RIDbtn, nullptr, this, nullptr);
  disconnect(CURbtn, nullptr, this, nullptr);
  // The sources are captured by value, so the handlers, which stay connected after Execute
  // returns, do not depend on the caller's object.
  connect(LPbtn, &QPushButton::clicked, this, [this, sources] { ShowRanges(sources.statistics); });
  connect(RIDbtn, &QPushButton::clicked, this, [this, sources] { ShowRanges(sources.calibration); });
  connect(CURbtn, &QPushButton::clicked, this, [this] { ShowRanges(lastDefined_); });
  SingleSpikeFrame1->SetRecord(spike);
  // Nothing has been written to s up to here, so cancelling leaves it as it was.
  if (ShowModal() != QDialog::Accepted) return false;
  SingleSpikeFrame1->CommitChanges();
  // For 3D types the limit is hidden and the stored one is kept.
  if (!tilt3D) s.eal = uint16_t(TiltBoundarySpn->value());
  s.adjust = !Aadj->isChecked();
  // Retrieval use depends on the adjustment itself: with "No angle offset adjustment" ticked this
  // is stored as false, even if the hidden CB2 is ticked. The offsets then keep their old values.
  s.adjustAtRetrieve = s.adjust && CB2->isChecked();
  if (s.adjust) ReadAngleOffsets(ad, ov, s.offsets);
  s.newRange = !NewOr->isChecked();
  // Follows the same rule for the ranges: switched off, the flag is cleared and s.range stays.
  s.newRangeAtRetrieve = s.newRange && CB3->isChecked();
  if (s.newRange)
    for (size_t i = 0; i < 6; ++i) s.range[i] = uint16_t(rangeFields[i]->value());
  s.option90 = K90Option->isChecked();
  s.quiescent = QuiescentOptionChb->isChecked();
  // A type that does not offer the swap stores false, even if the settings came in with true. The
  // pitch limit below is treated alike.
  s.swapXZ = OffersSwapXZ(type) && SwapXZ->isChecked();
  s.noPitchLimit = pitchLimit && DisablePitchLimitChk->isChecked();
  return true;
}

}  // namespace velmora
