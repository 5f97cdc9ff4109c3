/*
 * Edits how pressure and depth are recalculated: gravity, density, temperature corrections, linear
 * drift, a frozen temperature step, offset and spikes. Execute loads the definition and settings
 * into the widgets, shows the form, and after OK reads the widgets back. The context's recorder
 * type, firmware and modes decide which controls appear, and the same flags steer the reading
 * back, so both halves have to change together. Small click handlers keep the enabled states in
 * step while the dialog is open. The form's own text entries are parsed only after it has closed.
 */
#include "calibration/ui/pressure_definition_form.h"
#include "calibration/ui/range_spin.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>

#include "calibration/text_input.h"
#include "core/calibration_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/message_box.h"

namespace velmora {

namespace {

// A number typed with "." or ",".
std::optional<double> NumberOf(const QString& text) {
  // Yields nothing when ParseNumber throws or the number is not finite, so callers can choose
  // their own fallback instead of handling exceptions.
  std::string s = text.trimmed().toStdString();
  const auto comma = s.find(',');
  // Only the first comma is replaced, and it counts as a decimal point: "19,5" becomes 19.5 and
  // "1,000" becomes 1.000, not a thousand.
  if (comma != std::string::npos) s[comma] = '.';
  try {
    const double v = double(ParseNumber(s));
    if (std::isfinite(v)) return v;
  } catch (const std::exception&) {}
  return std::nullopt;
}

// Execute calls this after the dialog has closed, so it tells the user that a value was refused
// but can't send them back to the field.
void Error(const char* caption, const char* text) { ShowMessageBox(caption, text, MB_ICONERROR | MB_SETFOREGROUND); }

}  // namespace

TDRPForm::TDRPForm(QWidget* parent)
    : TMasterForm(parent),
      DepthBox(new QGroupBox(QStringLiteral("Depth calculation (g) :"))),
      DensityBox(new QGroupBox(QStringLiteral("Depth calculation (Density):"))),
      LineBox(new QGroupBox(QStringLiteral("Pressure linear adjustment"))),
      LMGBox(new QGroupBox),
      OutCalRangeBox(new QGroupBox(QStringLiteral("Linear estimation outside calibration range"))),
      FreezeTempCorrInStepGroup(new QGroupBox(QStringLiteral("Freeze temperature correction in pressure step"))),
      DSBtn(new QRadioButton(QStringLiteral("Use standard acceleration of gravity : 9.81"))),
      DUBtn(new QRadioButton(QStringLiteral("User defined g:  ( 9.78 - 9.832 )"))),
      DLatBtn(new QRadioButton(QStringLiteral("Use location, Latitude enhancement "))),
      LadRbt(new QRadioButton(QStringLiteral("No linear adjustment"))),
      LdRbt(new QRadioButton(QStringLiteral("Linear adjustment value (mBAR)"))),
      LMSub(new QRadioButton(QStringLiteral("Negative slope correction"))),
      LMAdd(new QRadioButton(QStringLiteral("Positive slope correction"))),
      ReDepthG(new QLineEdit),
      T(new QLineEdit),
      TLC(new QLineEdit),
      FTemp(new QLineEdit),
      DLatD(RangeSpin(-90, 90)),
      DLatM(RangeSpin(0, 60)),
      DLatS(RangeSpin(0, 59)),
      LAV(RangeSpin(0, 999999)),
      LAT(RangeSpin(1, 9999)),
      FromPoint(RangeSpin(0, 9999999)),
      ToPoint(RangeSpin(0, 9999999)),
      DLatSouth(new QCheckBox(QStringLiteral("South"))),
      USWD(new QCheckBox(QStringLiteral("Recorder measures in seawater"))),
      AtRDcb(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      TP(new QCheckBox(QStringLiteral("Perform fixed temperature correction"))),
      CorrectionTemperatureChk(new QCheckBox(QStringLiteral("Disable temperature correction in pressure calculation"))),
      CorrectionInnerTemperatureChk(
          new QCheckBox(QStringLiteral("Disable inner temperature correction in pressure calculation"))),
      UnitBarCorrectionChk(new QCheckBox(QStringLiteral("Unit Bar Correction"))),
      AtmCorrectionChk(new QCheckBox(QStringLiteral("1 ATM correction"))),
      TempCorrWithPress(new QCheckBox(QStringLiteral("Enable temperature load correction"))),
      Override_Type_TLC(new QCheckBox(QStringLiteral("Override_SensorType_TLC"))),
      COCR(new QCheckBox(QStringLiteral("Use linear estimation outside calibration "))),
      UCOCRNt(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      FreezeStep(new QCheckBox(QStringLiteral("Use fixed temperatur correction in pressure step"))),
      Tl(new QLabel(QStringLiteral("Fixed reference temperature (°C)"))),
      TLClb(new QLabel(QStringLiteral("Temperature load correction (%)"))),
      OffSetFrame(new TOffSetFrame(QStringLiteral("Pressure offset adjustment"), QStringLiteral(" [mBAR]"))),
      SingleSpikeFrame1(new TSingleSpikeFrame),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("DRPForm"));
  setWindowTitle(QStringLiteral("Pressure Reconvert Definition "));
  // The limit also cuts text set by setText. Five characters hold a value such as "-12.5", which
  // fits the one decimal that Execute writes.
  T->setMaxLength(5);
  TLC->setMaxLength(7);
  DSBtn->setChecked(true);
  // The explicit group makes the three gravity choices exclusive, so checking one in code also
  // unchecks the others. SeawaterClick relies on this.
  auto* gravity = new QButtonGroup(this);
  for (QRadioButton* b : {DSBtn, DUBtn, DLatBtn}) gravity->addButton(b);
  auto* depth = new QGridLayout(DepthBox);
  depth->addWidget(DSBtn, 0, 0, 1, 4);
  depth->addWidget(DUBtn, 1, 0, 1, 2);
  depth->addWidget(ReDepthG, 1, 2, 1, 2);
  depth->addWidget(DLatBtn, 2, 0, 1, 4);
  depth->addWidget(new QLabel(QStringLiteral("Latitude")), 3, 0);
  depth->addWidget(DLatD, 3, 1);
  depth->addWidget(new QLabel(QStringLiteral("Deg")), 3, 2);
  depth->addWidget(DLatSouth, 3, 3);
  depth->addWidget(DLatM, 4, 1);
  depth->addWidget(new QLabel(QStringLiteral("Min")), 4, 2);
  depth->addWidget(DLatS, 5, 1);
  depth->addWidget(new QLabel(QStringLiteral("Sec")), 5, 2);
  auto* density = new QVBoxLayout(DensityBox);
  density->addWidget(new QLabel(QStringLiteral("Seawater density: 1.026")));
  density->addWidget(USWD);
  density->addWidget(AtRDcb);
  auto* reference = new QHBoxLayout;
  reference->addWidget(TP);
  reference->addWidget(Tl);
  reference->addWidget(T);
  auto* tlc = new QHBoxLayout;
  tlc->addWidget(TempCorrWithPress);
  tlc->addWidget(TLClb);
  tlc->addWidget(TLC);
  tlc->addWidget(Override_Type_TLC);
  auto* onOff = new QButtonGroup(this);
  onOff->addButton(LadRbt);
  onOff->addButton(LdRbt);
  // LMSub and LMAdd need no button group: as radio buttons with LMGBox as their common parent they
  // exclude each other, apart from the on/off pair in LineBox.
  auto* sign = new QVBoxLayout(LMGBox);
  sign->addWidget(LMSub);
  sign->addWidget(LMAdd);
  auto* line = new QGridLayout(LineBox);
  line->addWidget(LadRbt, 0, 0, 1, 2);
  line->addWidget(LdRbt, 1, 0);
  line->addWidget(LAV, 1, 1);
  line->addWidget(LMGBox, 2, 0, 1, 2);
  line->addWidget(new QLabel(QStringLiteral("Time span (days)")), 3, 0);
  line->addWidget(LAT, 3, 1);
  auto* estimation = new QVBoxLayout(OutCalRangeBox);
  estimation->addWidget(new QLabel(QStringLiteral("Note: This overrides OOR  correction definition")));
  estimation->addWidget(COCR);
  estimation->addWidget(UCOCRNt);
  auto* freeze = new QGridLayout(FreezeTempCorrInStepGroup);
  freeze->addWidget(FreezeStep, 0, 0, 1, 2);
  freeze->addWidget(new QLabel(QStringLiteral("From")), 1, 0);
  freeze->addWidget(FromPoint, 1, 1);
  freeze->addWidget(new QLabel(QStringLiteral("To")), 2, 0);
  freeze->addWidget(ToPoint, 2, 1);
  freeze->addWidget(new QLabel(QStringLiteral("Temp.(°C)")), 3, 0);
  freeze->addWidget(FTemp, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* left = new QVBoxLayout;
  left->addWidget(DepthBox);
  left->addWidget(DensityBox);
  left->addLayout(reference);
  for (QWidget* w : {CorrectionTemperatureChk, CorrectionInnerTemperatureChk, UnitBarCorrectionChk, AtmCorrectionChk})
    left->addWidget(w);
  left->addLayout(tlc);
  left->addWidget(FreezeTempCorrInStepGroup);
  auto* right = new QVBoxLayout;
  right->addWidget(LineBox);
  right->addWidget(OutCalRangeBox);
  right->addWidget(OffSetFrame);
  right->addWidget(SingleSpikeFrame1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(content());
  layout->addLayout(columns);
  PlaceButtons(buttons);
  // Only the spike frame can keep the dialog open. The gravity and temperature texts are not
  // looked at here but in Execute, once the form has been accepted.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (SingleSpikeFrame1->InputAccepted()) accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // clicked fires on user action and not on setChecked, so code that checks one of these buttons
  // has to call GravityChoice itself.
  for (QRadioButton* b : {DSBtn, DUBtn, DLatBtn}) connect(b, &QRadioButton::clicked, this, [this] { GravityChoice(); });
  connect(USWD, &QCheckBox::clicked, this, [this] { SeawaterClick(); });
  connect(TP, &QCheckBox::clicked, this, [this] { ShowReference(); });
  // toggled, unlike clicked, also fires when Execute sets the box, so TLC may be switched during
  // loading; Execute sets its final state afterwards.
  connect(Override_Type_TLC, &QCheckBox::toggled, this, [this](bool on) { TLC->setEnabled(on); });
  connect(TempCorrWithPress, &QCheckBox::clicked, this, [this](bool on) {
    // The override box and TLC are on view only for these types in production mode, so in other
    // cases there is nothing to switch. context_ holds what the latest Execute was given.
    if (!HasTemperatureLoadCorrection(context_.type) || !context_.productionMode) return;
    Override_Type_TLC->setEnabled(on);
    // Turning the correction on does not open the coefficient by itself; the override must be
    // ticked as well.
    TLC->setEnabled(on && Override_Type_TLC->isChecked());
  });
  // Captured by value in the two connections below, because this local is gone when the
  // constructor returns.
  const auto drift = [this](bool on) {
    LMGBox->setVisible(on);
    for (QWidget* w : {static_cast<QWidget*>(LMGBox), static_cast<QWidget*>(LAV), static_cast<QWidget*>(LAT)})
      w->setEnabled(on);
  };
  connect(LadRbt, &QRadioButton::clicked, this, [drift] { drift(false); });
  connect(LdRbt, &QRadioButton::clicked, this, [drift] { drift(true); });
}

// Derives the enabled state from the radio buttons alone, so it can be called after any change to
// them, whether by the user or by code.
void TDRPForm::GravityChoice() {
  ReDepthG->setEnabled(DUBtn->isChecked());
  for (QWidget* w : {static_cast<QWidget*>(DLatD), static_cast<QWidget*>(DLatM), static_cast<QWidget*>(DLatS),
                     static_cast<QWidget*>(DLatSouth)})
    w->setEnabled(DLatBtn->isChecked());
}

// The latitude choice exists only for a recorder in seawater.
void TDRPForm::SeawaterClick() {
  // The choice moves to standard gravity before DLatBtn is disabled. Otherwise a disabled button
  // would stay checked and Execute would still store a latitude.
  if (!USWD->isChecked() && DLatBtn->isChecked()) DSBtn->setChecked(true);
  DLatBtn->setEnabled(USWD->isChecked());
  GravityChoice();
}

void TDRPForm::ShowReference() {
  // In this mode the reference temperature stays on view whatever TP says. The test matches
  // pressureOnly in Execute and has to stay the same as it.
  if (context_.subTypeActive && context_.sensorMode == 2) return;
  Tl->setVisible(TP->isChecked());
  T->setVisible(TP->isChecked());
  Tl->setEnabled(TP->isChecked());
  T->setEnabled(TP->isChecked());
}

// Returns true only after OK. A refused gravity or reference temperature is reported but does not
// change that result, since the other entries are stored all the same.
bool TDRPForm::Execute(PressureDefinition& d, PressureSettings& s, const PressureDialogContext& c) {
  // Saved first, because ShowReference and the TempCorrWithPress handler read it while the dialog
  // is open.
  context_ = c;
  const bool model26 = CorrectsWithInnerTemperature(c.type);
  const bool usb = HasTemperatureLoadCorrection(c.type);
  // These four flags are worked out once and used both before and after ShowModal, so a value is
  // read back under the same condition that put it on view.
  const bool type2Option = OffersTemperatureWithPressure(c.type, c.firmware) && c.fennick && !c.subTypeActive;
  const bool pressureOnly = c.subTypeActive && c.sensorMode == 2;
  // Sensor corrections.
  CorrectionInnerTemperatureChk->setVisible(model26);
  CorrectionTemperatureChk->setVisible(!model26);
  for (QWidget* w : {static_cast<QWidget*>(TempCorrWithPress), static_cast<QWidget*>(TLC), static_cast<QWidget*>(TLClb),
                     static_cast<QWidget*>(Override_Type_TLC)}) {
    // All four start hidden, since the branches below only switch controls on and an earlier
    // Execute on this form may have left them visible.
    w->setVisible(false);
    w->setEnabled(false);
  }
  if (type2Option) {
    TempCorrWithPress->setVisible(true);
    TempCorrWithPress->setEnabled(true);
    TempCorrWithPress->setChecked(d.type2Fw21Option);
  }
  if (usb) {
    TempCorrWithPress->setVisible(true);
    TempCorrWithPress->setEnabled(true);
    // TempCorrWithPress serves two settings. If both flags hold, this later value is the one
    // shown, and on OK the box is written to both.
    TempCorrWithPress->setChecked(s.withPress);
    if (c.productionMode) {
      for (QWidget* w :
           {static_cast<QWidget*>(TLC), static_cast<QWidget*>(TLClb), static_cast<QWidget*>(Override_Type_TLC)}) {
        w->setVisible(true);
        w->setEnabled(true);
      }
      Override_Type_TLC->setChecked(s.withPress2);
      // Shown as a percentage with three decimals: 0.0023 appears as "0.230". Finer digits are
      // rounded away and do not come back on reading.
      TLC->setText(QString::number(double(d.tlcCoefficient * 100), 'f', 3));
      TLC->setEnabled(s.withPress2);
    }
  }
  CorrectionInnerTemperatureChk->setChecked(d.disablePreTempCorrection);
  CorrectionTemperatureChk->setChecked(d.pressCurChk);
  OffSetFrame->SetValues(d.offset, false);
  UnitBarCorrectionChk->setVisible(model26);
  UnitBarCorrectionChk->setChecked(d.unitBarCorrection);
  AtmCorrectionChk->setVisible(false);
  // The box stays hidden but is still loaded, because its state is copied back after OK. Without
  // this line a state left in the box would replace the stored flag.
  AtmCorrectionChk->setChecked(d.atmCorrection);
  // Depth, density and reference temperature.
  SingleSpikeFrame1->SetRecord(d.spike);
  ReDepthG->setText(QString::number(double(s.depthG), 'f', 5));
  // Has to come before the gravity choice below, which reads USWD to decide whether latitude may
  // be used.
  USWD->setChecked(d.useSWD);
  AtRDcb->setChecked(d.densityAdjusAtRetrieve);
  DepthBox->setVisible(c.depthUnit);
  DensityBox->setVisible(c.depthUnit);
  DepthBox->setEnabled(c.depthUnit);
  DensityBox->setEnabled(c.depthUnit);
  if (c.depthUnit) {
    // User gravity wins over latitude if both flags are set, and latitude also needs seawater.
    // Whatever is left falls to standard gravity.
    if (s.userGravityOn) {
      DUBtn->setChecked(true);
      s.depthLatitudeOn = false;
    } else if (s.depthLatitudeOn && USWD->isChecked()) {
      DLatBtn->setChecked(true);
      const LatitudeParts p = LatitudeToParts(s.latitude);
      DLatD->setValue(p.degrees);
      DLatM->setValue(p.minutes);
      DLatS->setValue(p.seconds);
      DLatSouth->setChecked(p.south);
    } else {
      DSBtn->setChecked(true);
    }
    // The setChecked calls above run no click handlers, so the dependent controls are brought in
    // line here.
    DLatBtn->setEnabled(USWD->isChecked());
    GravityChoice();
  }
  if (pressureOnly) {
    TP->setVisible(true);
    TP->setEnabled(false);
    // The correction is compulsory in this mode, so TP is ticked and locked, and the temperature
    // comes from d.justPTref instead of s.pressTcorRef.
    TP->setChecked(true);
    Tl->setVisible(true);
    T->setVisible(true);
    T->setEnabled(true);
    d.tempCorPonly = true;
    T->setText(QString::number(double(d.justPTref), 'f', 1));
  } else if (c.pressureModel) {
    TP->setVisible(true);
    TP->setEnabled(true);
    TP->setChecked(s.pressTcorOn);
    // Follows TP's setChecked, because it shows or hides the temperature field by that state.
    ShowReference();
    T->setText(QString::number(double(s.pressTcorRef), 'f', 1));
  } else {
    TP->setVisible(false);
    // Unticking the hidden box matters: after OK it leads to the branch that turns s.pressTcorOn
    // off.
    TP->setChecked(false);
    Tl->setVisible(false);
    T->setVisible(false);
  }
  (s.driftOn ? LdRbt : LadRbt)->setChecked(true);
  // Repeats what the drift handlers do, as they answer clicks and not the setChecked above.
  LMGBox->setVisible(s.driftOn);
  for (QWidget* w : {static_cast<QWidget*>(LMGBox), static_cast<QWidget*>(LAV), static_cast<QWidget*>(LAT)})
    w->setEnabled(s.driftOn);
  // The amount is stored signed but shown as a size plus a slope choice: -250 appears as 250 with
  // LMSub checked, and 0 counts as positive.
  LAV->setValue(std::abs(s.driftAmount));
  // The field starts at 1, so a stored 0 is shown as 1 and the drift rate is not worked out over
  // zero days.
  LAT->setValue(s.driftDays);
  (s.driftAmount < 0 ? LMSub : LMAdd)->setChecked(true);
  UCOCRNt->setChecked(d.ocrLinCalcAtRetrieve);
  COCR->setChecked(s.ocrLinCalc);
  FreezeStep->setChecked(d.useFreeze);
  FromPoint->setValue(d.freezeFrom);
  ToPoint->setValue(d.freezeTo);
  // The 'g' format drops trailing zeros, so 19.49 shows as "19.49" and not as a long row of
  // digits.
  FTemp->setText(QString::number(double(d.freezeTemp), 'g', 15));
  if (ShowModal() != QDialog::Accepted) return false;

  // Sensor corrections.
  if (type2Option) d.type2Fw21Option = TempCorrWithPress->isChecked();
  // The three branches follow which correction box was on view. disablePreTempCorrection is
  // written only in the model26 branch and otherwise keeps its value.
  if (usb) {
    d.pressCurChk = CorrectionTemperatureChk->isChecked();
    s.withPress = TempCorrWithPress->isChecked();
    // Outside production mode, or with the correction off, the stored coefficient and override
    // flag are left alone.
    if (c.productionMode && s.withPress) {
      s.withPress2 = Override_Type_TLC->isChecked();
      // Turns the percentage back into a fraction: "0,25" gives 0.0025. With the override off, or
      // with unreadable text, the coefficient becomes 0.0023 and no message appears.
      const std::optional<double> percent = s.withPress2 ? NumberOf(TLC->text()) : std::nullopt;
      d.tlcCoefficient = percent ? *percent / 100 : 0.0023L;
    }
  } else if (model26) {
    d.disablePreTempCorrection = CorrectionInnerTemperatureChk->isChecked();
    d.pressCurChk = CorrectionTemperatureChk->isChecked();
  } else {
    d.pressCurChk = CorrectionTemperatureChk->isChecked();
  }
  d.offset = OffSetFrame->GetValues();
  d.unitBarCorrection = UnitBarCorrectionChk->isChecked();
  d.atmCorrection = AtmCorrectionChk->isChecked();
  // Depth.
  if (c.depthUnit) {
    // Reached only with a depth unit. Without one, the gravity and density controls were hidden
    // and the stored choices stay as they are.
    if (DUBtn->isChecked()) {
      s.userGravityOn = true;
      const std::optional<long double> g = UserGravity(ReDepthG->text().toStdString());
      if (!g) Error("g -input fault", "User g outside margins");
      // A g that UserGravity refuses is replaced by the standard value after the message, while
      // the user-gravity choice itself stays on.
      s.depthG = g ? *g : kStandardGravity;
      // Derived from the g just stored, so it has to follow it: 9.81 gives about 10.19 metres per
      // bar.
      s.metersPerBar = 100 / s.depthG;
      s.depthLatitudeOn = false;
    } else if (DLatBtn->isChecked()) {
      s.depthLatitudeOn = true;
      s.userGravityOn = false;
      // Joins the three spin boxes and the South box into one latitude, the reverse of
      // LatitudeToParts used when loading.
      s.latitude = LatitudeFromParts({DLatD->value(), DLatM->value(), DLatS->value(), DLatSouth->isChecked()});
    } else {
      s.userGravityOn = false;
      s.depthLatitudeOn = false;
    }
    d.useSWD = USWD->isChecked();
    d.densityAdjusAtRetrieve = AtRDcb->isChecked();
  }
  // Placed after the accepted check, so a cancelled dialog does not commit the spike entries.
  SingleSpikeFrame1->CommitChanges();
  // A reference temperature outside -3 .. 40 °C is refused: the previous one stays.
  const std::optional<double> reference = NumberOf(T->text());
  // Unreadable text is treated like a value out of range. The && also keeps an empty optional from
  // being dereferenced.
  const bool referenceOk = reference && ReferenceTemperatureInRange(*reference);
  // Tested before TP, which is ticked in this mode too; the other order would put the temperature
  // into s.pressTcorRef instead of d.justPTref.
  if (pressureOnly) {
    d.tempCorPonly = true;
    if (referenceOk)
      d.justPTref = *reference;
    else
      Error("Pressure Correction Temperatur", "Pressure Correction Temp. Ref. value outside range: (-3°C or 40°C)");
  } else if (TP->isChecked()) {
    // The correction is switched on even when the new reference is refused, and it then works with
    // the earlier one.
    s.pressTcorOn = true;
    if (referenceOk)
      s.pressTcorRef = *reference;
    else
      Error("Fixed Pressure Correction Temperatur",
            "Fixed Pressure Correction Temp. Ref. value outside range: (-3°C or 40°C)");
  } else {
    s.pressTcorOn = false;
  }
  s.driftOn = LdRbt->isChecked();
  // With drift off, the amount, days and rate are kept, so the dialog shows the old figures next
  // time.
  if (s.driftOn) {
    // Puts the sign back: 250 with LMSub checked is stored as -250. The rate below is computed
    // from this signed amount, so it has to come last.
    s.driftAmount = LMSub->isChecked() ? -LAV->value() : LAV->value();
    s.driftDays = uint16_t(LAT->value());
    s.driftRate = PressureDriftRate(s.driftAmount, s.driftDays);
  }
  s.ocrLinCalc = COCR->isChecked();
  d.ocrLinCalcAtRetrieve = UCOCRNt->isChecked();
  d.useFreeze = FreezeStep->isChecked();
  // The points and temperature are taken over only while freezing is on; otherwise the earlier
  // ones remain for later use.
  if (d.useFreeze) {
    d.freezeFrom = FromPoint->value();
    d.freezeTo = ToPoint->value();
    // Unreadable text leaves the earlier temperature in place without a message.
    if (const std::optional<double> t = NumberOf(FTemp->text())) d.freezeTemp = *t;
  }
  return true;
}

}  // namespace velmora
