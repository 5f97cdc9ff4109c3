/*
 * Implements five modal dialogs that edit sensor settings for a reconversion. They share one
 * pattern: Execute copies the settings into the widgets, shows the dialog, returns false on Cancel
 * before writing anything, and after OK copies the widgets back. Four of them contain a spike
 * frame, which receives its record before the dialog opens and is told to commit only after OK.
 * The conductivity and light dialogs also share the drift group, which MakeDrift builds and
 * ShowDrift sets to the stored state.
 */
#include "calibration/ui/sensor_definition_forms.h"
#include "calibration/ui/range_spin.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora {

namespace {

// `spike`: the dialog's spike frame, whose fields must hold numbers before OK closes it.
QHBoxLayout* OkCancel(QPushButton*& ok, QPushButton*& cancel, QDialog* dialog, TSingleSpikeFrame* spike = nullptr) {
  // The new buttons are assigned through the references to the form's own OKBtn and CancelBtn, so
  // those must not be used before this call. The returned row has no owner until the caller adds
  // it to a layout.
  ok = new QPushButton(QStringLiteral("OK"));
  cancel = new QPushButton(QStringLiteral("Cancel"));
  ok->setDefault(true);
  // When InputAccepted returns false the dialog stays open with the entries as they are. Without a
  // spike frame OK closes it at once. The pointer is captured by value, so the frame must exist
  // before OkCancel is called.
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, spike] {
    if (!spike || spike->InputAccepted()) dialog->accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

// The linear adjustment group; `hideSign` hides the sign box with the adjustment off.
DriftControls MakeDrift(const QString& caption, const QString& valueCaption, QObject* owner, bool hideSign) {
  // The values must follow the member order of DriftControls: box, off, on, LMSub, LMAdd, sign
  // box, amount, days. The day field starts at 1, so the drift rate functions are never given a
  // span of zero days from it.
  DriftControls d{new QGroupBox(caption),
                  new QRadioButton(QStringLiteral("No linear adjustment")),
                  new QRadioButton(valueCaption),
                  new QRadioButton(QStringLiteral("Negative slope correction")),
                  new QRadioButton(QStringLiteral("Positive slope correction")),
                  new QGroupBox,
                  RangeSpin(0, 99999),
                  RangeSpin(1, 9999)};
  auto* onOff = new QButtonGroup(owner);
  onOff->addButton(d.LadRbt);
  onOff->addButton(d.LdRbt);
  // LMSub and LMAdd get no button group. They exclude each other through Qt's default for radio
  // buttons that share a parent, so they must stay together in LMGBox.
  auto* sign = new QVBoxLayout(d.LMGBox);
  sign->addWidget(d.LMSub);
  sign->addWidget(d.LMAdd);
  auto* grid = new QGridLayout(d.LineBox);
  grid->addWidget(d.LadRbt, 0, 0, 1, 2);
  grid->addWidget(d.LdRbt, 1, 0);
  grid->addWidget(d.LAV, 1, 1);
  grid->addWidget(d.LMGBox, 2, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Time span (days)")), 3, 0);
  grid->addWidget(d.LAT, 3, 1);
  d.LadRbt->setChecked(true);
  // `d` is a local struct of pointers, so the lambda takes a copy that outlives this function.
  const auto show = [d, hideSign](bool on) {
    // With `hideSign` false, switching off skips this line and the sign box stays visible but
    // greyed, as in the light form. With it true the box disappears, as in the conductivity form.
    if (hideSign || on) d.LMGBox->setVisible(on);
    for (QWidget* w : {static_cast<QWidget*>(d.LMGBox), static_cast<QWidget*>(d.LAV), static_cast<QWidget*>(d.LAT)})
      w->setEnabled(on);
  };
  QObject::connect(d.LadRbt, &QRadioButton::clicked, owner, [show] { show(false); });
  QObject::connect(d.LdRbt, &QRadioButton::clicked, owner, [show] { show(true); });
  return d;
}

// setChecked does not emit clicked, so the handlers made in MakeDrift do not run and their effect
// is repeated here. `hideSign` must be the value given to MakeDrift for the same group, or opening
// and clicking would treat the sign box differently.
void ShowDrift(const DriftControls& d, bool on, bool hideSign) {
  (on ? d.LdRbt : d.LadRbt)->setChecked(true);
  if (hideSign || on) d.LMGBox->setVisible(on);
  for (QWidget* w : {static_cast<QWidget*>(d.LMGBox), static_cast<QWidget*>(d.LAV), static_cast<QWidget*>(d.LAT)})
    w->setEnabled(on);
}

}  // namespace

TDRTiForm::TDRTiForm(QWidget* parent)
    : TMasterForm(parent),
      OffSetFrame(new TOffSetFrame(QStringLiteral("Temperature offset adjustment"), QStringLiteral(" [m°C]"))),
      SingleSpikeFrame1(new TSingleSpikeFrame) {
  setObjectName(QStringLiteral("DRTiForm"));
  setWindowTitle(QStringLiteral("Temp. Inner Reconvert Definition "));
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(OffSetFrame);
  layout->addLayout(OkCancel(OKBtn, CancelBtn, this, SingleSpikeFrame1));
  layout->addWidget(SingleSpikeFrame1);
}

// The spike record is set before the dialog opens because OK asks the frame whether its input is
// acceptable. After Cancel neither CommitChanges nor the assignment to `offset` is reached.
bool TDRTiForm::Execute(TSettingsOffset& offset, PSpikeRecord spike) {
  SingleSpikeFrame1->SetRecord(spike);
  OffSetFrame->SetValues(offset, false);
  if (ShowModal() != QDialog::Accepted) return false;
  SingleSpikeFrame1->CommitChanges();
  offset = OffSetFrame->GetValues();
  return true;
}

TDRSForm::TDRSForm(QWidget* parent)
    : TMasterForm(parent),
      TempcorCb(new QCheckBox(QStringLiteral("Disable circuit temperature correction in conductivity calculation"))),
      UserDefPressCor(new QCheckBox(QStringLiteral("Use fixed depth in Salinity  and sound calculation"))),
      SetConducToZero(new QCheckBox(QStringLiteral("Set Conductivity to zero when DV is OOR (low end) "))),
      CTP(RangeSpin(0, 99999)),
      CondLinearFromPoint(RangeSpin(0, 999999)),
      drift(MakeDrift(QStringLiteral("Conductivity linear adjustment"),
                      QStringLiteral("Linear adjustment value (µS/cm)"), this, true)),
      OffSetFrame(new TOffSetFrame(QStringLiteral("Conductivity offset adjustment"), QStringLiteral(" [µS/cm]"))),
      SingleSpikeFrame1(new TSingleSpikeFrame) {
  setObjectName(QStringLiteral("DRSForm"));
  setWindowTitle(QStringLiteral("Conductivity / Salinity Reconvert Definition "));
  SetConducToZero->setChecked(true);
  // MakeDrift gave the box a grid layout and used rows 0 to 3, so the start point goes into row 4.
  // Another layout type there would make this cast null, and a new row there would collide with
  // this one.
  auto* grid = qobject_cast<QGridLayout*>(drift.LineBox->layout());
  grid->addWidget(new QLabel(QStringLiteral("Start in point nr. ")), 4, 0);
  grid->addWidget(CondLinearFromPoint, 4, 1);
  auto* depth = new QHBoxLayout;
  depth->addWidget(UserDefPressCor);
  depth->addWidget(new QLabel(QStringLiteral("Fixed depth  (m)")));
  depth->addWidget(CTP);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(TempcorCb);
  layout->addLayout(depth);
  layout->addWidget(drift.LineBox);
  layout->addWidget(SetConducToZero);
  layout->addWidget(OffSetFrame);
  layout->addWidget(SingleSpikeFrame1);
  layout->addLayout(OkCancel(OKBtn, CancelBtn, this, SingleSpikeFrame1));
}

bool TDRSForm::Execute(ConductivityDefinition& d, SensorDefinitions& s, PSpikeRecord spike) {
  SingleSpikeFrame1->SetRecord(spike);
  TempcorCb->setChecked(d.salNoTempCorr);
  CondLinearFromPoint->setValue(s.condDrift.start);
  UserDefPressCor->setVisible(d.pressCorrOffered);
  UserDefPressCor->setEnabled(d.pressCorrOffered);
  if (d.pressCorrOffered) UserDefPressCor->setChecked(s.salPressCorr);
  // Whole metres as stored, up to what the field takes: OK without a change keeps the depth.
  CTP->setValue(int(std::clamp<long double>(std::floor(d.ctpRef), CTP->minimum(), CTP->maximum())));
  ShowDrift(drift, s.condDrift.on, true);
  // The field takes the size and the radio buttons the sign. A negative amount selects LMAdd here,
  // the reverse of the light form: -30 is shown as 30 with "Positive slope correction", and is
  // read back as -30 after OK.
  drift.LAV->setValue(std::abs(s.condDrift.amount));
  // A negative number of days is shown by its size, so -7 appears as 7. Zero becomes 1, the lowest
  // value the field takes.
  drift.LAT->setValue(int(std::fabs(std::floor(double(s.condDrift.days)))));
  (s.condDrift.amount < 0 ? drift.LMAdd : drift.LMSub)->setChecked(true);
  SetConducToZero->setChecked(d.zeroOorSal);
  OffSetFrame->SetValues(d.offset, true);
  if (ShowModal() != QDialog::Accepted) return false;
  d.offset = OffSetFrame->GetValues();
  d.salNoTempCorr = TempcorCb->isChecked();
  SingleSpikeFrame1->CommitChanges();
  s.condDrift.on = drift.LdRbt->isChecked();
  // With the adjustment off only the switch changes. Start point, amount, days and rate keep their
  // stored values, and the first three are shown again at the next opening.
  if (s.condDrift.on) {
    s.condDrift.start = CondLinearFromPoint->value();
    s.condDrift.amount = drift.LMAdd->isChecked() ? -drift.LAV->value() : drift.LAV->value();
    s.condDrift.days = drift.LAT->value();
    // The rate is derived from the amount and days stored just above, so it must be computed after
    // them and again whenever either changes.
    s.condDrift.rate = ConductivityDriftRate(s.condDrift.amount, s.condDrift.days);
  }
  // A false pressCorrStored clears the choice even when the box is checked.
  s.salPressCorr = d.pressCorrStored && UserDefPressCor->isChecked();
  d.ctpRef = CTP->value();
  d.zeroOorSal = SetConducToZero->isChecked();
  return true;
}

TDRHForm::TDRHForm(QWidget* parent)
    : TMasterForm(parent),
      HRQIon(new QCheckBox(QStringLiteral("Use HR correction"))),
      QIdef(new TRadioGroup(QStringLiteral("1. Remove HR with"),
                            {QStringLiteral("QI=3"), QStringLiteral("QI=3 and 2"), QStringLiteral("QI=3, 2 and 1"),
                             QStringLiteral("Only use limits")})),
      OUTbox(new TRadioGroup(QStringLiteral("HR filter output"),
                             {QStringLiteral("As last good HR value"), QStringLiteral("Remove")})),
      AndOrLimits(new TRadioGroup(QStringLiteral("2. Use limits with combination in 1. "),
                                  {QStringLiteral("Remove HR with selection QI"),
                                   QStringLiteral("Remove HR with selected QI AND HR above/below limits in bpm "),
                                   QStringLiteral("Remove HR with selected QI OR HR above/below limits in (bpm)")})),
      LowLim(RangeSpin(0, 1024)),
      HighLim(RangeSpin(0, 1024)),
      SingleSpikeFrame1(new TSingleSpikeFrame) {
  setObjectName(QStringLiteral("DRHForm"));
  setWindowTitle(QStringLiteral("Heart Rate Reconvert Definition "));
  OUTbox->Item(1)->hide();
  auto* hrBox = new QGroupBox(QStringLiteral("Remove  HR measurements based on QI and limits "));
  auto* limits = new QGroupBox(QStringLiteral("3. Select HR limits "));
  auto* limitGrid = new QGridLayout(limits);
  limitGrid->addWidget(new QLabel(QStringLiteral("Lower limit (bpm)")), 0, 0);
  limitGrid->addWidget(LowLim, 0, 1);
  limitGrid->addWidget(new QLabel(QStringLiteral("Upper limit (bpm)")), 1, 0);
  limitGrid->addWidget(HighLim, 1, 1);
  auto* box = new QVBoxLayout(hrBox);
  box->addWidget(HRQIon);
  box->addWidget(QIdef);
  box->addWidget(OUTbox);
  box->addWidget(AndOrLimits);
  box->addWidget(limits);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(hrBox);
  layout->addWidget(SingleSpikeFrame1);
  layout->addLayout(OkCancel(OKBtn, CancelBtn, this, SingleSpikeFrame1));
}

bool TDRHForm::Execute(HeartRateSettings& h, PSpikeRecord spike) {
  SingleSpikeFrame1->SetRecord(spike);
  HRQIon->setChecked(h.qiOn);
  AndOrLimits->SetItemIndex(h.andOrLimits);
  QIdef->SetItemIndex(h.qiDef);
  // The stored outBox is not shown. Item 1 is selected each time, which matches the fixed value
  // written after OK.
  OUTbox->SetItemIndex(1);
  HighLim->setValue(h.highLim);
  LowLim->setValue(h.lowLim);
  if (ShowModal() != QDialog::Accepted) return false;
  h.qiOn = HRQIon->isChecked();
  // A negative index is raised to 0 before the cast, since -1 would turn into 65535 as uint16_t.
  // The same holds for qiDef.
  h.andOrLimits = uint16_t(std::max(AndOrLimits->ItemIndex(), 0));
  h.qiDef = uint16_t(std::max(QIdef->ItemIndex(), 0));
  h.outBox = 1;  // "Remove", whatever was stored before
  // Both limit fields end at 1024, so the cast to uint16_t loses nothing.
  h.highLim = uint16_t(HighLim->value());
  h.lowLim = uint16_t(LowLim->value());
  SingleSpikeFrame1->CommitChanges();
  return true;
}

TDRLForm::TDRLForm(QWidget* parent)
    : TMasterForm(parent),
      TempcorCb(new QCheckBox(QStringLiteral("Disable temperature correction in light calculation"))),
      drift(MakeDrift(QStringLiteral("Light linear adjustment"), QStringLiteral("Linear adjustment value (mLux)"), this,
                      false)),
      LinearEstimationFrame(new TLinearEstimationFrame),
      OffSetFrame(new TOffSetFrame(QStringLiteral("Light offset adjustment"), QStringLiteral(" [mLUX]"))),
      SingleSpikeFrame1(new TSingleSpikeFrame) {
  setObjectName(QStringLiteral("DRLForm"));
  setWindowTitle(QStringLiteral("Light Reconvertion Definition "));
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(TempcorCb);
  layout->addWidget(drift.LineBox);
  layout->addWidget(LinearEstimationFrame);
  layout->addWidget(OffSetFrame);
  layout->addWidget(SingleSpikeFrame1);
  layout->addLayout(OkCancel(OKBtn, CancelBtn, this, SingleSpikeFrame1));
}

bool TDRLForm::Execute(LightDefinition& d, LightSettings& l, PSpikeRecord spike) {
  SingleSpikeFrame1->SetRecord(spike);
  TempcorCb->setChecked(l.noTempCorrection);
  OffSetFrame->SetValues(d.offset, false);
  // `false` matches the value given to MakeDrift in the constructor, so the sign box stays visible
  // when the adjustment is off.
  ShowDrift(drift, l.corrOn, false);
  // Here a negative amount selects LMSub: -40 is shown as 40 with "Negative slope correction".
  // Zero counts as positive.
  drift.LAV->setValue(std::abs(l.driftAmount));
  drift.LAT->setValue(l.driftDays);
  (l.driftAmount < 0 ? drift.LMSub : drift.LMAdd)->setChecked(true);
  // The frame edits two switches that live in different records, one in `l` and one in `d`. After
  // OK they are split again in the same way.
  LinearEstimationFrame->SetValues({l.ocrLinCalc, d.ocrLinCalcAtRetrieve});
  if (ShowModal() != QDialog::Accepted) return false;
  d.offset = OffSetFrame->GetValues();
  SingleSpikeFrame1->CommitChanges();
  l.noTempCorrection = TempcorCb->isChecked();
  l.corrOn = drift.LdRbt->isChecked();
  // As in the conductivity form, switching off leaves amount, days and corrValue stored. When it
  // is on, corrValue must be computed last, from the new amount and days.
  if (l.corrOn) {
    l.driftAmount = drift.LMSub->isChecked() ? -drift.LAV->value() : drift.LAV->value();
    l.driftDays = uint16_t(drift.LAT->value());
    l.corrValue = LightDriftRate(l.driftAmount, l.driftDays);
  }
  const LinearEstimationSetting linear = LinearEstimationFrame->GetValues();
  l.ocrLinCalc = linear.FOn;
  d.ocrLinCalcAtRetrieve = linear.FOnRetrieveData;
  return true;
}

// Unlike the other four this is a plain QDialog, so the layout sits on the dialog itself and
// Execute calls exec() instead of ShowModal(). It has no spike frame, so OK needs no input check.
TLoadCellReconvertDefinitionForm::TLoadCellReconvertDefinitionForm(QWidget* parent)
    : QDialog(parent),
      OffSetFrame(new TOffSetFrame(QStringLiteral("Load cell offset adjustment"), QStringLiteral(" [g]"))) {
  setObjectName(QStringLiteral("LoadCellReconvertDefinitionForm"));
  setWindowTitle(QStringLiteral("Load Cell Reconvert Definition "));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(OffSetFrame);
  layout->addLayout(OkCancel(OKBtn, CancelBtn, this));
}

bool TLoadCellReconvertDefinitionForm::Execute(TSettingsOffset& offset) {
  OffSetFrame->SetValues(offset, false);
  if (exec() != QDialog::Accepted) return false;
  // Reached only after OK, so Cancel leaves the caller's offset unchanged.
  offset = OffSetFrame->GetValues();
  return true;
}

}  // namespace velmora
