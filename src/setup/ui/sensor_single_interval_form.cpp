/*
 * Runs the settings dialog for a measurement with one interval and adapts it to the connected
 * recorder model. The constructor builds the controls once; LoadSettings then fills, shows or
 * hides them from the definition, the logger and the session. During editing, PrimSecDefClick and
 * the feature rules in settings_ keep the choice, saved ECG and continuous ECG compatible, with
 * settings_ reporting back through FeatureActiveChanged and FeatureEnabledChanged. Validate
 * corrects or refuses values before StoreSettings writes them to the definition and to the seven
 * calculator intervals. The loaded_ flag holds back PrimSecDefClick and the minute correction
 * while fields are being filled.
 */
#include "setup/ui/sensor_single_interval_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

#include "core/dialog_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/message_box.h"
#include "core/model_set.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/settings_report.h"
#include "core/time_arithmetic.h"
#include "setup/sensor_interval_rules.h"
#include "setup/ui/interval_widgets.h"
#include "setup/ui/pasteurisation_limit_row.h"

namespace velmora {

namespace {

using F = TFeatureSetting;
// The last of the twelve filter items (0..11). Its text gives way to the title of an imported
// filter, and StoreSettings saves it as calculation type 12.
constexpr int kImportedFilterItem = 11;
// The cap is a whole number of minutes (1092 * 60) and fits the 16-bit seconds field that holds a
// continuous interval.
constexpr uint16_t kMaxSingleContinuousSeconds = 65520;
const unsigned kSingleBox = MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND;

// The primary/secondary choice by model: its items, the counter rule's text and the odd rule.
struct ChoiceSetup {
  std::initializer_list<int> types;
  // A nullptr item hides its radio button, so the model offers only the choices before it.
  std::array<const char*, 3> items;
  // This is only the text beside the counter. The values are enforced by CheckSecondaryCounter in
  // Validate, so a changed rule has to be changed in both places.
  const char* rule;
};
// LoadSettings takes the first entry that lists the model, so a type should appear in one entry
// only. Models without an entry get the pressure texts built there.
const std::array<ChoiceSetup, 12> kChoices = {{
    {{9}, {"TD-PR normal", "TD as primary", "PR as primary"}, "Values allowed are 0,2,3,4,5..255"},
    {{10}, {"TD-Compass normal", "TD as primary", "Compass as primary"}, "Values allowed are 0,2,3,4,5..255"},
    {{14}, {"TD-Tilt normal", "TD as primary", "Tilt as primary"}, "Values allowed are 0,2,3,4,5..255"},
    {{15, 16, 17}, {"TD-CompTilt normal", "TD as primary", "CompTilt as primary"}, "Values allowed are 0,2,3,4,5..255"},
    {{18}, {"TL normal", "Temperature as primary", "Light as primary"}, "Values allowed are 0,3,7,11,..255"},
    {{19, 25, 33, 44}, {"Normal (T + HR)", "Temperature as primary", nullptr}, "Values allowed are 0,3,5..255"},
    {{20, 23}, {"Normal T + RF", "Temperature as primary", nullptr}, "Values allowed are 0,1,2..255"},
    {{22}, {"Normal (T + HR)", "Temperature as primary", nullptr}, "Values allowed are 0,3,5..255"},
    {{32}, {"Normal (T + HR + ACT)", "ACT as primary", nullptr}, ""},
    {{34}, {"Normal (T + ACT)", "Temperature as primary", "ACT as primary"}, "Values allowed are 0,2,4..254"},
    {{36, 40, 43}, {"Normal: T + ACT", "Temperature as primary", nullptr}, "Values allowed are 0,1,2..255"},
    {{38, 41}, {"Normal (T + HR + ACT)", "T + HR", "T + ACT"}, ""},
}};

QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
  return NamedCheck(parent, QString::fromLatin1(name), QString::fromUtf8(text));
}

// Visibility and enabling go together here, so a control hidden for one model must be shown again
// through this helper or be enabled separately.
void ShowWidget(QWidget* w, bool on) {
  w->setVisible(on);
  w->setEnabled(on);
}

}  // namespace

// Returns a reference to one shared function object, so a caller can replace the file dialog for
// the whole program. A cancelled dialog gives an empty path, which ImportFilterInto takes as "do
// nothing".
std::function<std::filesystem::path(QWidget*)>& TDefNMSTDPSForm::ChooseFilterFile() {
  static std::function<std::filesystem::path(QWidget*)> choose = [](QWidget* parent) {
    const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("Import Filter"), QString(),
                                                      QStringLiteral("Filter files (*.FLT *.flt)"));
    return std::filesystem::path(file.toStdString());
  };
  return choose;
}

TDefNMSTDPSForm::TDefNMSTDPSForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                                 TMeasurementDefinition& def)
    : TDefNMSForm(session, settings, parent, def) {
  choiceBox_ = new QGroupBox(QStringLiteral("Primary / secondary - definition"), this);
  choiceBox_->setObjectName(QStringLiteral("PrimSecDef"));
  auto* choices = new QVBoxLayout(choiceBox_);
  auto* group = new QButtonGroup(choiceBox_);
  for (int i = 0; i < 3; ++i) {
    items_[std::size_t(i)] = new QRadioButton(choiceBox_);
    // The button ids 0, 1 and 2 follow the index in items_, the same number that PrimSecDef
    // returns and the definition stores: 0 is normal, 1 and 2 are the primary choices.
    group->addButton(items_[std::size_t(i)], i);
    choices->addWidget(items_[std::size_t(i)]);
  }
  // idClicked comes from clicks, not from setChecked. Code that sets the choice itself, such as
  // RestoreLast and LoadTemplate, therefore has to call PrimSecDefClick afterwards.
  connect(group, &QButtonGroup::idClicked, this, [this] { PrimSecDefClick(); });
  counterPnl_ = new QWidget(choiceBox_);
  counterPnl_->setObjectName(QStringLiteral("SecondaryCounterPnl"));
  counter_ = NamedSpin(counterPnl_, "TdSpin", 255);
  counterRule_ = new QLabel(counterPnl_);
  auto* counterRow = new QHBoxLayout(counterPnl_);
  counterRow->addWidget(new QLabel(QStringLiteral("Secondary counter:"), counterPnl_));
  counterRow->addWidget(counter_);
  counterRow->addWidget(counterRule_);
  choices->addWidget(counterPnl_);
  // valueChanged fires for typed and for programmed values, so the burst follows the counter in
  // both cases. Models with a normal-only burst are left out because their burst depends on the
  // choice alone.
  connect(counter_, &QSpinBox::valueChanged, this, [this] {
    if (!HasNormalOnlyBurst(Type())) UpdateBurstForCounter();
  });

  QWidget* other = OtherSettingsGrp();
  saveEcg_ = Check(other, "SaveHrtBufferChk", "Save ECG data");
  continuousPnl_ = new QWidget(other);
  continuousPnl_->setObjectName(QStringLiteral("ContinuousHeartMeasPnl"));
  continuous_ = Check(continuousPnl_, "ContinuousHeartMeasChk", "Continuous ECG measurements");
  continuousLength_ = new QComboBox(continuousPnl_);
  continuousLength_->setObjectName(QStringLiteral("ContinuousCbo"));
  for (const char* item : {"5 seconds", "10 seconds", "20 seconds", "30 seconds", "1 minute", "5 minutes"})
    continuousLength_->addItem(QString::fromLatin1(item));
  auto* continuousRow = new QHBoxLayout(continuousPnl_);
  continuousRow->setContentsMargins(0, 0, 0, 0);
  continuousRow->addWidget(continuous_);
  continuousRow->addWidget(continuousLength_);
  blinkHeart_ = Check(other, "BlinkHeartChk", "Blink with each HR measurement");
  acc_ = Check(other, "AccChk", "Use unfiltered Acc");
  longEcg_ = Check(other, "LongECGchk", "Long ECG");
  for (QWidget* w : std::initializer_list<QWidget*>{saveEcg_, continuousPnl_, blinkHeart_, acc_, longEcg_})
    other->layout()->addWidget(w);
  // The feature rules have the last word: the box is set to what settings_ holds after the
  // request, so a refused click springs back. settings_ is created in LoadSettings, which has to
  // run before the user can click. Measurement-mode models bypass these rules and are handled by
  // PrimSecDefClick.
  connect(saveEcg_, &QCheckBox::clicked, this, [this](bool on) {
    if (!IsMeasurementModeModel(Type())) {
      settings_->SetActive(F::ifsECG, on);
      saveEcg_->setChecked(settings_->IsActive(F::ifsECG));
    }
  });
  connect(continuous_, &QCheckBox::clicked, this, [this](bool on) {
    settings_->SetActive(F::ifsContinuous, on);
    continuous_->setChecked(settings_->IsActive(F::ifsContinuous));
  });
  // Connected after the items were added, because the first item added to an empty combo box
  // changes the index and would overwrite the shared length with item 0. A later change takes
  // effect at once, not only on OK, since CheckHeartSeconds compares against the shared period.
  connect(continuousLength_, &QComboBox::currentIndexChanged, this,
          [](int item) { TFeatureContinuousOps::SetContinuousIndex(item); });
  connect(longEcg_, &QCheckBox::clicked, this, [this](bool on) { this->def().gLongEcg = on; });
  // Switching unfiltered acceleration off also ends burst sampling. The next handler covers the
  // other direction; setChecked emits no clicked signal, so the two cannot call each other
  // endlessly.
  connect(acc_, &QCheckBox::clicked, this, [this](bool on) {
    if (OffersAccelerometerSwitch(Type(), logger().RecVersion()) && !on) BurstCbo()->setCurrentIndex(0);
  });
  connect(BurstCbo(), &QComboBox::currentIndexChanged, this, [this](int item) {
    if (HasBurstAccelerometerSwitch(Type()) && item > 0) acc_->setChecked(true);
    if (item == 0) acc_->setChecked(false);
    if (IsAccelerometerOnlyModel(Type())) EnforceTwoMinutesForHighBurst();
  });
  for (QSpinBox* spin : {HSpin(), MSpin()})
    connect(spin, &QSpinBox::valueChanged, this, [this] {
      // Without the loaded_ check, filling hours and minutes one after the other could raise the
      // correction box on a half-loaded interval. LoadSettings makes the check itself once all
      // fields are set.
      if (loaded_ && IsAccelerometerOnlyModel(Type())) EnforceTwoMinutesForHighBurst();
    });

  auto* heart = new QWidget(this);
  filterLabel_ = new QLabel(QStringLiteral("Heart Rate (HR): ECG Sampling Frequency [Duration]"), heart);
  filter_ = new QComboBox(heart);
  filter_->setObjectName(QStringLiteral("HeartFiltVal"));
  import_ = new QPushButton(QStringLiteral("Import Filter"), heart);
  import_->setObjectName(QStringLiteral("ImportFilterBtn"));
  import_->setToolTip(QStringLiteral("Import filter from file to filter list (drop down selection)"));
  connect(import_, &QPushButton::clicked, this, [this] { ImportFilterBtnClick(); });
  auto* heartRow = new QHBoxLayout(heart);
  heartRow->addWidget(filterLabel_);
  heartRow->addWidget(filter_);
  heartRow->addWidget(import_);

  rf_ = new QGroupBox(QStringLiteral("RF Options"), this);
  rf_->setObjectName(QStringLiteral("RFOptions"));
  minCross_ = Check(rf_, "minCross", "Use time shift, for cross talk reduction  ");
  heartRf_ = Check(rf_, "HeartRF", "RF transmission ON");
  blinkRf_ = Check(rf_, "BlinkRfChk", "Blink with each transmission");
  auto* rfColumn = new QVBoxLayout(rf_);
  for (QWidget* w : std::initializer_list<QWidget*>{minCross_, heartRf_, blinkRf_}) rfColumn->addWidget(w);

  acoustic_ = new QGroupBox(QStringLiteral("Acoustic Transmit  Options"), this);
  acoustic_->setObjectName(QStringLiteral("ATGroupBox"));
  atOffset_ = NamedSpin(acoustic_, "AtOffsetSpin", 255);
  retransmit_ = NamedSpin(acoustic_, "ReTransIntSpin", 255);
  acousticOn_ = Check(acoustic_, "AcousticOptionChk", "Acoustic  transmission ON");
  auto* atGrid = new QGridLayout(acoustic_);
  atGrid->addWidget(new QLabel(QStringLiteral("ATransmit-Offset [min]"), acoustic_), 0, 0);
  atGrid->addWidget(atOffset_, 0, 1);
  atGrid->addWidget(new QLabel(QStringLiteral("ReTransmit Interval (min)"), acoustic_), 1, 0);
  atGrid->addWidget(retransmit_, 1, 1);
  atGrid->addWidget(acousticOn_, 2, 0, 1, 2);

  Body()->addWidget(choiceBox_);
  Body()->addWidget(heart);
  Body()->addWidget(rf_);
  pasteurisation_ = new PasteurisationLimitRow(this, settings);
  Body()->addWidget(acoustic_);
  Body()->addWidget(pasteurisation_);
}

QSpinBox* TDefNMSTDPSForm::editPasturisation() const { return pasteurisation_->editPasturisation(); }

TDefNMSTDPSForm::~TDefNMSTDPSForm() = default;

bool TDefNMSTDPSForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                              UserSettings& settings, QWidget* parent) {
  TDefNMSTDPSForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

int TDefNMSTDPSForm::Type() const { return int(logger().TypeNr()); }

// With no button checked the answer is 0, the normal choice.
int TDefNMSTDPSForm::PrimSecDef() const {
  for (int i = 0; i < 3; ++i)
    if (items_[std::size_t(i)]->isChecked()) return i;
  return 0;
}

// Falls back to normal for a value out of range or a choice the model does not offer: a stored 2
// on model 19, whose third item is hidden, becomes 0. isHidden looks at the button's own flag and
// so works before the dialog is shown, when isVisible would still be false.
void TDefNMSTDPSForm::SetChoice(int item) {
  if (item < 0 || item > 2 || items_[std::size_t(item)]->isHidden()) item = 0;
  items_[std::size_t(item)]->setChecked(true);
}

void TDefNMSTDPSForm::SetChoiceItems(const std::array<const char*, 3>& items) {
  for (std::size_t i = 0; i < 3; ++i) {
    items_[i]->setText(items[i] ? QString::fromUtf8(items[i]) : QString());
    items_[i]->setVisible(items[i] != nullptr);
  }
}

void TDefNMSTDPSForm::SaveLast() {
  TDefNMSForm::SaveLast();
  lastCounter_ = counter_->value();
  lastChoice_ = PrimSecDef();
}

// A choice put back by "Previous" or a template meets the other features as a click would:
// one that saved or continuous ECG blocks shows as normal, and OK stores what is shown.
void TDefNMSTDPSForm::RestoreLast() {
  TDefNMSForm::RestoreLast();
  // The counter is set before the choice is run, because PrimSecDefClick reads it to decide on the
  // burst and the heart filter.
  counter_->setValue(lastCounter_);
  SetChoice(lastChoice_);
  PrimSecDefClick();
}

// Templates are read from the NmsIntervalPrimary and NmsIntervalSecondary pair, while LoadSettings
// reads NmsSiPrimary and NmsSiG. StoreSettings keeps both pairs equal, and a change to one must
// keep doing so.
void TDefNMSTDPSForm::LoadTemplate(bool fromTemplate) {
  TDefNMSForm::LoadTemplate(fromTemplate);
  counter_->setValue(def().NmsIntervalSecondary);
  SetChoice(def().NmsIntervalPrimary);
  PrimSecDefClick();
}

// Fills the dialog in a fixed order: the feature rules first, then hiding and showing by model,
// then the values. Later steps rely on earlier ones, such as the choice items being in place
// before the final SetChoice.
void TDefNMSTDPSForm::LoadSettings() {
  TDefNMSForm::LoadSettings();
  loaded_ = false;
  const TMeasurementDefinition& d = def();
  const TCurrentLogger& l = logger();
  const int type = Type();
  const bool production = session().gProductionMode;
  const bool modes = IsMeasurementModeModel(type);
  oddRule_ = SingleOddCounterRule(type);
  const bool continuousSupported = TFeatureContinuous.Supported(l, session());
  SetChoice(d.NmsSiPrimary);
  saveEcg_->setEnabled(l.IsHeartType());
  continuous_->setEnabled(continuousSupported);
  // Cleared here and set again only through FeatureActiveChanged, when settings_ accepts the
  // feature below. The split of the continuous interval further down depends on that result.
  continuous_->setChecked(false);
  counterPnl_->setVisible(!modes);
  counterPnl_->setEnabled(!modes && d.NmsSiPrimary != 0);

  // The rules object is made anew on each load because it is built for the current logger and
  // session. It gets this form as its view, and the stored features are then switched on one by
  // one so that conflicting ones are settled by the same rules as clicks.
  settings_ = TNmsInterval::CreateDefault(1, this, l, session());
  if (l.IsHeartType()) settings_->SetActive(F::ifsECG, d.NmsSaveEcg);
  settings_->SetActive(F::ifsPrimarySecondary, d.NmsSiPrimary != 0);
  if (continuousSupported) settings_->SetActive(F::ifsContinuous, d.gContinuousSingle != 0);

  if (l.IsHeartType()) {
    saveEcg_->setVisible(TFeatureSaveBuffer.Supported(l, session()));
    saveEcg_->setChecked(d.NmsSaveEcg);
    longEcg_->setEnabled(true);
    // Long ECG chosen for a recorder that has it is not offered to one without it.
    const bool longEcgOffered = TFeatureBigHrBuffer.Supported(l, session());
    longEcg_->setVisible(longEcgOffered);
    longEcg_->setChecked(d.gLongEcg && longEcgOffered);
  } else {
    saveEcg_->hide();
    saveEcg_->setChecked(false);
    longEcg_->hide();
    longEcg_->setChecked(false);
    longEcg_->setEnabled(false);
  }
  // Everything model-dependent is hidden first and shown again below, so that nothing stays
  // visible from a recorder loaded earlier.
  for (QWidget* w : std::initializer_list<QWidget*>{rf_, heartRf_, filterLabel_, filter_, import_, minCross_})
    ShowWidget(w, false);
  minCross_->setChecked(d.NmsRfTimeShift);
  acoustic_->hide();
  acc_->hide();

  // Production mode lifts only the first of the three conditions; the firmware and
  // accelerometer-only limits hold there too.
  const bool noSeconds = (!production && HasNoSecondsInterval(type)) || HasNoSecondsFirmware(type, l.RecVersion()) ||
                         IsAccelerometerOnlyModel(type);
  SSpin()->setVisible(!noSeconds);
  // The hidden field is still read when checking and storing, so leftover seconds would end up in
  // the interval.
  if (noSeconds) SSpin()->setValue(0);
  blinkRf_->setVisible(TFeatureBlinkOnTx.Supported(l, session()));
  // Both blink boxes show the same definition value, gBlinkOn. StoreSettings takes it back from
  // the one that is on display.
  blinkRf_->setChecked(d.gBlinkOn);
  blinkHeart_->setVisible(TFeatureBlinkOnHrt.Supported(l, session()) && production);
  blinkHeart_->setChecked(d.gBlinkOn);

  // The choice's items and rule by model; the pressure recorders by default.
  const auto setup =
      std::find_if(kChoices.begin(), kChoices.end(), [type](const ChoiceSetup& c) { return IsOneOf(type, c.types); });
  if (setup != kChoices.end()) {
    SetChoiceItems(setup->items);
    counterRule_->setText(QString::fromLatin1(setup->rule));
  } else {
    const bool pasteurisation = HasPasteurisationVariant(type) && gApplicationType == atFennick;
    SetChoiceItems({pasteurisation ? "Temp-pressure normal" : "TD normal", "Temperature as primary",
                    pasteurisation ? "Pressure as primary" : "Pressure/Depth as primary"});
    counterRule_->setText(TakesOddCounterValues(type) ? QStringLiteral("Values allowed are 0,3,5,7..255")
                                                      : QStringLiteral("Values allowed are 0,3,5,7,9..255"));
  }
  if (OffersAccelerometerSwitch(type, l.RecVersion())) {
    acc_->show();
    // Burst sampling implies unfiltered acceleration, so the box is checked for any burst item
    // above 0 even if the stored flag is off.
    acc_->setChecked(d.NmsUnfilteredAcc || d.gBurstIndex > 0);
  }
  if (IsHeartRateModel(type)) {
    ShowWidget(filterLabel_, true);
    ShowWidget(filter_, true);
    ShowWidget(import_, true);
    // The table holds two runs of twelve texts, entries 1..12 for older firmware and 13..24 from
    // the big-buffer version on. Both runs map to the same items: calculation type 5 selects item
    // 4, which reads entry 5 or entry 17.
    const std::size_t first = l.RecVersion() < gBigHrBufferMinVersion[l.TypeNr()] ? 1 : 13;
    filter_->clear();
    for (std::size_t i = 0; i < 12; ++i) filter_->addItem(QString::fromUtf8(gHrSampleTable[first + i]));
    const HeartFilters& filters = session().gHeartFilters;
    if (filters.gImportedFilterApplied && !filters.gImportedHeartFilter.Title.empty())
      filter_->setItemText(kImportedFilterItem, QString::fromStdString(filters.gImportedHeartFilter.Title));
    // The stored calculation type counts from 1 and the list from 0. The clamp turns a stored 0
    // into the first item and anything above 12 into the last.
    filter_->setCurrentIndex(std::clamp(int(d.gNmsCalcType) - 1, 0, 11));
  }
  if (HasAcousticTransmitter(type)) {
    ShowWidget(acousticOn_, true);
    acousticOn_->setChecked(d.NmsAcousticOn);
    acoustic_->show();
    atOffset_->setValue(d.NmsAtOffset);
    retransmit_->setValue(d.NmsReTransmitInterval);
  }
  if (IsRadioModel(type)) {
    ShowWidget(rf_, true);
    ShowWidget(minCross_, true);
    if (IsHeartRateModel(type) && IsRadioModel(type)) {
      ShowWidget(heartRf_, true);
      heartRf_->setChecked(d.NmsHeartRf);
    }
    // Outside production mode the time shift and, for heart-rate radio models, the RF transmission
    // are not a matter of choice. They are written to the definition at once and not only on OK.
    if (!production) {
      minCross_->setChecked(true);
      minCross_->setEnabled(false);
      def().NmsRfTimeShift = true;
      if (IsHeartRateModel(type) && IsRadioModel(type)) {
        heartRf_->setChecked(true);
        def().NmsHeartRf = true;
      }
    }
  }
  if (modes) {
    counterRule_->hide();
    counter_->hide();
  }

  // Set a second time because the call at the top ran before this model's items were in place and
  // judged the choice by the buttons shown until then.
  SetChoice(d.NmsSiPrimary);
  // The counter shows 0 for the normal choice whatever is stored. A radio model, for example,
  // stores 1 with the normal choice, and that 1 is not shown on the next load.
  counter_->setValue(d.NmsSiPrimary != 0 && !modes ? d.NmsSiG : 0);
  if (IsFirstActivityModel(type) && IsHeartRateModel(type) && PrimSecDef() == 2) SetChoice(1);
  continuousPnl_->setVisible(continuousSupported);
  // StoreSettings keeps a continuous interval as seconds only, with hours and minutes at 0. Here
  // it is split again for the three fields: 5415 seconds become 1 h, 30 min and 15 s.
  if (continuous_->isChecked()) {
    uint16_t h = 0, m = 0, s = 0;
    SecondsToHms(d.NmsSiS, h, m, s);
    HSpin()->setValue(h);
    MSpin()->setValue(m);
    SSpin()->setValue(s);
  }
  // A negative index means that the stored length is none of the offered ones, and the first item
  // is shown instead.
  continuousLength_->setCurrentIndex(std::max(0, TFeatureContinuousOps::GetContinuousIndex()));
  // The length shown is the one the checks measure the interval against, also when the
  // definition held none of the offered lengths.
  TFeatureContinuousOps::SetContinuousIndex(continuousLength_->currentIndex());
  pasteurisation_->Load();
  choiceBox_->setEnabled(true);
  loaded_ = true;
  if (IsAccelerometerOnlyModel(type)) EnforceTwoMinutesForHighBurst();
}

void TDefNMSTDPSForm::showEvent(QShowEvent* event) {
  TDefNMSForm::showEvent(event);
  // The form's activation runs the choice once, as a click would.
  PrimSecDefClick();
  // isHidden reads each control's own flag. isVisible would be false for all of them while the
  // group itself is hidden, and the group could then never come back.
  bool anything = !BurstCbo()->parentWidget()->isHidden() || !BlinkChk()->isHidden();
  for (QWidget* w : std::initializer_list<QWidget*>{saveEcg_, continuousPnl_, blinkHeart_, acc_, longEcg_})
    anything = anything || !w->isHidden();
  OtherSettingsGrp()->setVisible(anything);
}

// Brings the other controls in line with the choice. Most models have a primary with a secondary
// counter and leave at the return; measurement-mode models use the same three buttons to select
// what is measured and take the second half.
void TDefNMSTDPSForm::PrimSecDefClick() {
  if (!loaded_) return;
  const int type = Type();
  const int burst = BurstCbo()->currentIndex();
  if (HasNormalOnlyBurst(type)) {
    BurstCbo()->setEnabled(PrimSecDef() == 0);
    if (!BurstCbo()->isEnabled()) BurstCbo()->setCurrentIndex(0);
  }
  if (!IsMeasurementModeModel(type)) {
    settings_->SetActive(F::ifsPrimarySecondary, PrimSecDef() != 0);
    // The rules may refuse a primary choice, for instance beside saved ECG. The choice then goes
    // back to normal before anything below is derived from it.
    if (!settings_->IsActive(F::ifsPrimarySecondary)) SetChoice(0);
    counterPnl_->setVisible(true);
    counterPnl_->setEnabled(PrimSecDef() != 0);
    if (!HasNormalOnlyBurst(type)) UpdateBurstForCounter();
    // A primary choice with counter 0 counts as no heart measurement, so the filter has nothing to
    // act on. Saved ECG is stricter and stays available with the normal choice only.
    const bool heartMeasured = PrimSecDef() == 0 || counter_->value() != 0;
    filter_->setEnabled(heartMeasured);
    saveEcg_->setEnabled(heartMeasured && PrimSecDef() == 0);
    return;
  }
  counterPnl_->hide();
  counterPnl_->setEnabled(false);
  // Puts back the burst item that the normal-only branch above may have reset. In these models the
  // burst goes with the activity measurement, and switching modes keeps the selected item.
  BurstCbo()->setCurrentIndex(burst);
  const int mode = PrimSecDef();
  // Mode 0 measures heart and activity, mode 1 leaves activity out and mode 2 leaves the heart
  // out.
  const bool heart = mode != 2, activity = mode != 1;
  blinkHeart_->setEnabled(heart);
  saveEcg_->setEnabled(heart);
  longEcg_->setEnabled(heart);
  filter_->setEnabled(heart);
  BurstCbo()->setEnabled(activity);
  SaveActChk()->setEnabled(activity);
  SSpin()->setEnabled(mode == 1);
  // Seconds can be set in mode 1 only. They are zeroed otherwise because a disabled field is still
  // stored.
  if (mode != 1) SSpin()->setValue(0);
  if (!activity) SaveActChk()->setChecked(false);
  if (!heart) {
    saveEcg_->setChecked(false);
    longEcg_->setChecked(false);
  }
}

void TDefNMSTDPSForm::UpdateBurstForCounter() {
  // Only choice 1 with counter 0 switches the burst off; choice 2 leaves it available whatever the
  // counter says.
  const bool off = PrimSecDef() == 1 && counter_->value() == 0;
  BurstCbo()->setEnabled(!off);
  if (off) BurstCbo()->setCurrentIndex(0);
}

// Burst items from 6 up need at least two minutes: 0 h 1 min becomes 0 h 2 min, while 1 h 0 min
// stays. Setting the minutes calls this method again through valueChanged, but the condition no
// longer holds then, so the message appears once.
void TDefNMSTDPSForm::EnforceTwoMinutesForHighBurst() {
  if (MSpin()->value() < 2 && HSpin()->value() == 0 && BurstCbo()->currentIndex() >= 6) {
    MSpin()->setValue(2);
    ShowMessageBox("", "Changed minute interval -> 2 minutes", MB_OK);
  }
}

void TDefNMSTDPSForm::ImportFilterBtnClick() { ImportFilterInto(this, *filter_, kImportedFilterItem, session()); }

// Works on the given list and session only and does not touch the form's own members. The filter
// goes into the session, and just the text of the item changes; the user still has to select it.
void TDefNMSTDPSForm::ImportFilterInto(QWidget* parent, QComboBox& filters, int item, RecorderSession& session) {
  const std::filesystem::path chosen = ChooseFilterFile()(parent);
  if (chosen.empty()) return;
  std::string refusal;
  try {
    // A false result and an exception lead to the same warning, and in both cases the list keeps
    // its old text.
    if (!session.gHeartFilters.ImportHeartFilterFile(chosen))
      refusal = "The file holds no heart filter:\r" + chosen.string();
  } catch (const std::exception& e) {
    refusal = "The file holds no heart filter:\r" + chosen.string() + "\r" + e.what();
  }
  if (!refusal.empty()) {
    ShowMessageBox("Import Heart Filter", refusal, MB_OK | MB_ICONWARNING);
    return;
  }
  filters.setItemText(item, QString::fromStdString(session.gHeartFilters.gImportedHeartFilter.Title));
  ShowMessageBox("Import Heart Filter", "The Heart Filter has been added to the list", MB_OK | MB_ICONINFORMATION);
}

// Returns false to refuse the OK. Models under the heart seconds rule are judged completely in the
// first block; the checks after it concern measurement-mode and accelerometer-only models.
bool TDefNMSTDPSForm::CheckHeartSeconds() {
  const int type = Type();
  const int p = PrimSecDef();
  const uint16_t c = uint16_t(counter_->value());
  const EcgSecondsMinimum minimum = EcgSecondsMinimumFor(session().gProductionMode);
  const uint16_t h = uint16_t(HSpin()->value()), m = uint16_t(MSpin()->value()), s = uint16_t(SSpin()->value());
  const uint16_t seconds = uint16_t(h * 3600u + m * 60u + s);
  // An interval exactly as long as the continuous period is refused too, since the comparison
  // includes equality.
  const bool continuousTooLong =
      TFeatureContinuous.Supported(logger(), session()) && continuous_->isChecked() && seconds <= gContinuousPeriod;
  if (HeartSecondsRuleType(type)) {
    // With a primary choice and counter 0 no heart measurement takes place, so neither the seconds
    // nor the filter are checked.
    if (p == 0 || c != 0) {
      bool ok = true;
      const SensorRow row{h, m, s, 0, c, p, continuous_->isChecked(), longEcg_->isChecked()};
      if (const auto box = HeartSecondsCheck(row, minimum)) {
        ShowMessageBox(box->caption, box->text, kSingleBox);
        ok = false;
      } else if (continuousTooLong) {
        ShowMessageBox("Continuous settings error",
                       "Interval time must be longer than the Continuous ECG time\rPlease change either the "
                       "Interval time or the Continuous ECG time",
                       kSingleBox);
        ok = false;
      }
      // The filter is told also after an interval box, so that one OK shows all there is to change.
      if (const auto box = FilterSelectionCheck(filter_->currentIndex(), filter_->currentText().toStdString())) {
        ShowMessageBox(box->caption, box->text, kSingleBox);
        ok = false;
      }
      return ok;
    }
    return true;
  }
  // The minimum matters only when hours and minutes are both 0, as a full minute is accepted
  // without a check here. The least value is put into the field, but the OK is still refused so
  // that the user sees the change and confirms it.
  if (IsMeasurementModeModel(type) && p == 1 && h == 0 && m == 0) {
    const bool longEcg = longEcg_->isChecked();
    const uint16_t least = longEcg ? minimum.longEcg : minimum.normal;
    if (s < least) {
      ShowMessageBox(
          "Seconds selection error",
          (longEcg ? "With Long ECG minimum " : "With Norma-ECG minimum ") + std::to_string(least) + "sec are allowed",
          kSingleBox);
      SSpin()->setValue(least);
      return false;
    }
  }
  if (IsAccelerometerOnlyModel(type) && p == 1 && c != 0 && BurstCbo()->currentIndex() > 5) {
    ShowMessageBox("Acc sampling error",
                   "With Primary=T, Secondary<>0 and Acc-sampling>1Hz\rThe Acc value is changed to 1Hz", kSingleBox);
    BurstCbo()->setCurrentIndex(5);
    return false;
  }
  return true;
}

// Runs from the general checks to the model-specific ones and stops at the first refusal, so
// StoreSettings can build on values that passed them all.
bool TDefNMSTDPSForm::Validate() {
  if (!TDefNMSForm::Validate()) return false;
  pasteurisation_->Store();
  const int type = Type();
  // This correction does not refuse the OK: 0 h 1 min becomes 2 minutes, the user is told, and the
  // checks go on with the new value. The counter check below corrects as well but returns false.
  if (IsMeasurementModeModel(type) && PrimSecDef() == 0 && MSpin()->value() <= 1 && HSpin()->value() == 0) {
    MSpin()->setValue(2);
    ShowMessageBox("QBX Vessa-HRT ACT Normal settings", "Minutes must be  > 1. Minutes was changed = 2", kSingleBox);
  }
  if (const auto check =
          CheckSecondaryCounter(type, oddRule_, PrimSecDef(), uint16_t(counter_->value()), BurstCbo()->currentIndex(),
                                uint16_t(HSpin()->value()), uint16_t(MSpin()->value()))) {
    counter_->setValue(check->corrected);
    ShowMessageBox(check->box.caption, check->box.text, kSingleBox);
    return false;
  }
  // Values the recorder's registers cannot hold are refused before anything is stored.
  if (IsRadioModel(type) && PrimSecDef() != 0 &&
      !RfPeriod(uint16_t(HSpin()->value()), uint16_t(MSpin()->value()), uint16_t(counter_->value()))) {
    ShowMessageBox("RF period error",
                   "The time between two RF transmissions is longer than 65535 minutes\rPlease shorten the "
                   "interval or lower the secondary counter",
                   kSingleBox);
    return false;
  }
  // The interval is passed in whole minutes without the seconds, so 45 seconds count as 0 minutes,
  // which leaves no room for a retransmission.
  if (HasAcousticTransmitter(type) &&
      !RetransmitInterval(uint16_t(HSpin()->value() * 60 + MSpin()->value()), uint8_t(retransmit_->value()))) {
    ShowMessageBox("ReTransmit Interval error",
                   "An interval shorter than one minute leaves no time for a retransmission\rPlease set the "
                   "ReTransmit Interval to 0 or lengthen the interval",
                   kSingleBox);
    return false;
  }
  return CheckHeartSeconds();
}

// Writes the dialog into the definition and into all seven intervals. isVisibleTo asks whether a
// box would show if the dialog did, so the blink is read correctly even when the dialog never
// opens; with neither box offered the stored value stays, and with both the RF box wins.
void TDefNMSTDPSForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TMeasurementDefinition& d = def();
  const TCurrentLogger& l = logger();
  const int type = Type();
  // The blink goes first: the base stores it into the calculator's intervals.
  d.gBlinkOn = blinkRf_->isVisibleTo(this)      ? blinkRf_->isChecked()
               : blinkHeart_->isVisibleTo(this) ? blinkHeart_->isChecked()
                                                : d.gBlinkOn;
  TDefNMSForm::StoreSettings(showUserDialog, start, intervals);
  d.NmsSiPrimary = uint16_t(PrimSecDef());
  // The normal choice on a radio model stores 1, measurement modes have no counter and store 0,
  // and all others store the field as it stands.
  d.NmsSiG = IsRadioModel(type) && d.NmsSiPrimary == 0 ? 1
             : IsMeasurementModeModel(type)            ? 0
                                                       : uint16_t(counter_->value());
  // These recorders cannot run without a primary measurement, so normal is stored as choice 1 with
  // counter 1. The mirrored pair and the interval count below must come after this line.
  if (RequiresPrimaryMeasurement(type, l.RecVersion()) && d.NmsSiPrimary == 0) d.NmsSiPrimary = d.NmsSiG = 1;
  d.NmsIntervalPrimary = d.NmsSiPrimary;
  d.NmsIntervalSecondary = d.NmsSiG;
  const uint16_t n = SingleIntervalCount(type, d.NmsSiPrimary, d.NmsSiG);
  d.NmsSiN = d.NmsI1N = d.NmsI2N = n;
  if (IsRadioModel(type)) {
    // If no period can be computed the previous one is kept. This has to run before the continuous
    // branch, which sets hours and minutes to 0.
    d.NmsRfPeriod = RfPeriod(d.NmsSiH, d.NmsSiM, d.NmsSiG).value_or(d.NmsRfPeriod);
    // The time shift needs a period above 1: with a period of 1 it is stored as off even when the
    // box is checked.
    d.NmsRfTimeShift = d.NmsRfPeriod > 1 && minCross_->isChecked();
    if (IsHeartRateModel(type) && IsRadioModel(type)) d.NmsHeartRf = heartRf_->isChecked();
  }
  d.NmsSaveEcg = l.IsHeartType() && saveEcg_->isChecked();
  d.gLongEcg = l.IsHeartType() && longEcg_->isChecked();
  if (IsHeartRateModel(type)) {
    d.gNmsCalcType = uint8_t(filter_->currentIndex() + 1);
    d.NmsExtraMeasurements = false;  // the extra measurements are never offered here
  }
  const bool noAccFilter = LacksAccelerometerFilter(type, l.RecVersion());
  d.NmsUnfilteredAcc = acc_->isChecked() && !noAccFilter;
  const bool continuousOn = continuous_->isChecked();
  // One interval serves the whole measurement, so all seven interval types get the same values and
  // it does not matter which of them is used.
  for (std::size_t i = 0; i < 7; ++i) {
    d.NmsTemplateMeasITs[i].N = n;
    d.NmsTemplateMeasITs[i].G = d.NmsIntervalSecondary;
    d.NmsIntervalPrim[i] = d.NmsIntervalPrimary;
    TCalcInterval& c = intervals[i];
    c.Kind = uint8_t(d.NmsIntervalPrimary);
    c.N = n;
    c.G = uint8_t(d.NmsIntervalSecondary);
    if (IsHeartRateModel(type) && IsRadioModel(type)) c.Settings.RF = heartRf_->isChecked();
    // Placed after the line above so that a model with heart measurement but no radio ends with RF
    // off.
    if (HasHeartWithoutRadio(type)) c.Settings.RF = false;
    c.Settings.SaveBuff = d.NmsSaveEcg;
    c.Settings.ContinuousMeasurement = continuousOn;
    c.Settings.BigHrBufferOn = d.gLongEcg;
    if (noAccFilter) c.Settings.AccON = false;
    if (OffersAccelerometerSwitch(type, l.RecVersion())) c.Settings.AccON = d.NmsUnfilteredAcc || d.gBurstIndex > 0;
  }
  if (TFeatureContinuous.Supported(l, session())) {
    d.gContinuousSingle = continuousOn;
    if (continuousOn) {
      const uint32_t seconds = HSpin()->value() * 3600u + MSpin()->value() * 60u + SSpin()->value();
      d.NmsSiH = d.NmsSiM = 0;
      // The sum is formed in 32 bits and capped before it is narrowed: 20 hours are 72000 seconds,
      // which would wrap in 16 bits, and are stored as 65520.
      d.NmsSiS = uint16_t(std::min<uint32_t>(seconds, kMaxSingleContinuousSeconds));
    }
  } else {
    d.gContinuousSingle = 0;
  }
  TFeatureContinuousOps::SetContinuousIndex(continuousLength_->currentIndex());
  if (HasAcousticTransmitter(type)) {
    d.NmsAcousticOn = acousticOn_->isChecked();
    d.NmsAtOffset = uint8_t(atOffset_->value());
    const uint16_t minutes = uint16_t(d.NmsSiH * 60 + d.NmsSiM);
    d.NmsReTransmitInterval = RetransmitInterval(minutes, uint8_t(retransmit_->value())).value_or(0);
    // The count of retransmissions is taken from the interval in seconds and the interval just
    // stored, so it must follow that assignment.
    session().gCalcBlocks = RetransmissionsPerInterval(minutes * 60, d.NmsReTransmitInterval);
  }
}

// Called by the feature rules. The index is ignored because the form has a single interval, and
// setChecked emits no clicked signal, so the answer does not start a new request.
void TDefNMSTDPSForm::FeatureActiveChanged(int, TFeatureSetting feature, bool active) {
  switch (feature) {
    case F::ifsContinuous: continuous_->setChecked(active); break;
    case F::ifsECG: saveEcg_->setChecked(active); break;
    case F::ifsPrimarySecondary:
      // Only switching off changes the buttons. When the feature goes on, the user's own choice of
      // 1 or 2 is already set and must stay.
      if (!active) SetChoice(0);
      break;
    default: break;
  }
}

void TDefNMSTDPSForm::FeatureEnabledChanged(int, TFeatureSetting feature, bool enabled) {
  switch (feature) {
    case F::ifsContinuous: continuousPnl_->setEnabled(enabled); break;
    case F::ifsECG: saveEcg_->setEnabled(enabled); break;
    case F::ifsPrimarySecondary:
      choiceBox_->setEnabled(enabled);
      // Enabling the feature alone is not enough, as the counter has no use with the normal
      // choice.
      counterPnl_->setEnabled(enabled && PrimSecDef() != 0);
      break;
    default: break;
  }
}

}  // namespace velmora
