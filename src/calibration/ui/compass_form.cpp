/*
 * Edits the compass conversion settings in a dialog whose visible controls depend on the recorder
 * type. Execute stores the context and type first, because the range checks and the buttons read
 * them, then fills the controls and runs the dialog. OK goes through Confirm, which closes the
 * dialog only when the offered ranges are in order and the spike frame accepts its input. Execute
 * then copies the controls back into the settings; after a cancel it returns before touching them.
 */
#include "calibration/ui/compass_form.h"
#include "core/calibration_model_rows.h"
#include "core/recorder_families.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

void ShowAndEnable(std::initializer_list<QWidget*> widgets, bool on) {
  for (QWidget* w : widgets) {
    w->setVisible(on);
    w->setEnabled(on);
  }
}

}  // namespace

TDCompassForm::TDCompassForm(QWidget* parent)
    : TMasterForm(parent),
      ZeroBox(new QGroupBox(QStringLiteral("Angle offset and midrange adjustment"))),
      XGB(new QGroupBox(QStringLiteral("Compass Heading angle"))),
      OGB(new QGroupBox(QStringLiteral("New Compass Range Values "))),
      CorrCompPR(new QGroupBox(QStringLiteral("Correct for recorder position "))),
      GroupBox1(new QGroupBox(QStringLiteral("Boundary Round Off"))),
      Aadj(new QCheckBox(QStringLiteral("No Angle offset adjustment"))),
      CB2(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      NewOr(new QCheckBox(QStringLiteral("No New Range"))),
      CB3(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      UPR2CC(new QCheckBox(QStringLiteral("Use Pitch & Roll  to correct Compass "))),
      CorComp(new QCheckBox(QStringLiteral("Use Tilt to correct Compass values "))),
      BigTiltLast(new QCheckBox(QStringLiteral("Use last heading value if Pitch or Roll > 45° "))),
      BigGvectorLast(new QCheckBox(QStringLiteral("Use last heading value  1.2g < Acc < 0.8g  "))),
      Xad(new TRadioGroup({}, {QStringLiteral("Add"), QStringLiteral("Subtract")})),
      XOV(new QDoubleSpinBox),
      Label4(new QLabel),
      Label3(new QLabel),
      LabelW(new QLabel(QStringLiteral("W: (1-32767)"))),
      RangeError(new QLabel),
      PCorr(new QSpinBox),
      RCorr(new QSpinBox),
      CompBoundarySpn(new QSpinBox),
      LPbtn(new QPushButton(QStringLiteral("Use Last Conversion Statistic values"))),
      RIDbtn(new QPushButton(QStringLiteral("Calibration values from recorder "))),
      CURbtn(new QPushButton(QStringLiteral("Last defined values"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))),
      SingleSpikeFrame1(new TSingleSpikeFrame) {
  setObjectName(QStringLiteral("DCompassForm"));
  setWindowTitle(QStringLiteral("Compass Reconvert Definition"));
  XOV->setRange(0, 999999);
  XOV->setDecimals(2);  // the heading offset keeps its fraction
  auto* heading = new QVBoxLayout(XGB);
  heading->addWidget(new QLabel(QStringLiteral("Offset adjustment (°)")));
  heading->addWidget(Xad);
  heading->addWidget(XOV);
  heading->addWidget(CB2);
  auto* offsets = new QVBoxLayout(ZeroBox);
  offsets->addWidget(Aadj);
  offsets->addWidget(XGB);

  auto* ranges = new QGridLayout(OGB);
  ranges->addWidget(new QLabel(QStringLiteral("MIN")), 0, 1);
  ranges->addWidget(new QLabel(QStringLiteral("MAX")), 0, 2);
  QLabel* rowLabels[] = {Label4, Label3, LabelW};
  for (int i = 0; i < 6; ++i) {
    auto* field = new QSpinBox;
    // These are starting limits only; SetUpForType sets the maxima for the recorder type before
    // values are shown.
    field->setRange(1, i < 4 ? 4095 : 32767);
    field->setSingleStep(100);
    rangeFields[size_t(i)] = field;
    // Two fields share a grid row: i = 3 goes to row 2, column 2, the maximum of the second axis.
    // The label is added once per pair.
    if (i % 2 == 0) ranges->addWidget(rowLabels[i / 2], 1 + i / 2, 0);
    ranges->addWidget(field, 1 + i / 2, 1 + i % 2);
  }
  ranges->addWidget(LPbtn, 4, 0, 1, 3);
  ranges->addWidget(RIDbtn, 5, 0, 1, 3);
  ranges->addWidget(CURbtn, 6, 0, 1, 3);
  ranges->addWidget(RangeError, 7, 0, 1, 3);
  RangeError->setStyleSheet(QStringLiteral("color: red;"));
  RangeError->hide();

  for (QSpinBox* angle : {PCorr, RCorr}) {
    angle->setRange(-90, 90);
    angle->setSingleStep(10);
  }
  auto* position = new QGridLayout(CorrCompPR);
  position->addWidget(UPR2CC, 0, 0, 1, 2);
  position->addWidget(new QLabel(QStringLiteral("Pitch angle (-90° --  90°)")), 1, 0);
  position->addWidget(PCorr, 1, 1);
  position->addWidget(new QLabel(QStringLiteral("Roll angle (-90° --  90°)")), 2, 0);
  position->addWidget(RCorr, 2, 1);

  CompBoundarySpn->setRange(0, 45);
  auto* boundary = new QHBoxLayout(GroupBox1);
  boundary->addWidget(CompBoundarySpn);
  boundary->addWidget(new QLabel(QStringLiteral("(0 - 45°)")));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(ZeroBox);
  layout->addWidget(NewOr);
  layout->addWidget(OGB);
  layout->addWidget(CB3);
  layout->addWidget(CorrCompPR);
  layout->addWidget(GroupBox1);
  for (QWidget* w :
       {static_cast<QWidget*>(CorComp), static_cast<QWidget*>(BigTiltLast), static_cast<QWidget*>(BigGvectorLast)})
    layout->addWidget(w);
  layout->addWidget(SingleSpikeFrame1);
  layout->addLayout(buttons);

  connect(Aadj, &QCheckBox::toggled, this, [this](bool off) { ShowAndEnable({XGB, CB2}, !off); });
  connect(NewOr, &QCheckBox::toggled, this, [this](bool off) {
    // Without this check, clearing the box would bring back a group that is hidden for this
    // recorder.
    if (RangesOffered()) ShowAndEnable({OGB, CB3}, !off);
  });
  connect(LPbtn, &QPushButton::clicked, this, [this] { ShowRanges(context_.statistics); });
  connect(RIDbtn, &QPushButton::clicked, this, [this] {
    if (IsTwoAxisCompassModel(type_)) {
      const auto& xy = context_.calibrationXY;
      // Two-axis calibration has no W values, so the W fields are handed their own current
      // contents and stay unchanged.
      ShowRanges({xy[0], xy[1], xy[2], xy[3], uint16_t(rangeFields[4]->value()), uint16_t(rangeFields[5]->value())});
    } else {
      ShowRanges(context_.calibrationUVW);
    }
  });
  // Returns to the ranges that were stored when the dialog opened, whatever has been typed since.
  connect(CURbtn, &QPushButton::clicked, this, [this] { ShowRanges(lastDefined_); });
  connect(OKBtn, &QPushButton::clicked, this, &TDCompassForm::Confirm);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDCompassForm::RangesOffered() const { return rangesOffered_ && !AdjustsHeadingOffsetOnly(type_); }

// A spin box clamps what it is given, so the maxima must be set first: with a limit of 4095 a
// value of 5000 would show as 4095.
void TDCompassForm::ShowRanges(const std::array<uint16_t, 6>& values) {
  // The W row belongs to types 16 and 17 only; elsewhere it keeps what it shows.
  for (size_t i = 0; i < (HasW() ? 6u : 4u); ++i) rangeFields[i]->setValue(values[i]);
}

void TDCompassForm::Confirm() {
  // A minimum above its maximum would turn the axis round: refused while new ranges are on.
  if (RangesOffered() && !NewOr->isChecked())
    for (size_t i = 0; i < (HasW() ? 6u : 4u); i += 2)
      if (rangeFields[i]->value() > rangeFields[i + 1]->value()) {
        RangeError->setText(QStringLiteral("The minimum is above the maximum"));
        RangeError->show();
        return;
      }
  if (SingleSpikeFrame1->InputAccepted()) accept();
}

// Needs type_ already set to c.type, because RangesOffered and HasW read the member and not the
// argument.
void TDCompassForm::SetUpForType(const CompassContext& c) {
  const bool heading = AdjustsHeadingOffsetOnly(c.type);
  ShowAndEnable({BigGvectorLast, BigTiltLast, CorComp, CorrCompPR, GroupBox1}, !heading);
  ShowAndEnable({NewOr, OGB, CB3}, RangesOffered());
  ZeroBox->setTitle(heading ? QStringLiteral("Heading offset adjustment")
                            : QStringLiteral("Angle offset and midrange adjustment"));
  if (IsQbxTiltModel(c.type)) {
    // The wide limit of 65535 is also the largest value the uint16_t range settings can hold.
    const bool wide = HasWideCompassRange(c.type, c.firmware);
    const QString bound = wide ? QStringLiteral("65535") : QStringLiteral("32767");
    Label4->setText(QStringLiteral("U: (1-%1)").arg(bound));
    Label3->setText(QStringLiteral("V: (1-%1)").arg(bound));
    LabelW->setText(QStringLiteral("W: (1-%1)").arg(bound));
    for (QSpinBox* field : rangeFields) field->setMaximum(wide ? 65535 : 32767);
  } else if (!heading) {
    Label4->setText(QStringLiteral("X: (1-4095)"));
    Label3->setText(QStringLiteral("Y: (1-4095)"));
    for (size_t i = 0; i < 4; ++i) rangeFields[i]->setMaximum(4095);
    // Takes back what the first step showed: outside the tilt models there is no tilt correction
    // to choose.
    ShowAndEnable({CorComp}, false);
  }
  // Comes after the general set-up so that the W row and the pitch and roll group end up with
  // their own conditions, which are narrower than showing or hiding by heading type.
  ShowAndEnable({rangeFields[4], rangeFields[5], LabelW}, HasW());
  ShowAndEnable({CorrCompPR}, OffersCompassPitchRollCorrection(c.type, c.firmware));
}

bool TDCompassForm::Execute(CompassSettings& s, const CompassContext& c, PSpikeRecord spike) {
  // Kept for the range buttons, which read the context while the dialog is open.
  context_ = c;
  type_ = c.type;
  const bool tiltCompass = IsQbxTiltModel(type_);
  CompBoundarySpn->setValue(s.boundary);
  SetUpForType(c);
  if (tiltCompass) {
    CorComp->setChecked(s.tiltCorrection);
    BigTiltLast->setChecked(s.lastOnBigTilt);
    BigGvectorLast->setChecked(s.lastOnBigAcceleration);
  }
  Aadj->setChecked(!s.adjust);
  // Qt emits toggled only when the state changes. If the box already had this state, setChecked is
  // silent, so the signal is sent by hand to bring the visibility of the offset group into line.
  Q_EMIT Aadj->toggled(Aadj->isChecked());
  // Every type shows its stored offset, so that OK with the adjustment on keeps it.
  Xad->SetItemIndex(s.offset < 0 ? 1 : 0);
  XOV->setValue(std::min(999999.0, std::fabs(s.offset)));
  CB2->setChecked(s.adjustAtRetrieve);
  lastDefined_ = s.range;
  // SetUpForType has shown the range group for these types; the toggled signal below hides it
  // again when no new range is set.
  if (RangesOffered()) {
    NewOr->setChecked(!s.newRange);
    Q_EMIT NewOr->toggled(NewOr->isChecked());
    // A stored new range is shown first. Without one the calibration values serve as the starting
    // point, with the W pair taken from the settings where the calibration has only X and Y.
    if (s.newRange) {
      ShowRanges(s.range);
    } else if (IsMagneticFieldModel(type_)) {
      ShowRanges(c.calibrationUVW);
    } else {
      const auto& xy = c.calibrationXY;
      ShowRanges({xy[0], xy[1], xy[2], xy[3], s.range[4], s.range[5]});
    }
    CB3->setChecked(s.newRangeAtRetrieve);
  }
  UPR2CC->setChecked(s.pitchRollOn);
  PCorr->setValue(s.pitch);
  RCorr->setValue(s.roll);
  // Clears a message left from an earlier run of the same dialog object.
  RangeError->hide();
  SingleSpikeFrame1->SetRecord(spike);
  if (ShowModal() != QDialog::Accepted) return false;
  // Reached only after OK, so a cancelled dialog never commits the spike edits.
  SingleSpikeFrame1->CommitChanges();

  s.boundary = uint16_t(CompBoundarySpn->value());
  s.adjust = !Aadj->isChecked();
  // Applying the offset at retrieval is stored only together with the adjustment itself, even if
  // the hidden box is still ticked.
  s.adjustAtRetrieve = s.adjust && CB2->isChecked();
  // With the adjustment off the stored offset stays. With it on, Subtract and 12.50 give -12.5.
  if (s.adjust) s.offset = Xad->ItemIndex() == 1 ? -XOV->value() : XOV->value();
  if (RangesOffered()) {
    s.newRange = !NewOr->isChecked();
    s.newRangeAtRetrieve = s.newRange && CB3->isChecked();
    if (s.newRange)
      for (size_t i = 0; i < (HasW() ? 6u : 4u); ++i) s.range[i] = uint16_t(rangeFields[i]->value());
  }
  // Only for these types were the three boxes filled from the settings, so only then are they read
  // back.
  if (tiltCompass) {
    s.tiltCorrection = CorComp->isChecked();
    s.lastOnBigTilt = BigTiltLast->isChecked();
    s.lastOnBigAcceleration = BigGvectorLast->isChecked();
  }
  s.pitchRollOn = UPR2CC->isChecked();
  // Switching the correction off keeps the stored angles for the next time it is switched on.
  if (s.pitchRollOn) {
    s.pitch = PCorr->value();
    s.roll = RCorr->value();
  }
  return true;
}

}  // namespace velmora
