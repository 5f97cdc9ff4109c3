/*
 * Adds the start/stop frame to the single- and multiple-interval dialogs of the logic recorders.
 * Both forms hold a LogicFramePart, which puts the frame at the end of the form's body, loads it
 * after the inherited fields and stores it last. Both also replace the inherited store of options
 * with a logic-specific one. Storing ends with a call to the function held by
 * LogicDefinitionStored, if one is set.
 */
#include "setup/ui/logic_interval_forms.h"

#include <QLabel>
#include <QVBoxLayout>

#include "setup/logic_interval_rules.h"
#include "setup/ui/logic_conductivity_frame.h"

namespace velmora {

std::function<void(const TMeasurementDefinition&)>& LogicDefinitionStored() {
  // One function object serves the whole program. It is returned by reference so that a listener
  // can assign itself, and a later assignment replaces the earlier one.
  static std::function<void(const TMeasurementDefinition&)> stored;
  return stored;
}

LogicFramePart::LogicFramePart(QWidget* form, QVBoxLayout* body) : frame_(new TLogicConductivityFrame(form)) {
  frame_->setObjectName(QStringLiteral("LogicConductivityFrame"));
  body->addWidget(frame_);
}

void LogicFramePart::Load(const TMeasurementDefinition& def, const RecorderSession& session) const {
  LoadLogicFrame(*frame_, def, session);
}

void LogicFramePart::Store(TMeasurementDefinition& def) const {
  StoreLogicFrame(*frame_, def);
  // Called after the frame is stored, so the listener sees the new limit. The test is needed
  // because calling an empty std::function throws.
  if (LogicDefinitionStored()) LogicDefinitionStored()(def);
}

TDefNMSLForm::TDefNMSLForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                           TMeasurementDefinition& def)
    : TDefNMSForm(session, settings, parent, def), logic_(this, Body()) {}

bool TDefNMSLForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                           UserSettings& settings, QWidget* parent) {
  // No definition is passed, so the form works on the default gMeasurementDefinition.
  TDefNMSLForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

void TDefNMSLForm::LoadSettings() {
  TDefNMSForm::LoadSettings();
  logic_.Load(def(), session());
}

// The single-interval dialog's options are not this dialog's: only the
// interval is stored.
void TDefNMSLForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TNmsBaseForm::StoreSettings(showUserDialog, start, intervals);
  StoreLogicSingleInterval(def(), Typed());
  logic_.Store(def());
}

TDefDNMSLForm::TDefDNMSLForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                             TMeasurementDefinition& def)
    : TDefDMNForm(session, settings, parent, def), logic_(this, Body()) {
  // The logic recorders' table heads its count column in one short line.
  if (auto* heading = findChild<QLabel*>(QStringLiteral("NumberOfMeasurementsLbl")))
    heading->setText(QStringLiteral("Number of meas."));
}

bool TDefDNMSLForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                            UserSettings& settings, QWidget* parent) {
  TDefDNMSLForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

void TDefDNMSLForm::LoadSettings() {
  TDefDMNForm::LoadSettings();
  logic_.Load(def(), session());
}

// The sequence and the interval types without the options of the
// multiple-interval dialog.
void TDefDNMSLForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TNmsMultipleInterval::StoreSettings(showUserDialog, start, intervals);
  // Must precede the store below, as in TDefDMNForm, so that the check gets the definition before
  // the logic rules work on it.
  CheckUnconfirmedIntervalTypes();
  StoreLogicIntervalTypes(def());
  logic_.Store(def());
}

}  // namespace velmora
