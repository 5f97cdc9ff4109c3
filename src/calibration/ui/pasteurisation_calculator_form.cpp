/*
 * Runs a modal calculator that works out one of time, temperature and PU from the other two. A
 * single dialog is built on the first Execute and reused afterwards. The checked radio index picks
 * the result, and the same index picks the spin box in both Calculate and MarkRoles, so the radio
 * captions, the Time, Temp, PU arrays and PuResult have to keep one order.
 */
#include "calibration/ui/pasteurisation_calculator_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "calibration/pasteurisation_units.h"

namespace velmora {

namespace {

// The one calculator dialog, kept between showings so that it keeps its entries.
QPointer<TCalcForm> gCalcForm;

// The range of 1 to 99999 keeps zero and negative numbers out of the calculation; a result outside
// it is clamped by setValue.
QSpinBox* CalculatorField(int initial) {
  auto* field = new QSpinBox;
  field->setRange(1, 99999);
  field->setValue(initial);
  return field;
}

}  // namespace

TCalcForm::TCalcForm(QWidget* parent)
    : TMasterForm(parent),
      Crg(new TRadioGroup(QStringLiteral("Select Result Parameter"),
                          {QStringLiteral("Time duration (minutes)"), QStringLiteral("Temperature setpoint (°C)"),
                           QStringLiteral("Pasteurisation Units (PU)")})),
      Time(CalculatorField(50)),
      Temp(CalculatorField(60)),
      PU(CalculatorField(17)),
      CalcBtn(new QPushButton(QStringLiteral("Calc"))),
      OkBtn(new QPushButton(QStringLiteral("Exit"))) {
  setObjectName(QStringLiteral("CalcForm"));
  setWindowTitle(QStringLiteral("Pasteurization Calculator"));
  Crg->SetItemIndex(2);
  OkBtn->setDefault(true);
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("Time (minutes)")), 0, 0);
  fields->addWidget(Time, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Temperature (°C)")), 1, 0);
  fields->addWidget(Temp, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral("PU")), 2, 0);
  fields->addWidget(PU, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CalcBtn);
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(Crg);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  connect(Crg, &TRadioGroup::Clicked, this, &TCalcForm::MarkRoles);
  connect(CalcBtn, &QPushButton::clicked, this, &TCalcForm::Calculate);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TCalcForm::Execute(QWidget* owner) {
  // The owner counts only when a dialog is created. If it is destroyed and takes the dialog with
  // it, the QPointer turns null and the next call builds a new one.
  if (!gCalcForm) gCalcForm = new TCalcForm(owner);
  gCalcForm->ShowModal();
}

void TCalcForm::Calculate() {
  const int result = Crg->ItemIndex();
  // ItemIndex is -1 while no button is checked, which would index before the array.
  if (result < 0) return;
  const int value = CalculatePasteurisation(PuResult(result), Time->value(), Temp->value(), PU->value());
  QSpinBox* fields[] = {Time, Temp, PU};
  // Read-only stops typing but not setValue, so a marked result field can still be filled: result
  // 2 writes PU.
  fields[result]->setValue(value);
}

void TCalcForm::MarkRoles(int result) {
  QSpinBox* fields[] = {Time, Temp, PU};
  for (int i = 0; i < 3; ++i) {
    const bool isResult = i == result;
    fields[i]->setReadOnly(isResult);
    fields[i]->setStyleSheet(isResult ? QStringLiteral("color: red;") : QString());
  }
}

}  // namespace velmora
