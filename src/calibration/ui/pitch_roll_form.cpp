/*
 * Edits the angle offsets and the X and Y ranges of pitch and roll in one modal dialog. Execute
 * loads the settings and range sources into the widgets, shows the form, and writes the settings
 * back only after OK. The two opt-out boxes hold the inverse of the stored flags: ticked means
 * adjust or newRange is off. Confirm stands between the OK button and accept, and the three range
 * buttons only refill the spin boxes.
 */
#include "calibration/ui/pitch_roll_form.h"

#include "calibration/ui/angle_offset_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora {

TD2DRForm::TD2DRForm(QWidget* parent)
    : TMasterForm(parent),
      ZeroBox(new QGroupBox(QStringLiteral("Angle offset adjustment"))),
      OGB(new QGroupBox(QStringLiteral("New P&R Range Values "))),
      Aadj(new QCheckBox(QStringLiteral("No angle offset adjustment"))),
      CB2(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      NewOr(new QCheckBox(QStringLiteral("No New Range"))),
      CB3(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      LPbtn(new QPushButton(QStringLiteral("Use Last Conversion Statistic values"))),
      RIDbtn(new QPushButton(QStringLiteral("Calibration values from recorder "))),
      CURbtn(new QPushButton(QStringLiteral("Last defined values"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))),
      RangeError(new QLabel) {
  setObjectName(QStringLiteral("D2DRForm"));
  setWindowTitle(QStringLiteral("Pitch & Roll Reconvert Definition"));
  // Index 0 is pitch and 1 is roll in ad, ov and the settings' offsets alike.
  XGB = AngleOffsetBox(QStringLiteral("Pitch"), ad[0], ov[0]);
  YGB = AngleOffsetBox(QStringLiteral("Roll-angle "), ad[1], ov[1]);
  auto* offsets = new QVBoxLayout(ZeroBox);
  offsets->addWidget(Aadj);
  auto* axisRow = new QHBoxLayout;
  axisRow->addWidget(XGB);
  axisRow->addWidget(YGB);
  offsets->addLayout(axisRow);
  offsets->addWidget(CB2);

  auto* ranges = new QGridLayout(OGB);
  ranges->addWidget(new QLabel(QStringLiteral("MIN")), 0, 1);
  ranges->addWidget(new QLabel(QStringLiteral("MAX")), 0, 2);
  const QString labels[] = {QStringLiteral("X:(1-4095)"), QStringLiteral("Y: (1-4095)")};
  for (int i = 0; i < 4; ++i) {
    auto* field = new QSpinBox;
    // Fields run X min, X max, Y min, Y max: i / 2 gives the axis and i % 2 the column, so i = 2
    // is Y min at grid row 2, column 1.
    field->setRange(i % 2 == 0 ? 1 : 0, 4095);
    field->setSingleStep(100);
    rangeFields[size_t(i)] = field;
    if (i % 2 == 0) ranges->addWidget(new QLabel(labels[i / 2]), 1 + i / 2, 0);
    ranges->addWidget(field, 1 + i / 2, 1 + i % 2);
  }
  ranges->addWidget(LPbtn, 3, 0, 1, 3);
  ranges->addWidget(RIDbtn, 4, 0, 1, 3);
  ranges->addWidget(CURbtn, 5, 0, 1, 3);
  ranges->addWidget(RangeError, 6, 0, 1, 3);
  RangeError->setStyleSheet(QStringLiteral("color: red;"));
  RangeError->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(ZeroBox);
  layout->addWidget(NewOr);
  layout->addWidget(OGB);
  layout->addWidget(CB3);
  layout->addLayout(buttons);

  connect(Aadj, &QCheckBox::toggled, this, [this](bool off) {
    for (QWidget* w : {static_cast<QWidget*>(XGB), static_cast<QWidget*>(YGB), static_cast<QWidget*>(CB2)}) {
      w->setVisible(!off);
      w->setEnabled(!off);
    }
  });
  connect(NewOr, &QCheckBox::toggled, this, [this](bool off) {
    for (QWidget* w : {static_cast<QWidget*>(OGB), static_cast<QWidget*>(CB3)}) {
      w->setVisible(!off);
      w->setEnabled(!off);
    }
  });
  connect(LPbtn, &QPushButton::clicked, this, [this] { ShowRanges(sources_.statistics); });
  connect(RIDbtn, &QPushButton::clicked, this, [this] { ShowRanges(sources_.calibration); });
  connect(CURbtn, &QPushButton::clicked, this, [this] { ShowRanges(lastDefined_); });
  connect(OKBtn, &QPushButton::clicked, this, &TD2DRForm::Confirm);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TD2DRForm::ShowRanges(const std::array<uint16_t, 4>& values) {
  // setValue clamps to the field's range, so a zero minimum from unset statistics shows as 1.
  for (size_t i = 0; i < 4; ++i) rangeFields[i]->setValue(values[i]);
}

// With NewOr ticked the order check is skipped, so values in the hidden fields can't block OK.
void TD2DRForm::Confirm() {
  // A minimum above its maximum would turn the axis round: refused while new ranges are on.
  if (NewOr->isChecked() || RangesInOrder(rangeFields, RangeError)) accept();
}

bool TD2DRForm::Execute(PitchRollSettings& s, const PitchRollRangeSources& sources) {
  sources_ = sources;
  Aadj->setChecked(!s.adjust);
  // setChecked emits toggled only on a change. Sending the signal by hand brings the visibility in
  // line even when the box already had this state.
  Q_EMIT Aadj->toggled(Aadj->isChecked());
  ShowAngleOffsets(ad, ov, s.offsets);
  CB2->setChecked(s.adjustAtRetrieve);
  // Kept apart from the fields so that CURbtn can bring back the stored range even when the
  // calibration values are shown first.
  lastDefined_ = s.range;
  NewOr->setChecked(!s.newRange);
  Q_EMIT NewOr->toggled(NewOr->isChecked());
  ShowRanges(s.newRange ? s.range : sources.calibration);
  CB3->setChecked(s.newRangeAtRetrieve);
  RangeError->hide();
  if (ShowModal() != QDialog::Accepted) return false;
  s.adjust = !Aadj->isChecked();
  // Needs s.adjust from the line above: a CB2 still ticked while hidden is stored as false.
  s.adjustAtRetrieve = s.adjust && CB2->isChecked();
  if (s.adjust) ReadAngleOffsets(ad, ov, s.offsets);
  s.newRange = !NewOr->isChecked();
  s.newRangeAtRetrieve = s.newRange && CB3->isChecked();
  // With no new range the stored one stays as it was. The cast loses nothing, because the fields
  // stop at 4095.
  if (s.newRange)
    for (size_t i = 0; i < 4; ++i) s.range[i] = uint16_t(rangeFields[i]->value());
  return true;
}

}  // namespace velmora
