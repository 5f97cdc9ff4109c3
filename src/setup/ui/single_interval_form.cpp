/*
 * Shows and edits a measurement definition that has one interval, along with the burst, blink,
 * orientation and charge options the recorder allows. LoadSettings works out a layout for the
 * recorder, keeps it in layout_ and sets the controls from it and the definition. Validate and
 * StoreSettings read that same layout, so LoadSettings has to come before them. Most overrides run
 * the base form's part first and then add their own controls.
 */
#include "setup/ui/single_interval_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/current_logger.h"
#include "core/message_box.h"
#include "setup/ui/interval_widgets.h"

namespace velmora {

TDefNMSForm::TDefNMSForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                         TMeasurementDefinition& def)
    : TNmsBaseForm(session, settings, parent, def) {
  setWindowTitle(QStringLiteral("Set New Measurement Sequence"));
  auto* box = new QGroupBox(QStringLiteral("Set measurement interval time"), this);
  box->setObjectName(QStringLiteral("IBox"));
  h_ = NamedSpin(box, "HSpin", 99);
  m_ = NamedSpin(box, "MSpin", 59);
  s_ = NamedSpin(box, "SSpin", 99);
  // Kept as a member, unlike the other two captions, because LoadSettings hides it together with
  // the seconds spin.
  secondsLabel_ = new QLabel(QStringLiteral("Seconds"), box);
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(QStringLiteral("Hours"), box), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Minutes"), box), 0, 1);
  grid->addWidget(secondsLabel_, 0, 2);
  grid->addWidget(h_, 1, 0);
  grid->addWidget(m_, 1, 1);
  grid->addWidget(s_, 1, 2);
  shift_ = NamedSpin(box, "WiskMeasShftSpn", 255);
  // Hidden until LoadSettings finds that the layout wants it.
  shift_->hide();
  grid->addWidget(shift_, 1, 3);

  other_ = new QGroupBox(QStringLiteral("Other Settings"), this);
  other_->setObjectName(QStringLiteral("OtherSettingsGrp"));
  // Holds the label, the list and the save box, so hiding this one panel hides all three;
  // showEvent also looks at it to decide on the whole group.
  burstPnl_ = new QWidget(other_);
  burstLabel_ = new QLabel(QStringLiteral("Burst"), burstPnl_);
  burst_ = new QComboBox(burstPnl_);
  burst_->setObjectName(QStringLiteral("BurstCbo"));
  burst_->setMaxVisibleItems(15);
  saveAct_ = new QCheckBox(QStringLiteral("Save buffer"), burstPnl_);
  saveAct_->setToolTip(QStringLiteral("Save the Acc raw data"));
  auto* burstRow = new QHBoxLayout(burstPnl_);
  burstRow->setContentsMargins(0, 0, 0, 0);
  burstRow->addWidget(burstLabel_);
  burstRow->addWidget(burst_);
  burstRow->addWidget(saveAct_);
  blink_ = new QCheckBox(QStringLiteral("Blink"), other_);
  auto* others = new QVBoxLayout(other_);
  others->addWidget(burstPnl_);
  others->addWidget(blink_);

  orientation_ = new QGroupBox(QStringLiteral("Set Orientation"), this);
  orientation_->setObjectName(QStringLiteral("OrientationBox"));
  horizontal_ = new QRadioButton(QStringLiteral("Horizontal"), orientation_);
  vertical_ = new QRadioButton(QStringLiteral("Vertical"), orientation_);
  horizontal_->setChecked(true);
  auto* orientations = new QHBoxLayout(orientation_);
  orientations->addWidget(horizontal_);
  orientations->addWidget(vertical_);
  orientation_->hide();
  charged_ = new QCheckBox(QStringLiteral("Fully Charged"), this);

  auto* row = new QHBoxLayout;
  row->addWidget(box);
  row->addWidget(other_);
  Body()->addLayout(row);
  Body()->addWidget(orientation_);
  Body()->addWidget(charged_);
}

bool TDefNMSForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                          UserSettings& settings, QWidget* parent) {
  // Built without a definition argument, so the dialog works on the global gMeasurementDefinition.
  TDefNMSForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

// With the seconds hidden, spins holding 0, 5 and 30 give 0 h 5 min 0 s, so a value the user
// cannot see never enters the interval.
SingleInterval TDefNMSForm::Typed() const {
  return {uint16_t(h_->value()), uint16_t(m_->value()), uint16_t(layout_.secondsVisible ? s_->value() : 0)};
}

void TDefNMSForm::SaveLast() {
  TNmsBaseForm::SaveLast();
  // Takes the raw spin values rather than Typed(), so RestoreLast puts back the seconds spin
  // unchanged even while it is hidden.
  last_ = {uint16_t(h_->value()), uint16_t(m_->value()), uint16_t(s_->value())};
}

void TDefNMSForm::RestoreLast() {
  TNmsBaseForm::RestoreLast();
  h_->setValue(last_.h);
  m_->setValue(last_.m);
  s_->setValue(last_.s);
}

void TDefNMSForm::LoadSettings() {
  TNmsBaseForm::LoadSettings();
  const TMeasurementDefinition& d = def();
  // Comes before the control updates below, which all depend on this layout.
  layout_ = SingleIntervalLayoutFor(logger(), ProgramRecorderState(session()), session());
  shift_->setVisible(layout_.shiftVisible);
  shift_->setEnabled(layout_.shiftVisible);
  shift_->setValue(d.NmsMeasShift);
  h_->setValue(d.NmsSiH);
  m_->setValue(d.NmsSiM);
  burstPnl_->setVisible(layout_.burstVisible);
  burstLabel_->setText(QString::fromStdString(layout_.burstCaption));
  saveAct_->setText(QString::fromStdString(layout_.saveActCaption));
  saveAct_->setVisible(layout_.saveActVisible);
  saveAct_->setChecked(d.NmsSaveActBuffer);
  // The samples-per-minute hint belongs to the activity bursts only.
  burst_->setToolTip(
      layout_.burstHint
          ? QStringLiteral("Define number of samples per minute (spm)\n for the 1 minute Activity recording")
          : QString());
  s_->setVisible(layout_.secondsVisible);
  secondsLabel_->setVisible(layout_.secondsVisible);
  s_->setValue(layout_.secondsVisible ? d.NmsSiS : 0);
  // Emptied first, since a further load would otherwise append the items to the old list.
  burst_->clear();
  for (const std::string& item : layout_.burstItems) burst_->addItem(QString::fromStdString(item));
  // A stored index past the end of this recorder's list falls back to the first item: with 4
  // items, index 3 is kept and index 5 becomes 0.
  if (layout_.burstVisible) burst_->setCurrentIndex(d.gBurstIndex < burst_->count() ? d.gBurstIndex : 0);
  blink_->setVisible(layout_.blinkVisible);
  blink_->setChecked(d.gBlinkOn);
  // A width of 0 means the layout asks for none, and the list keeps the width it has.
  if (layout_.burstComboWidth) burst_->setFixedWidth(layout_.burstComboWidth);
  orientation_->setVisible(layout_.orientationVisible);
  orientation_->setEnabled(layout_.orientationVisible);
  (d.NmsOrientation && layout_.orientationVisible ? vertical_ : horizontal_)->setChecked(true);
  charged_->setVisible(layout_.fullyChargedVisible);
  // A recharge flag left in the definition does not tick the box when the recorder does not show
  // it.
  charged_->setChecked(layout_.fullyChargedVisible && d.gRechargeChk);
}

// Tests isHidden rather than isVisible, because isVisible is also false for a child whose parent
// is hidden, and the group would then never come back once hidden.
void TDefNMSForm::showEvent(QShowEvent* event) {
  // "Other Settings" only when it holds something to set.
  other_->setVisible(!burstPnl_->isHidden() || !blink_->isHidden());
  TNmsBaseForm::showEvent(event);
}

bool TDefNMSForm::Validate() {
  // A refusal by the base form ends the check before the interval is looked at.
  if (!TNmsBaseForm::Validate()) return false;
  const SingleIntervalCheck check = CheckSingleInterval(Typed(), layout_.secondsVisible);
  if (!check.message) return true;
  // The corrected interval goes into the spins, yet the result is still false, so the user sees
  // the new values and has to confirm them with another OK.
  h_->setValue(check.corrected.h);
  m_->setValue(check.corrected.m);
  s_->setValue(check.corrected.s);
  // The box shows the interval the spins now hold, the one a second OK takes.
  ShowIntervalMessage(*check.message, check.corrected.h, check.corrected.m, check.corrected.s);
  return false;
}

void TDefNMSForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TNmsBaseForm::StoreSettings(showUserDialog, start, intervals);
  SingleIntervalChoices c;
  c.interval = Typed();
  // The index is -1 when the layout gave the list no items.
  c.burstItem = burst_->currentIndex();
  c.saveAct = saveAct_->isChecked();
  c.blink = blink_->isChecked();
  c.vertical = vertical_->isChecked();
  c.fullyCharged = charged_->isChecked();
  c.shift = uint8_t(shift_->value());
  // A true result means the burst was changed while storing, and the user is told so.
  if (StoreSingleIntervalSettings(def(), logger(), layout_, c))
    ShowMessageBox(kInvalidBurstCaption, "Burst changed to 20Hz", MB_OK | MB_ICONWARNING);
}

void TDefNMSForm::LoadTemplate(bool fromTemplate) {
  TNmsBaseForm::LoadTemplate(fromTemplate);
  WarnTemplateType();
  // The message only informs: the interval is filled in below even when the definition was made
  // for multiple intervals.
  if (def().NmsGenIM != 0)
    ShowMessageBox("",
                   fromTemplate ? "Template was defined for Multible Intervals"
                                : "Measurement Settings are defined in Multi Interval mode",
                   MB_OK | MB_ICONINFORMATION);
  // Reads the NmsInterval fields, whereas LoadSettings fills the same spins from the NmsSi fields.
  // The seconds are set even if their spin is hidden, which does no harm as Typed() then counts
  // them as 0.
  h_->setValue(def().NmsIntervalH);
  m_->setValue(def().NmsIntervalM);
  s_->setValue(def().NmsIntervalS);
}

}  // namespace velmora
