#include "setup/ui/logic_interval_forms.h"

#include <QVBoxLayout>

#include "setup/ui/logic_conductivity_frame.h"

namespace velmora {

std::function<void(const TMeasurementDefinition&)>& LogicDefinitionStored() {
  static std::function<void(const TMeasurementDefinition&)> stored;
  return stored;
}

namespace {

void AnnounceStored(const TMeasurementDefinition& def) {
  if (LogicDefinitionStored()) LogicDefinitionStored()(def);
}

}  // namespace

TDefNMSLForm::TDefNMSLForm(QWidget* parent, TMeasurementDefinition& def) : TDefNMSForm(parent, def) {
  frame_ = new TLogicConductivityFrame(this);
  frame_->setObjectName(QStringLiteral("LogicConductivityFrame"));
  Body()->addWidget(frame_);
}

bool TDefNMSLForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, QWidget* parent) {
  TDefNMSLForm form(parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

void TDefNMSLForm::LoadSettings() {
  TDefNMSForm::LoadSettings();
  LoadLogicFrame(*frame_, def());
}

void TDefNMSLForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TDefNMSForm::StoreSettings(showUserDialog, start, intervals);
  StoreLogicFrame(*frame_, def());
  AnnounceStored(def());
}

TDefDNMSLForm::TDefDNMSLForm(QWidget* parent, TMeasurementDefinition& def) : TDefDMNForm(parent, def) {
  frame_ = new TLogicConductivityFrame(this);
  frame_->setObjectName(QStringLiteral("LogicConductivityFrame"));
  Body()->addWidget(frame_);
}

bool TDefDNMSLForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, QWidget* parent) {
  TDefDNMSLForm form(parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

void TDefDNMSLForm::LoadSettings() {
  TDefDMNForm::LoadSettings();
  LoadLogicFrame(*frame_, def());
}

void TDefDNMSLForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TDefDMNForm::StoreSettings(showUserDialog, start, intervals);
  StoreLogicFrame(*frame_, def());
  AnnounceStored(def());
}

}  // namespace velmora
