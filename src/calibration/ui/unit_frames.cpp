/*
 * Provides one small frame for each kind of unit setting and the dialog that stacks them.
 * TUnitFrame builds the common form, an optional radio group above a decimals field, and its
 * subclasses supply the texts and limits or add further widgets. The dialog loads every frame,
 * hidden or not, because on OK it also reads every frame back. The position of a radio item stands
 * for the stored unit value, so the order of the item texts must follow the enumerations.
 */
#include "calibration/ui/unit_frames.h"
#include "core/calibration_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/recorder_families.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora {

TUnitFrame::TUnitFrame(const QString& groupCaption, const QStringList& items, const QString& label, int maxDecimals,
                       int columns, QWidget* parent)
    : QFrame(parent), decimalsLabel(new QLabel(label)), decimals(new QSpinBox) {
  setFrameShape(QFrame::StyledPanel);
  // The field limits what SetValues gives it, so with a maximum of 4 a stored 6 shows as 4, and 4
  // is what OK stores.
  decimals->setRange(0, maxDecimals);
  auto* layout = new QVBoxLayout(this);
  // With no items group stays null; SetUnit then does nothing and Unit returns 0.
  if (!items.isEmpty()) {
    group = new TRadioGroup(groupCaption, items, columns);
    layout->addWidget(group);
  }
  auto* row = new QHBoxLayout;
  row->addWidget(decimalsLabel);
  row->addWidget(decimals);
  row->addStretch();
  layout->addLayout(row);
}

// The inner flag changes only the caption. Both variants share the same items and the same limit
// of 4 decimals.
TUnitsTFrame::TUnitsTFrame(bool inner, QWidget* parent)
    : TUnitFrame(inner ? QStringLiteral("Inner temperature units:") : QStringLiteral("Temperature units:"),
                 {QStringLiteral("Celsius [°C]"), QStringLiteral("Fahrenheit [°F]")},
                 QStringLiteral("Number of decimals(0-4):"), 4, 1, parent) {}

void TUnitsTFrame::SetValues(const TUnitsT& v) {
  SetUnit(v.FType);
  decimals->setValue(v.FDecimals);
}

// The loop uses each pressure code as an item index too, so the codes from eBar to ePSI must match
// the order of these four texts.
TUnitsPFrame::TUnitsPFrame(QWidget* parent)
    : TUnitFrame(QStringLiteral("Pressure units"),
                 {QStringLiteral("Pressure (Bar)"), QStringLiteral("Depth (m)"), QStringLiteral("Depth (fthm)"),
                  QStringLiteral("Pressure (psi)")},
                 QStringLiteral("Number of decimals(0-4)"), 4, 1, parent) {
  // Each item carries its pressure code.
  for (int code = eBar; code <= ePSI; ++code) group->Item(code)->setProperty("pressureCode", code);
}

TUnitsP TUnitsPFrame::GetValues() const {
  const int index = group->ItemIndex();
  // The code is read from the item itself. A negative index means no choice and falls back to code
  // 0, since there is no item to ask.
  const int code = index < 0 ? 0 : group->Item(index)->property("pressureCode").toInt();
  return {TPressure(code), decimals->value()};
}

void TUnitsPFrame::SetValues(const TUnitsP& v) {
  SetUnit(v.FType);
  decimals->setValue(v.FDecimals);
}

TUnitsLFrame::TUnitsLFrame(QWidget* parent)
    : TUnitFrame(QStringLiteral("Light units"), {QStringLiteral("Lux (lx)"), QStringLiteral("Footcandle (lm/sqft)")},
                 QStringLiteral("Number of decimals(0-6)"), 6, 1, parent) {}

void TUnitsLFrame::SetValues(const TUnitsL& v) {
  SetUnit(v.FType);
  decimals->setValue(v.FDecimals);
}

TUnitsLCFrame::TUnitsLCFrame(QWidget* parent)
    : TUnitFrame(QStringLiteral("Load cell units:"), {QStringLiteral("Kilogram [kg]"), QStringLiteral("Pound [lb]")},
                 QStringLiteral("Number of decimals(0-4):"), 4, 1, parent) {}

void TUnitsLCFrame::SetValues(const TUnitsLC& v) {
  SetUnit(v.FType);
  decimals->setValue(v.FDecimals);
}

TUnitsPRFrame::TUnitsPRFrame(QWidget* parent)
    : TUnitFrame(
          QStringLiteral("Compass definition"),
          {QStringLiteral("4 point compass"), QStringLiteral("8 point compass"), QStringLiteral("16 point compass")},
          QStringLiteral("Number of decimals:  (0-1)"), 1, 3, parent),
      Label4(new QLabel),
      Label5(new QLabel) {
  // The cast holds because the base constructor installs a QVBoxLayout on the frame.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(0, Label5);
  // Inserted at 0 after Label5, so Label4 ends up on top, with Label5 next and the radio group
  // below both.
  layout->insertWidget(0, Label4);
}

// The recorder type decides what is visible. A tilt-only or pitch and roll model loses the compass
// group but keeps its decimals. A compass-only model keeps the group and loses the decimals. Any
// other type shows both, along with the second label.
void TUnitsPRFrame::SetValues(const TUnitsPR& v, int type) {
  const bool tiltOnly = HasTiltOnlyUnits(type);
  const bool pitchRoll = IsPitchRollModel(type);
  const bool compassOnly = IsTwoAxisCompassModel(type);
  Label4->setText(pitchRoll     ? QStringLiteral("Pitch, Roll units are (-90° -> 90°)")
                  : compassOnly ? QStringLiteral("Compass heading is fixed (0° -> 360°)")
                                : QStringLiteral("Tilt units are (-90° <-> 90°)"));
  const bool compassUnits = !tiltOnly && !pitchRoll && !compassOnly;
  Label5->setText(compassUnits ? QStringLiteral("Compass units are (0°<->360°)") : QString());
  Label5->setVisible(compassUnits);
  // Wider than compassUnits: a compass-only model still offers its 4, 8 or 16 points, although
  // Label4 already names its heading range.
  const bool compass = !tiltOnly && !pitchRoll;
  group->setVisible(compass);
  SetUnit(v.FType);  // also while hidden, so OK stores what was loaded
  decimalsLabel->setVisible(!compassOnly);
  decimals->setVisible(!compassOnly);
  // The layout sizes the frame to what it shows: a fixed height squeezed the labels and the
  // decimals field out of sight.
  decimals->setValue(v.FDecimals);
}

TUnitsPuFrame::TUnitsPuFrame(QWidget* parent)
    : TUnitFrame({}, {}, QStringLiteral("Number of decimals(0-3):"), 3, 1, parent), CoSpn(new QSpinBox) {
  // The inherited decimals field serves the PU value, and this one holds the Co2 value.
  CoSpn->setRange(0, 3);
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(0, new QLabel(QStringLiteral("Pasteurisation units are fixed to (PU) ")));
  auto* co2 = new QHBoxLayout;
  co2->addWidget(new QLabel(QStringLiteral("Co2 units are fixed to (g/l) ")));
  co2->addWidget(new QLabel(QStringLiteral("Number of decimals(0-3):")));
  co2->addWidget(CoSpn);
  co2->addStretch();
  layout->addLayout(co2);
}

void TUnitsPuFrame::SetValues(const TUnitsPu& v) {
  decimals->setValue(v.FDecimalsPu);
  CoSpn->setValue(v.FDecimalsCo2);
}

namespace {

// A group with one decimals field 0..4; a typed value is limited to the range.
QSpinBox* DecimalsGroup(QVBoxLayout* layout, const QString& caption, const QString& label) {
  // The box needs no parent here: adding it to the frame's layout hands it over to the frame. The
  // returned spin box belongs to the box, so callers must not delete it.
  auto* box = new QGroupBox(caption);
  auto* row = new QHBoxLayout(box);
  auto* spin = new QSpinBox;
  spin->setRange(0, 4);
  row->addWidget(new QLabel(label));
  row->addWidget(spin);
  row->addStretch();
  layout->addWidget(box);
  return spin;
}

}  // namespace

TUnitsSFrame::TUnitsSFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  // SalSpn gets its value only here and from the same layout call order the user sees: salinity
  // first, conductivity below.
  SalSpn = DecimalsGroup(layout, QStringLiteral("Salinity (PSU)"), QStringLiteral("Number of decimals(0-4)"));
  ConSpn = DecimalsGroup(layout, QStringLiteral("Conductivity [mS/cm]"), QStringLiteral("Number of decimals(0-4)"));
}

void TUnitsSFrame::SetValues(const TUnitsS& v) {
  SalSpn->setValue(v.FSalDecimals);
  ConSpn->setValue(v.FConDecimals);
}

TUnitsVFrame::TUnitsVFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  ND = DecimalsGroup(layout, QStringLiteral("Sound Velocity [m/sec]"), QStringLiteral("Number of decimals(0-4):"));
}

TUnitSettingsForm::TUnitSettingsForm(QWidget* parent)
    : TMasterForm(parent),
      T(new TUnitsTFrame(false)),
      Ti(new TUnitsTFrame(true)),
      Pu(new TUnitsPuFrame),
      P(new TUnitsPFrame),
      L(new TUnitsLFrame),
      LC(new TUnitsLCFrame),
      PR(new TUnitsPRFrame),
      S(new TUnitsSFrame),
      V(new TUnitsVFrame),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("UnitSettingsForm"));
  setWindowTitle(QStringLiteral("Units"));
  OKBtn->setDefault(true);
  auto* layout = new QVBoxLayout(content());
  // This order is the order on screen. The element type is spelled out because the frames have
  // different pointer types, from which a plain braced list could not be deduced.
  for (QWidget* frame : std::initializer_list<QWidget*>{T, Pu, P, Ti, L, LC, PR, S, V}) layout->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  // OK accepts without a check of its own, since the spin boxes and radio groups leave no free
  // text to refuse.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Hidden frames are filled as well. If one were skipped, StoreSettings would overwrite its setting
// with whatever the controls held from construction or an earlier run.
void TUnitSettingsForm::LoadSettings(const UnitsDialogSettings& s, const UnitFramesShown& shown, int recorderType) {
  setWindowTitle(QString::fromStdString(shown.caption));
  T->SetValues(s.t);
  T->setVisible(shown.temperature);
  Pu->SetValues(s.pu);
  Pu->setVisible(shown.pasteurisation);
  P->SetValues(s.p);
  P->setVisible(shown.pressure);
  // The depth items are hidden rather than removed, so the remaining ones keep their positions and
  // psi is still found at its own code. They are shown again when a later call allows depth.
  for (int depth : {int(eMeter), int(eFthm)}) P->group->Item(depth)->setVisible(!shown.pressureBarAndPsiOnly);
  Ti->SetValues(s.ti);
  Ti->setVisible(shown.innerTemperature);
  L->SetValues(s.l);
  L->setVisible(shown.light);
  LC->SetValues(s.lc);
  LC->setVisible(shown.loadCell);
  // The frame sets the visibility of its own parts by recorder type; the next line then shows or
  // hides it as a whole.
  PR->SetValues(s.pr, recorderType);
  PR->setVisible(shown.compass);
  S->SetValues(s.s);
  S->setVisible(shown.salinity);
  V->SetValues(s.v);
  V->setVisible(shown.salinity);
  // Sized as it shows: the frames' layouts count what they hold only once they are polished.
  setAttribute(Qt::WA_Resized, false);
}

void TUnitSettingsForm::StoreSettings(UnitsDialogSettings& s) const {
  s.t = T->GetValues();
  s.pu = Pu->GetValues();
  s.p = P->GetValues();
  s.ti = Ti->GetValues();
  s.l = L->GetValues();
  s.lc = LC->GetValues();
  s.pr = PR->GetValues();
  // Limited again: a value typed and confirmed with Enter never left its field.
  s.s = {std::clamp(S->SalSpn->value(), 0, 4), std::clamp(S->ConSpn->value(), 0, 4)};
  // The sound velocity decimals are a plain number, stored without a unit.
  s.v = std::clamp(V->GetValues(), 0, 4);
}

// The settings are passed for reading first and written only after acceptance, so a cancelled
// dialog changes nothing.
bool TUnitSettingsForm::Execute(UnitsDialogSettings& settings, const UnitFramesShown& shown, int recorderType) {
  LoadSettings(settings, shown, recorderType);
  if (ShowModal() != QDialog::Accepted) return false;
  StoreSettings(settings);
  return true;
}

}  // namespace velmora
