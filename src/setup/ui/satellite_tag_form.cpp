/*
 * Builds and runs the setup dialog of a satellite tag on top of the single-interval form it
 * derives from. LoadSettings fills the widgets from NmsSatTagSettings in the definition, Validate
 * compares the release time with the start time, and StoreSettings writes the widgets back once
 * the base class has stored its own part. The release time is converted on both ways if the
 * recorder type supports UTC. Transmit mode, run mode and bulk minutes come instead from values
 * that live as long as the program, and the production flag decides which groups are shown and
 * whether stored or default limits fill them.
 */
#include "setup/ui/satellite_tag_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/current_logger.h"
#include "core/message_box.h"
#include "core/utc.h"
#include "setup/satellite_tag_rules.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/lat_long_frame.h"

namespace velmora {

namespace {

// QSpinBox pulls a later setValue into this range, so a stored value outside it is shown, and
// stored on OK, as the nearest limit: with the good-pass range of 5 to 90 a stored 0 becomes 5.
QSpinBox* TagSpin(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(minimum, maximum);
  return spin;
}

// The choices the dialog does not take from the definition: like a dialog that is made once and
// kept, they show what was set in them last while the program runs.
struct KeptTagChoices {
  // LoadSettings uses this as an array index without a check, so it must stay 0 or 1.
  int transmitMode = 0;
  int runMode = 0;
  int bulkMinutes = 2;
};

// One object for all instances of the dialog, created on the first call. The control handlers
// write to it at each change, so a choice is kept even if the dialog is then cancelled.
KeptTagChoices& Kept() {
  static KeptTagChoices kept;
  return kept;
}

// Radio buttons under one parent exclude each other, which is why each group gets its own box. The
// position of a caption in `items` is the number that Checked later returns for storing, so
// reordering captions changes the meaning of stored data.
template <std::size_t N>
QGroupBox* Choice(QWidget* parent, const char* name, const char* caption, const std::array<const char*, N>& items,
                  std::array<QRadioButton*, N>& radios) {
  auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* rows = new QVBoxLayout(box);
  for (std::size_t i = 0; i < N; ++i) {
    radios[i] = new QRadioButton(QString::fromLatin1(items[i]), box);
    rows->addWidget(radios[i]);
  }
  // Set before the constructor connects to the buttons; otherwise opening a second dialog would
  // put the kept transmit mode back to 0.
  radios[0]->setChecked(true);
  return box;
}

// Gives the index of the pressed button, or 0 if none is pressed.
template <std::size_t N>
int Checked(const std::array<QRadioButton*, N>& radios) {
  for (std::size_t i = 0; i < N; ++i)
    if (radios[i]->isChecked()) return int(i);
  return 0;
}

}  // namespace

// Renames widgets that the base constructor has already made, then adds the tag's own groups below
// them. No stored values are read here; that is left to LoadSettings.
TDefNMSHessalForm::TDefNMSHessalForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                                     TMeasurementDefinition& def)
    : TDefNMSForm(session, settings, parent, def) {
  setWindowTitle(QStringLiteral("Set New Measurement Sequence for PT Hessal"));
  if (auto* modeBox = findChild<QGroupBox*>(QStringLiteral("ModeBox")))
    modeBox->setTitle(QStringLiteral("Set SNMS Mode"));
  SingleModeItem()->setText(QStringLiteral("Single PT"));
  MultiModeItem()->setText(QStringLiteral("Multible PT's"));
  // The label joins the layout that already holds the start-time frame, so the frame's parent must
  // have a layout by now.
  utc_ = new QLabel(StartTimeConfigFrame()->parentWidget());
  utc_->setObjectName(QStringLiteral("UtcLbl"));
  StartTimeConfigFrame()->parentWidget()->layout()->addWidget(utc_);

  auto* releaseGrp = new QGroupBox(QStringLiteral("Set release time "), this);
  releaseGrp->setObjectName(QStringLiteral("ReleaseTimeGrp"));
  release_ = new TDateTimeConfigFrame(releaseGrp);
  release_->setObjectName(QStringLiteral("ReleaseTimeCfg"));
  // The frame is shared with other uses and speaks of a start, so its labels are found by their
  // exact text, double space included. If the frame's captions change, these must follow.
  for (QLabel* label : release_->findChildren<QLabel*>()) {
    if (label->text() == QStringLiteral("Start date:")) label->setText(QStringLiteral("Release date:"));
    if (label->text() == QStringLiteral("Start time:  Hour")) label->setText(QStringLiteral("Release time:  Hour"));
  }
  releaseUtc_ = new QLabel(releaseGrp);
  releaseUtc_->setObjectName(QStringLiteral("ReleaseUtcLbl"));
  auto* releaseRows = new QVBoxLayout(releaseGrp);
  releaseRows->addWidget(release_);
  releaseRows->addWidget(releaseUtc_);

  auto* transmitGrp = Choice<2>(this, "TransmitMode", "Set transmit mode",
                                {"Tx only on release (Tuna mode)  ", "Tx on surfacing      (Shark mode)"}, transmit_);
  // Stored as TimeSlot 0 to 3 in this order, so 12 hours is 2.
  slotGrp_ = Choice<4>(this, "TimeSlot", "Set time slot", {"3 hours", "6 hours", "12 hours", "24 hours"}, slot_);

  runModeGrp_ = new QGroupBox(QStringLiteral("Run Mode"), this);
  runModeGrp_->setObjectName(QStringLiteral("RunModeGrp"));
  runMode_ = new QComboBox(runModeGrp_);
  runMode_->setObjectName(QStringLiteral("RunModeCbo"));
  // Filling an empty combo box selects item 0 and signals the change. The handler is connected
  // only further down, so this does not overwrite the kept run mode.
  runMode_->addItems({QStringLiteral("Normal"), QStringLiteral("Calibration"), QStringLiteral("Simulation")});
  (new QVBoxLayout(runModeGrp_))->addWidget(runMode_);

  // A switch from one button to the other signals twice, once off and once on; only the button
  // going on may write its index.
  for (int i = 0; i < int(transmit_.size()); ++i)
    connect(transmit_[std::size_t(i)], &QRadioButton::toggled, this, [i](bool on) {
      if (on) Kept().transmitMode = i;
    });
  connect(runMode_, &QComboBox::currentIndexChanged, this, [](int item) { Kept().runMode = item; });

  auto* locationGrp = new QGroupBox(QStringLiteral("Set deployment location"), this);
  locationGrp->setObjectName(QStringLiteral("ReleaseLocationGrp"));
  position_ = new TLatLongFrame(locationGrp);
  position_->setObjectName(QStringLiteral("LatLongFrame1"));
  (new QVBoxLayout(locationGrp))->addWidget(position_);

  bulkGrp_ = new QGroupBox(QStringLiteral("Bulk storage interval"), this);
  bulkGrp_->setObjectName(QStringLiteral("BulkStorageIntervalGrp"));
  bulk_ = TagSpin(bulkGrp_, "BulkStorageInterval", 0, 59);
  // Comes before the connection for the same reason as the run mode items: the kept minutes must
  // survive a new dialog.
  bulk_->setValue(2);
  connect(bulk_, &QSpinBox::valueChanged, this, [](int minutes) { Kept().bulkMinutes = minutes; });
  auto* bulkRow = new QHBoxLayout(bulkGrp_);
  bulkRow->addWidget(bulk_);
  bulkRow->addWidget(new QLabel(QStringLiteral("Minutes"), bulkGrp_));

  limitsGrp_ = new QGroupBox(this);
  limitsGrp_->setObjectName(QStringLiteral("GroupBox2"));
  auto* limits = new QGridLayout(limitsGrp_);
  // The range 0 to 65535 matches the 16-bit fields, so the casts in StoreSettings lose nothing.
  const auto limit = [&](const char* name, const char* caption, int row) {
    QSpinBox* spin = TagSpin(limitsGrp_, name, 0, 65535);
    limits->addWidget(new QLabel(QString::fromLatin1(caption), limitsGrp_), row, 0);
    limits->addWidget(spin, row, 1);
    return spin;
  };
  tilt_ = limit("TiltLimitSpn", "Tilt-limit", 0);
  wetDry_ = limit("WetDryLimitSpn", "Wet-dry limit", 1);
  // For display only: LoadSettings puts the default in and StoreSettings does not read it.
  wetDry_->setEnabled(false);
  constMargin_ = limit("ConstDepthMarginSpn", "Const depth margin", 2);
  constTime_ = limit("ConstDepthTimeLimitSpn", "Const depth time limit", 3);
  surfaceMargin_ = limit("SurfaceDepthMarginSpn", "Surface depth margin", 4);
  surfaceTime_ = limit("SurfaceDepthTimeLimitSpn", "Surface depth time limit", 5);

  goodPassGrp_ = new QGroupBox(QStringLiteral("Good Pass"), this);
  goodPassGrp_->setObjectName(QStringLiteral("GroupBox3"));
  goodPass_ = TagSpin(goodPassGrp_, "GoodPassSpn", 5, 90);
  auto* passRow = new QHBoxLayout(goodPassGrp_);
  passRow->addWidget(goodPass_);
  passRow->addWidget(new QLabel(QStringLiteral("Degrees"), goodPassGrp_));

  saltWater_ = new QCheckBox(QStringLiteral("Use Saltwater check to start measuring"), this);
  saltWater_->setObjectName(QStringLiteral("SaltWaterSwitchOptionChk"));

  auto* first = new QHBoxLayout;
  first->addWidget(releaseGrp);
  first->addWidget(transmitGrp);
  first->addWidget(slotGrp_);
  auto* second = new QHBoxLayout;
  second->addWidget(locationGrp);
  second->addWidget(bulkGrp_);
  second->addWidget(goodPassGrp_);
  second->addWidget(runModeGrp_);
  Body()->addLayout(first);
  Body()->addLayout(second);
  Body()->addWidget(limitsGrp_);
  Body()->addWidget(saltWater_);
}

bool TDefNMSHessalForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime,
                                RecorderSession& session, UserSettings& settings, QWidget* parent) {
  TDefNMSHessalForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

// Hiding a control does not take it out of the dialog's result. StoreSettings still reads the
// hidden limits, slot and bulk interval, so LoadSettings must give them sensible values in both
// modes.
void TDefNMSHessalForm::ShowProductionControls(bool production) {
  runModeGrp_->setVisible(production);
  limitsGrp_->setVisible(production);
  for (QWidget* w : std::initializer_list<QWidget*>{slotGrp_, bulkGrp_, goodPassGrp_, SaveAsTemplateChk(),
                                                    TemplateBtn(), DefaultBtn(), PreviousBtn()})
    w->setVisible(production);
  if (auto* box = findChild<QGroupBox*>(QStringLiteral("IBox"))) {
    box->setVisible(production);
    box->setEnabled(production);
  }
  // The report covers the time until release, not a day count of the user's.
  MeasPeriodDays2()->hide();
  // Found by the start of its text, as the form has no pointer to this label.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->text().startsWith(QStringLiteral("Battery & memory calculator"))) label->hide();
}

void TDefNMSHessalForm::LoadSettings() {
  const TSatTagSettings& tag = def().NmsSatTagSettings;
  // Has to precede the base class's loading, which then finds the tag's own flag in gBlinkOn;
  // StoreSettings copies it back the other way.
  def().gBlinkOn = tag.Blink;
  TDefNMSForm::LoadSettings();
  const bool utc = TUtc::Supported(logger().TypeNr());
  utc_->setVisible(utc);
  releaseUtc_->setVisible(utc);
  utc_->setText(QString::fromStdString(TUtc::GetText()));
  releaseUtc_->setText(utc_->text());
  // A release time of 0 or less is passed on unconverted, because the shift between zones would
  // turn a 0 into some other time before ReleaseToShow sees it.
  const TDateTime stored = utc && tag.ReleaseTime > 0 ? TUtc::UtcTimeToLocalTime(tag.ReleaseTime) : tag.ReleaseTime;
  release_->SetDateTime(ReleaseToShow(stored, now()));
  const bool production = session().gProductionMode;
  // Outside production these defaults replace the stored limits on screen, and OK then writes them
  // to the definition.
  const SatTagLimits defaults;
  tilt_->setValue(production ? tag.TiltLimit : defaults.tilt);
  wetDry_->setValue(defaults.wetDry);
  constMargin_->setValue(production ? tag.ConstDepthMargin : defaults.constDepthMargin);
  constTime_->setValue(production ? tag.ConstDepthTimeLimit : defaults.constDepthTimeLimit);
  surfaceMargin_->setValue(production ? tag.SurfaceDepthMargin : defaults.surfaceDepthMargin);
  surfaceTime_->setValue(production ? tag.SurfaceDepthTimeLimit : defaults.surfaceDepthTimeLimit);
  goodPass_->setValue(tag.GoodPass);
  // A stored slot beyond the four buttons selects the first one: 7 shows as 3 hours.
  slot_[tag.TimeSlot < slot_.size() ? tag.TimeSlot : 0]->setChecked(true);
  // A copy, because the setters below fire the handlers that write to the kept object.
  const KeptTagChoices kept = Kept();
  transmit_[std::size_t(kept.transmitMode)]->setChecked(true);
  runMode_->setCurrentIndex(kept.runMode);
  bulk_->setValue(kept.bulkMinutes);
  if (!production) ShowFixedInterval();
  ShowProductionControls(production);
  saltWater_->setVisible(true);
  saltWater_->setChecked(tag.SaltWaterSwitch);
  position_->Init(tag.Latitude, tag.Longitude);
  // Comes last, so that the window fits the controls left visible.
  adjustSize();
}

// Outside production the tag measures every 20 seconds.
void TDefNMSHessalForm::ShowFixedInterval() {
  HSpin()->setValue(0);
  MSpin()->setValue(0);
  SSpin()->setValue(20);
}

// A template or the default definition (which the restart reads unseen) brings an interval
// of its own; outside production the tag keeps its fixed one all the same.
void TDefNMSHessalForm::LoadTemplate(bool fromTemplate) {
  TDefNMSForm::LoadTemplate(fromTemplate);
  if (!session().gProductionMode) ShowFixedInterval();
}

// The base checks go first and report their own faults; the release time is compared only once
// they pass. An empty result from CheckReleaseTime means it is accepted.
bool TDefNMSHessalForm::Validate() {
  if (!TDefNMSForm::Validate()) return false;
  const auto refusal = CheckReleaseTime(release_->DateTime(), StartTimeConfigFrame()->DateTime());
  if (!refusal) return true;
  ShowMessageBox(refusal->caption, refusal->text, MB_OK | MB_ICONERROR);
  return false;
}

void TDefNMSHessalForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  // Must run first, since the bulk count and the days below are worked out from the interval and
  // start date held in the definition.
  TDefNMSForm::StoreSettings(showUserDialog, start, intervals);
  TMeasurementDefinition& d = def();
  TSatTagSettings& tag = d.NmsSatTagSettings;
  tag.TiltLimit = uint16_t(tilt_->value());
  tag.ConstDepthMargin = uint16_t(constMargin_->value());
  tag.ConstDepthTimeLimit = uint16_t(constTime_->value());
  tag.SurfaceDepthMargin = uint16_t(surfaceMargin_->value());
  tag.SurfaceDepthTimeLimit = uint16_t(surfaceTime_->value());
  tag.GoodPass = uint8_t(goodPass_->value());
  tag.RunMode = uint8_t(runMode_->currentIndex());
  const TDateTime release = release_->DateTime();
  // The reverse of the conversion in LoadSettings; both must ask the same support question, or the
  // time would drift at each opening.
  tag.ReleaseTime = TUtc::Supported(logger().TypeNr()) ? TUtc::LocalTimeToUtcTime(release) : release;
  tag.TransmitMode = uint8_t(Checked(transmit_));
  tag.TimeSlot = uint8_t(Checked(slot_));
  // Only this count, derived from the minutes and the interval, is stored. The minutes themselves
  // are not, so LoadSettings takes them from the kept choices.
  tag.BulkCount = BulkCountFor(bulk_->value(), d.NmsSiH, d.NmsSiM, d.NmsSiS);
  tag.Latitude = float(position_->GetLatitude());
  tag.Longitude = float(position_->GetLongitude());
  tag.Blink = d.gBlinkOn;
  tag.SaltWaterSwitch = saltWater_->isChecked();
  // Uses the release time in its stored form, so it has to follow that assignment.
  d.NmsCalcDays = DaysToRelease(tag.ReleaseTime, d.NmsStartDate);
}

}  // namespace velmora
