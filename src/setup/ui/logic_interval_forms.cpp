#include "setup/ui/logic_interval_forms.h"

#include <QLabel>
#include <QVBoxLayout>

#include "setup/ui/logic_conductivity_frame.h"

namespace velmora {

std::function<void(const TMeasurementDefinition&)>& LogicDefinitionStored() {
  static std::function<void(const TMeasurementDefinition&)> stored;
  return stored;
}

LogicFramePart::LogicFramePart(QWidget* form, QVBoxLayout* body) : frame_(new TLogicConductivityFrame(form)) {
  frame_->setObjectName(QStringLiteral("LogicConductivityFrame"));
  body->addWidget(frame_);
}

void LogicFramePart::Load(const TMeasurementDefinition& def) const { LoadLogicFrame(*frame_, def); }

void LogicFramePart::Store(TMeasurementDefinition& def) const {
  StoreLogicFrame(*frame_, def);
  if (LogicDefinitionStored()) LogicDefinitionStored()(def);
}

TDefNMSLForm::TDefNMSLForm(QWidget* parent, TMeasurementDefinition& def)
    : TDefNMSForm(parent, def), logic_(this, Body()) {}

bool TDefNMSLForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, QWidget* parent) {
  TDefNMSLForm form(parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

void TDefNMSLForm::LoadSettings() {
  TDefNMSForm::LoadSettings();
  logic_.Load(def());
}

void TDefNMSLForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TDefNMSForm::StoreSettings(showUserDialog, start, intervals);
  logic_.Store(def());
}

TDefDNMSLForm::TDefDNMSLForm(QWidget* parent, TMeasurementDefinition& def)
    : TDefDMNForm(parent, def), logic_(this, Body()) {
  // The logic recorders' table heads its count column in one short line.
  if (auto* heading = findChild<QLabel*>(QStringLiteral("NumberOfMeasurementsLbl")))
    heading->setText(QStringLiteral("Number of meas."));
}

bool TDefDNMSLForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, QWidget* parent) {
  TDefDNMSLForm form(parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

void TDefDNMSLForm::LoadSettings() {
  TDefDMNForm::LoadSettings();
  logic_.Load(def());
}

void TDefDNMSLForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TDefDMNForm::StoreSettings(showUserDialog, start, intervals);
  logic_.Store(def());
}

}  // namespace velmora
