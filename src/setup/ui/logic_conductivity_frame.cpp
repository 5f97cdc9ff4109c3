/*
 * Edits which condition starts and stops a logic recorder and where its depth limit comes from.
 * LoadLogicFrame reads the recorder's limits from the register image and passes them with the
 * definition to SetValues; StoreLogicFrame writes the choice back through GetValues. The rules for
 * what is shown and stored are in LogicFrameToShow and StoredLogicChoice, while this code applies
 * their results to the widgets. The type box governs the rest: with the switch-only type the limit
 * group is disabled and its source is set to disabled.
 */
#include "setup/ui/logic_conductivity_frame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"

namespace velmora {

namespace {

// One radio on a panel of its own, with the value beside it.
QWidget* Panel(QWidget* parent, QRadioButton* radio, QWidget* value) {
  // Adding the radio to this layout moves it from the group box to the panel. Qt makes radios
  // exclusive only among those with the same parent, so after this Check has to do it.
  auto* panel = new QWidget(parent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(radio, 1);
  if (value) row->addWidget(value);
  return panel;
}

QLineEdit* ReadOnly(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(QStringLiteral("0"), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setMaximumWidth(80);
  return edit;
}

}  // namespace

TLogicConductivityFrame::TLogicConductivityFrame(QWidget* parent) : QWidget(parent) {
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("LogicTypeCbo"));
  type_->addItems({QStringLiteral("Depth limit only"), QStringLiteral("Saltwater switch + depth limit"),
                   QStringLiteral("Saltwater switch only")});
  // The index is a TLogicType value here and in SetValues and GetValues, so the items must stay in
  // the order of that enum.
  type_->setCurrentIndex(ltCl);
  group_ = new QGroupBox(QStringLiteral("Start/stop depth limit"), this);
  group_->setObjectName(QStringLiteral("LogicLevelGrp"));
  group_->setEnabled(false);
  radios_[lsFactory] = new QRadioButton(QStringLiteral("Factory limit (meters)"), group_);
  radios_[lsLast] = new QRadioButton(QStringLiteral("Same as in last measurement sequence (meters)"), group_);
  radios_[lsUser] = new QRadioButton(QStringLiteral("New depth limit (meters)"), group_);
  radios_[lsDisabled] = new QRadioButton(QStringLiteral("Disable depth limit"), group_);
  factory_ = ReadOnly(group_, "LogicFactoryTxt");
  last_ = ReadOnly(group_, "LogicLastTxt");
  user_ = new QSpinBox(group_);
  user_->setObjectName(QStringLiteral("LogicUserSpn"));
  user_->setRange(-50, 999);
  auto* rows = new QVBoxLayout(group_);
  rows->addWidget(Panel(group_, radios_[lsFactory], factory_));
  rows->addWidget(Panel(group_, radios_[lsLast], last_));
  rows->addWidget(Panel(group_, radios_[lsUser], user_));
  rows->addWidget(Panel(group_, radios_[lsDisabled], nullptr));
  radios_[lsDisabled]->setChecked(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(type_);
  layout->addWidget(group_);
  for (std::size_t i = 0; i < radios_.size(); ++i)
    connect(radios_[i], &QRadioButton::clicked, this, [this, i] { Check(TLogicSource(i)); });
  // The activated signal comes only from the user's choice, so SetValues can set the index without
  // LogicTypeCboClick resetting the limit.
  connect(type_, &QComboBox::activated, this, [this] { LogicTypeCboClick(); });
}

void TLogicConductivityFrame::Check(TLogicSource source) {
  // Sets the chosen radio as well as clearing the others, so one radio stays checked even when the
  // user clicks the one already checked.
  for (std::size_t i = 0; i < radios_.size(); ++i) radios_[i]->setChecked(i == source);
}

TLogicSource TLogicConductivityFrame::Checked() const {
  for (std::size_t i = 0; i < radios_.size(); ++i)
    if (radios_[i]->isChecked()) return TLogicSource(i);
  return lsDisabled;
}

void TLogicConductivityFrame::LogicTypeCboClick() {
  const bool switchOnly = type_->currentIndex() == ltCl;
  group_->setEnabled(!switchOnly);
  if (!switchOnly) return;
  // The typed limit is dropped here, and going back to another type only enables the group: 25
  // entered before the switch-only type comes back as 0.
  user_->setValue(0);
  Check(lsDisabled);
}

void TLogicConductivityFrame::SetValues(bool supported, TLogicType type, TLogicSource source, bool online, int last,
                                        int factory, int user) {
  const LogicFrameView v = LogicFrameToShow(supported, type, source, online, last, factory, user);
  type_->setVisible(v.typeVisible);
  type_->setCurrentIndex(v.type);
  group_->setEnabled(v.groupEnabled);
  Check(v.checked);
  factory_->setVisible(v.recorderValuesVisible);
  last_->setVisible(v.recorderValuesVisible);
  factory_->setText(QString::number(v.factory));
  last_->setText(QString::number(v.last));
  // The spin box cuts the value to its range of -50 to 999, so 1200 would appear as 999.
  user_->setValue(v.user);
}

void TLogicConductivityFrame::GetValues(TLogicType& type, TLogicSource& source, int32_t& user) {
  // isHidden tells whether the box itself was hidden; isVisible would also be false while the
  // window around it is not on screen. The old `user` goes in as well, so the rule can hand it
  // back unchanged.
  const LogicChoice c =
      StoredLogicChoice(!type_->isHidden(), TLogicType(type_->currentIndex()), Checked(), user_->value(), user);
  // Brings the radios in line with the stored type, which is why this getter is not const.
  if (c.type == ltCl) Check(lsDisabled);
  type = c.type;
  source = c.source;
  user = c.user;
}

void LoadLogicFrame(TLogicConductivityFrame& frame, const TMeasurementDefinition& def, const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger();
  const RegisterImage& rid = session.gRidImage;
  // Without a connection or a selected recorder both limits are shown as 0, whatever the image
  // holds.
  const bool known = session.gConnected || !logger.RecorderNotSelected;
  // An image that does not reach a limit's registers shows 0 rather than failing the dialog.
  int factoryIndex = 0;
  // GetFactoryIndex runs first because it fills factoryIndex, which the range check then uses.
  const bool hasFactory =
      TFeatureLogicLevel::GetFactoryIndex(logger, factoryIndex) && rid.contains(std::size_t(factoryIndex) + 1);
  const int last = known && rid.contains(60) ? TFeatureLogicLevel::GetWorkingSettingMeters(rid) : 0;
  const int factory = known && hasFactory ? TFeatureLogicLevel::GetFactorySettingMeters(logger, rid) : 0;
  frame.SetValues(TConductivityLogicLimit::Supported(logger), def.gLogicType, def.gLogicSource, known, last, factory,
                  def.gLogicMValue);
}

void StoreLogicFrame(TLogicConductivityFrame& frame, TMeasurementDefinition& def) {
  frame.GetValues(def.gLogicType, def.gLogicSource, def.gLogicMValue);
}

}  // namespace velmora
