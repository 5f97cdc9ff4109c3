/*
 * Runs the dialog that sets up to seven interval types of a sensor recorder, adding a
 * primary/secondary choice, a counter and several switches per type to the multiple-interval form
 * it derives from. Each row has a TNmsInterval that decides whether saved ECG, continuous
 * measurement and a primary choice may be active together, and the two Feature...Changed methods
 * carry its answers to the widgets. LoadSettings must run before the rows are used, as it creates
 * those objects and fits captions and columns to the recorder. On OK, clashing choices are
 * corrected first, then Validate corrects and checks the types used in the sequence, and
 * StoreSettings writes the definition, its template and the intervals. Types are numbered from 1,
 * the arrays behind them from 0.
 */
#include "setup/ui/sensor_multiple_interval_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <set>

#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/dialog_model_rows.h"
#include "core/features.h"
#include "core/format_settings.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/message_box.h"
#include "core/model_set.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/time_arithmetic.h"
#include "data/interval_texts.h"
#include "setup/sensor_interval_rules.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/interval_widgets.h"
#include "setup/ui/pasteurisation_limit_row.h"
#include "setup/ui/sensor_single_interval_form.h"

namespace velmora {

namespace {

using F = TFeatureSetting;
// The largest length a continuous type may store, 18 hours 12 minutes. It stays below 65535, so
// the sum of hours, minutes and seconds fits the 16-bit seconds field.
constexpr uint32_t kMaxContinuousSeconds = 65520;
const unsigned kBox = MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND;

// Joins a group of recorder types with the items of their primary/secondary box. An item's
// position is the number stored in NmsMeasPrim, so items must keep their order; a nullptr item is
// left out, which gives the box two choices instead of three.
struct RowChoices {
  std::initializer_list<int> types;
  std::array<const char*, 3> items;
  const char* rule;  // nullptr: the rule text stays hidden
};
constexpr const char* kTwoAndUp = "Secondary Counter values allowed are 0,2,3,4..255";
// LoadSettings takes the first entry that lists the recorder's type, so a type should stand in one
// entry only. Types not listed here get the temperature and pressure captions built there.
const std::array<RowChoices, 10> kRowChoices = {{
    {{9}, {"TD-PR normal", "TD as primary", "PR as primary"}, kTwoAndUp},
    {{10}, {"TD-Compass normal", "TD as primary", "Compass as primary"}, kTwoAndUp},
    {{14}, {"TD-Tilt normal", "TD as primary", "Tilt as primary"}, kTwoAndUp},
    {{15, 16, 17}, {"TD-CompTilt normal", "TD as primary", "CompTilt as primary"}, kTwoAndUp},
    {{18},
     {"TL normal", "Temperature as primary", "Light as primary"},
     "Secondary Counter values allowed are 0,3,7,11,15..255"},
    {{19, 22, 25, 33, 44},
     {"Normal (T + HR)", "Temperature as primary", nullptr},
     "Secondary Counter values allowed are 0,3,5..255"},
    {{32}, {"Normal (T + HR + ACT)", "ACT as primary", nullptr}, nullptr},
    {{34}, {"Normal (T + ACT)", "Temperature as primary", "ACT as primary"}, nullptr},
    {{36, 40, 43}, {"Normal (T + ACT)", "Temperature as primary", nullptr}, kTwoAndUp},
    {{38, 41}, {"T+HR+ACT", "T+HR", "T+ACT"}, nullptr},
}};

// A plain message shown once when a rule changed at least one interval type.
void Announce(bool changed, const char* text) {
  if (changed) ShowMessageBox("", text, MB_OK);
}

}  // namespace

// Creates and connects the widgets only. The click handlers reach through settings_, which stays
// unfilled until LoadSettings has run.
TDefDNMSTdPsForm::TDefDNMSTdPsForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                                   TMeasurementDefinition& def)
    : TDefDMNForm(session, settings, parent, def) {
  auto* box = new QGroupBox(QStringLiteral("Interval type options"), this);
  auto* grid = new QGridLayout(box);
  secondaryColumn_ = new QLabel(QStringLiteral("Secondary\nCounter"), box);
  saveColumn_ = new QLabel(QStringLiteral("Save\nECG"), box);
  continuousColumn_ = new QLabel(QStringLiteral("Cont. Meas."), box);
  accColumn_ = new QLabel(QStringLiteral("Unf-Acc"), box);
  blinkOnHrLabel_ = new QLabel(QStringLiteral("Blink on HR"), box);
  // The same label under a second pointer: one is used to change its text, the other to place and
  // hide it as a column.
  blinkOnHrColumn_ = blinkOnHrLabel_;
  grid->addWidget(new QLabel(QStringLiteral("Type nr."), box), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Primary /Secondary"), box), 0, 1);
  const std::array<QWidget*, 5> headings = {secondaryColumn_, saveColumn_, continuousColumn_, accColumn_,
                                            blinkOnHrColumn_};
  // Columns 0 and 1 hold the type number and the choice, so the optional headings start at 2.
  // Their order must match the widgets passed to AddGridRow below.
  for (int c = 0; c < int(headings.size()); ++c) grid->addWidget(headings[std::size_t(c)], 0, c + 2);
  for (int i = 1; i <= 7; ++i) {
    Row& r = rows_[std::size_t(i - 1)];
    r.ps = NamedCombo(box, Numbered("PS%1", i));
    r.sc = NamedSpin(box, Numbered("SC%1", i), 0, 255);
    r.sb = NamedCheck(box, Numbered("Sb%1", i));
    r.cm = NamedCheck(box, Numbered("CMChk%1", i));
    r.acc = NamedCheck(box, Numbered("Acc%1Chk", i));
    r.blinkOnHr = NamedCheck(box, Numbered("BlinkOnHr%1Chk", i));
    AddGridRow(grid, i, {new QLabel(QString::number(i), box), r.ps, r.sc, r.sb, r.cm, r.acc, r.blinkOnHr});
    // Sent only when the user picks an item, not on setCurrentIndex. UpdateRow can therefore
    // change the box without calling itself, but code that sets a choice has to call UpdateRow on
    // its own.
    connect(r.ps, &QComboBox::activated, this, [this, i] { UpdateRow(i); });
    connect(r.sb, &QCheckBox::clicked, this,
            [this, i](bool on) { settings_[std::size_t(i - 1)]->SetActive(F::ifsECG, on); });
    connect(r.acc, &QCheckBox::clicked, this, [this, i](bool on) {
      // Switching the box off takes the burst back to item 0 on these models. The burst handler
      // below does the matching step the other way, and neither triggers the other, since both
      // signals come from the user alone.
      if (HasBurstAccelerometerSwitch(Type()) && !on) BU(i)->setCurrentIndex(0);
      settings_[std::size_t(i - 1)]->SetActive(F::ifsECG, on);
    });
    connect(r.cm, &QCheckBox::clicked, this, [this, i](bool on) {
      TNmsInterval& s = *settings_[std::size_t(i - 1)];
      s.SetActive(F::ifsContinuous, on);
      // The row may refuse continuous measurement because of another feature, so the box is set to
      // what was accepted, not to what was clicked.
      CMChk(i)->setChecked(s.IsActive(F::ifsContinuous));
    });
    // A burst above item 0 ticks the acceleration box only on models with that switch; item 0
    // clears it on every model.
    connect(BU(i), &QComboBox::activated, this, [this, i](int item) {
      if (HasBurstAccelerometerSwitch(Type()) && item > 0) AccChk(i)->setChecked(true);
      if (item == 0) AccChk(i)->setChecked(false);
    });
  }
  counterRule_ = new QLabel(box);
  grid->addWidget(counterRule_, 8, 0, 1, 7);

  heart_ = new QWidget(this);
  filter_ = new QComboBox(heart_);
  filter_->setObjectName(QStringLiteral("HeartFiltVal"));
  import_ = new QPushButton(QStringLiteral("Import Filter"), heart_);
  import_->setObjectName(QStringLiteral("ImportFilterBtn"));
  import_->setToolTip(QStringLiteral("Import filter from file to filter list (drop down selection)"));
  // Item 11 is the last of the twelve filters, the same one LoadSettings titles with an imported
  // filter.
  connect(import_, &QPushButton::clicked, this,
          [this] { TDefNMSTDPSForm::ImportFilterInto(this, *filter_, 11, this->session()); });
  auto* heartRow = new QHBoxLayout(heart_);
  heartRow->addWidget(new QLabel(QStringLiteral("Heart Rate (HR): ECG  Sampling Frequency [Duration]"), heart_));
  heartRow->addWidget(filter_);
  heartRow->addWidget(import_);

  continuousPnl_ = new QWidget(this);
  continuousLength_ = new QComboBox(continuousPnl_);
  continuousLength_->setObjectName(QStringLiteral("ContinuousCbo"));
  // The position of an item is the continuous index handed to TFeatureContinuousOps, so new
  // lengths cannot be put in between without changing what an index means.
  for (const char* item : {"5 seconds", "10 seconds", "20 seconds", "30 seconds", "1 minute", "5 minutes"})
    continuousLength_->addItem(QString::fromLatin1(item));
  auto* continuousRow = new QHBoxLayout(continuousPnl_);
  continuousRow->addWidget(new QLabel(QStringLiteral("Continuous measurement length"), continuousPnl_));
  continuousRow->addWidget(continuousLength_);

  minCross_ = new QCheckBox(QStringLiteral("Use time shift, for cross talk reduction  "), this);
  minCross_->setObjectName(QStringLiteral("minCross"));
  pasteurisation_ = new PasteurisationLimitRow(this, settings);

  // Positions 1 to 5 place these parts behind the first entry of the base form's layout and ahead
  // of its rest. Each insertion counts on the one before it.
  Body()->insertWidget(1, box);
  Body()->insertWidget(2, heart_);
  Body()->insertWidget(3, minCross_);
  Body()->insertWidget(4, continuousPnl_);
  Body()->insertWidget(5, pasteurisation_);
}

QSpinBox* TDefDNMSTdPsForm::editPasturisation() const { return pasteurisation_->editPasturisation(); }

TDefDNMSTdPsForm::~TDefDNMSTdPsForm() = default;

bool TDefDNMSTdPsForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime,
                               RecorderSession& session, UserSettings& settings, QWidget* parent) {
  TDefDNMSTdPsForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

int TDefDNMSTdPsForm::Type() const { return int(logger().TypeNr()); }

// An item the box does not have shows as item 0. A stored 2 on type 36, which has only two
// choices, thus becomes "Normal (T + ACT)".
void TDefDNMSTdPsForm::SetChoice(int type, int item) {
  QComboBox* ps = PS(type);
  ps->setCurrentIndex(item >= 0 && item < ps->count() ? item : 0);
}

// Adds counters and choices to what the base class remembers; RestoreLast reads them back.
void TDefDNMSTdPsForm::SaveLast() {
  TDefDMNForm::SaveLast();
  for (int i = 1; i <= 7; ++i) {
    lastCounter_[std::size_t(i - 1)] = SC(i)->value();
    lastChoice_[std::size_t(i - 1)] = PS(i)->currentIndex();
  }
}

void TDefDNMSTdPsForm::RestoreLast() {
  TDefDMNForm::RestoreLast();
  for (int i = 1; i <= 7; ++i) {
    // The counters return only on heart-rate models, where LoadSettings shows this row. On others
    // they keep their present value.
    if (!heart_->isHidden()) SC(i)->setValue(lastCounter_[std::size_t(i - 1)]);
    SetChoice(i, lastChoice_[std::size_t(i - 1)]);
  }
  UpdateRows();
}

// The counter and the choice come from two different template fields, NmsTemplateMeasITs and
// NmsIntervalPrim; StoreSettings fills both.
void TDefDNMSTdPsForm::LoadTemplate(bool fromTemplate) {
  TDefDMNForm::LoadTemplate(fromTemplate);
  for (int i = 1; i <= 7; ++i) {
    SC(i)->setValue(def().NmsTemplateMeasITs[std::size_t(i - 1)].G);
    SetChoice(i, def().NmsIntervalPrim[std::size_t(i - 1)]);
  }
  UpdateRows();
}

// The order of the steps matters: the items must exist before a choice is selected, the row
// objects before UpdateRows uses them, and the visibility must be settled because StoreSettings
// later asks which boxes are hidden.
void TDefDNMSTdPsForm::LoadSettings() {
  TDefDMNForm::LoadSettings();
  loaded_ = false;
  const TMeasurementDefinition& d = def();
  const TCurrentLogger& l = logger();
  const int type = Type();
  const bool modes = IsMeasurementModeModel(type);
  oddRule_ = MultipleOddCounterRule(type);
  // Items first, so that the stored choices can be shown.
  const auto setup = std::find_if(kRowChoices.begin(), kRowChoices.end(),
                                  [type](const RowChoices& c) { return IsOneOf(type, c.types); });
  // Changes captions only; the item numbers 0, 1 and 2 keep their meaning.
  const bool pasteurisation = HasPasteurisationVariant(type) && gApplicationType == atFennick;
  const std::array<const char*, 3> items =
      setup != kRowChoices.end()
          ? setup->items
          : std::array<const char*, 3>{pasteurisation ? "Temp-pressure normal" : "TD normal", "Temperature as primary",
                                       pasteurisation ? "Pressure as primary" : "Pressure/Depth as primary"};
  // A type found in the table takes its rule from there even if that is nullptr, which hides the
  // line. Only the other types fall through to the odd-counter texts.
  const char* rule = setup != kRowChoices.end()    ? setup->rule
                     : TakesOddCounterValues(type) ? "Secondary Counter values allowed are 0,3,5,7..255"
                                                   : "Secondary Counter values allowed are 0,3,5,7,9,11,13 ..255";
  counterRule_->setVisible(rule != nullptr);
  counterRule_->setText(rule ? QString::fromLatin1(rule) : QString());
  for (int i = 1; i <= 7; ++i) {
    const std::size_t k = std::size_t(i - 1);
    // Loading can meet a box that is already filled, so it is emptied first to avoid double items.
    PS(i)->clear();
    for (const char* item : items)
      if (item) PS(i)->addItem(QString::fromLatin1(item));
    Sb(i)->setEnabled(true);
    CMChk(i)->setEnabled(true);
    PS(i)->setEnabled(true);
    // Locked until UpdateRow finds a choice other than normal, because the counter belongs to a
    // primary choice.
    SC(i)->setEnabled(false);
    // The boxes show what the row's features take of the definition: a feature that another
    // one blocks (continuous ECG kept beside saved ECG) is not switched on, nor stored on OK.
    Sb(i)->setChecked(false);
    CMChk(i)->setChecked(false);
    settings_[k] = TNmsInterval::CreateDefault(i, this, l, session());
    // The order of these calls sets the priority: a feature switched on earlier can block a later
    // one, so saved ECG is kept in preference to continuous measurement.
    settings_[k]->SetActive(F::ifsECG, d.NmsMeasITs[k].Settings.SaveBuff);
    settings_[k]->SetActive(F::ifsPrimarySecondary, d.NmsMeasPrim[k] != 0);
    settings_[k]->SetActive(F::ifsContinuous, d.NmsMeasITs[k].Settings.ContinuousMeasurement);
  }
  const bool continuousSupported = TFeatureContinuous.Supported(l, session());
  continuousPnl_->setVisible(continuousSupported);
  const bool saveBuffer = TFeatureSaveBuffer.Supported(l, session());
  const bool acc = TFeatureNoAccelerationFilter.Supported(l, session());
  // Blink on Tx shows the column in any mode, the other two kinds only in production mode. All of
  // them share one box per row and the one flag Settings.Blink; the caption set next tells which
  // applies, with Tx taking precedence over HR.
  const bool blinkOnHr = ((TFeatureBlinkOnHrt.Supported(l, session()) || TFeatureBlink.Supported(l, session())) &&
                          session().gProductionMode) ||
                         TFeatureBlinkOnTx.Supported(l, session());
  blinkOnHrLabel_->setText(TFeatureBlinkOnTx.Supported(l, session())    ? QStringLiteral("Blink on Tx")
                           : TFeatureBlinkOnHrt.Supported(l, session()) ? QStringLiteral("Blink on HR")
                                                                        : QStringLiteral("Blink"));
  // On the heart-rate recorders with long ECG the blink column is the long-ECG column.
  const bool longEcg = l.IsHeartType() && TFeatureBigHrBuffer.Supported(l, session());
  BlinkLabel()->setText(longEcg ? QStringLiteral("Long\nECG") : QStringLiteral("Blink"));
  if (longEcg) BlinkLabel()->setVisible(true);
  secondaryColumn_->setVisible(!modes);
  saveColumn_->setVisible(saveBuffer);
  continuousColumn_->setVisible(continuousSupported);
  accColumn_->setVisible(acc);
  blinkOnHrColumn_->setVisible(blinkOnHr);
  for (int i = 1; i <= 7; ++i) {
    const std::size_t k = std::size_t(i - 1);
    SC(i)->setVisible(!modes);
    Sb(i)->setVisible(saveBuffer);
    CMChk(i)->setVisible(continuousSupported);
    AccChk(i)->setVisible(acc);
    AccChk(i)->setChecked(d.NmsMeasITs[k].Settings.AccON);
    BlinkOnHrChk(i)->setVisible(blinkOnHr);
    BlinkOnHrChk(i)->setChecked(d.NmsMeasITs[k].Settings.Blink);
    if (longEcg) {
      BlinkChk(i)->setVisible(true);
      BlinkChk(i)->setChecked(d.NmsMeasITs[k].Settings.BigHrBufferOn);
    }
    // Kept for DoCancel, because a refused OK may already have written corrected choices to the
    // definition.
    loadedPrim_[k] = d.NmsMeasPrim[k];
    SC(i)->setValue(d.NmsMeasITs[k].G);
    SetChoice(i, d.NmsMeasPrim[k]);
    // StoreSettings keeps a continuous interval wholly in S, with hours and minutes at 0. Here it
    // is split for the three boxes, so 5400 shows as 1 hour, 30 minutes, 0 seconds. The box is
    // asked and not the definition, since the row may have blocked the feature.
    if (continuousSupported && CMChk(i)->isChecked()) {
      uint16_t h = 0, m = 0, s = 0;
      SecondsToHms(d.NmsMeasITs[k].S, h, m, s);
      HS(i)->setValue(h);
      MS(i)->setValue(m);
      SS(i)->setValue(s);
    }
  }
  const bool seconds = SensorMultipleSecondsShown(type, l.RecVersion(), session().gProductionMode, continuousSupported);
  ShowSecondsColumn(seconds);
  // Hidden seconds would still be read on OK, so none may remain in them.
  if (!seconds)
    for (int i = 1; i <= 7; ++i) SS(i)->setValue(0);
  // A negative index, which the combo box would take as no selection, becomes the first length.
  if (continuousSupported) continuousLength_->setCurrentIndex(std::max(0, TFeatureContinuousOps::GetContinuousIndex()));
  heart_->setVisible(IsHeartRateModel(type));
  if (IsHeartRateModel(type)) {
    // The table holds two sets of twelve texts, at 1 to 12 for recorders below the long-ECG
    // version and at 13 to 24 for the rest.
    const std::size_t first = l.RecVersion() < gBigHrBufferMinVersion[l.TypeNr()] ? 1 : 13;
    filter_->clear();
    for (std::size_t i = 0; i < 12; ++i) filter_->addItem(QString::fromUtf8(gHrSampleTable[first + i]));
    const HeartFilters& filters = session().gHeartFilters;
    // The imported title takes the place of the last built-in text, so the list stays at twelve
    // items.
    if (filters.gImportedFilterApplied && !filters.gImportedHeartFilter.Title.empty())
      filter_->setItemText(11, QString::fromStdString(filters.gImportedHeartFilter.Title));
    // The stored filter number counts from 1. A 3 selects item 2, while 0 and values above 12 are
    // held at the first and last item; StoreSettings adds the 1 again.
    filter_->setCurrentIndex(std::clamp(int(d.gNmsCalcType) - 1, 0, 11));
  }
  LoadTimeShift();
  pasteurisation_->Load();
  // Follows the loading of all values, as it may reset bursts and boxes that do not go with the
  // choice.
  UpdateRows();
  ShowBurstHint();
  loaded_ = true;
  // Short intervals do not go with bursts from item 6 up on these models: 0 hours 1 minute with
  // item 6 becomes 2 minutes. All seven types are corrected here, whereas CorrectBeforeValidation
  // looks only at those in the sequence.
  if (IsAccelerometerOnlyModel(type)) {
    bool changed = false;
    for (int i = 1; i <= 7; ++i)
      if (MS(i)->value() < 2 && HS(i)->value() == 0 && BU(i)->currentIndex() >= 6) {
        MS(i)->setValue(2);
        changed = true;
      }
    Announce(changed, "Changed minute interval -> 2 minutes");
  }
}

// Cross-talk reduction for the heart-rate RF tag: the user chooses only in
// production mode; elsewhere it is always on.
void TDefDNMSTdPsForm::LoadTimeShift() {
  TMeasurementDefinition& d = def();
  const bool shown = IsHeartRateModel(Type()) && IsRadioModel(Type());
  minCross_->setVisible(shown);
  minCross_->setEnabled(shown && session().gProductionMode);
  // Written while loading because StoreSettings sets this flag in production mode only.
  if (shown && !session().gProductionMode) d.NmsRfTimeShift = true;
  minCross_->setChecked(d.NmsRfTimeShift);
}

// The samples-per-minute hint belongs to the activity bursts of the measurement-mode recorders.
void TDefDNMSTdPsForm::ShowBurstHint() {
  const QString hint =
      IsMeasurementModeModel(Type())
          ? QStringLiteral("Define number of samples per minute (spm)\nfor the 1 minute Activity recording")
          : QString();
  BurstLabel()->setToolTip(hint);
  for (int i = 1; i <= 7; ++i) BU(i)->setToolTip(hint);
}

// A choice put in by loading, "Previous" or a template meets the row's other features as a
// click would: a choice the row's saved or continuous ECG blocks shows as normal, and what OK
// stores is what the row shows.
void TDefDNMSTdPsForm::UpdateRows() {
  for (int i = 1; i <= 7; ++i) UpdateRow(i);
}

// Brings one row in line with its choice: first the burst and the boxes that the recorder type
// ties to it, then the primary/secondary feature, which may be refused. The counter comes last
// because it depends on the choice that remains.
void TDefDNMSTdPsForm::UpdateRow(int i) {
  const int type = Type();
  const int item = PS(i)->currentIndex();
  if (HasNormalOnlyBurst(type)) {
    BU(i)->setEnabled(item == 0);
    if (item != 0) BU(i)->setCurrentIndex(0);
  }
  NS(i)->setEnabled(true);
  if (IsMeasurementModeModel(type)) {
    // Item 0 records heart rate and activity, item 1 leaves out activity and item 2 leaves out
    // heart rate. Boxes of the part left out are cleared as well as disabled, since StoreSettings
    // reads disabled boxes too.
    const bool heart = item != 2, activity = item != 1;
    BU(i)->setEnabled(activity);
    SAccChk(i)->setEnabled(activity);
    if (!activity) SAccChk(i)->setChecked(false);
    for (QCheckBox* box : {Sb(i), BlinkChk(i), BlinkOnHrChk(i)}) {
      box->setEnabled(heart);
      if (!heart) box->setChecked(false);
    }
    SS(i)->setEnabled(item == 1);
  }
  TNmsInterval& s = *settings_[std::size_t(i - 1)];
  // Item 0 releases the feature and the others request it. If the row refuses, the choice falls
  // back to 0 and the counter is locked.
  s.SetActive(F::ifsPrimarySecondary, item != 0);
  if (!s.IsActive(F::ifsPrimarySecondary)) PS(i)->setCurrentIndex(0);
  SC(i)->setEnabled(PS(i)->currentIndex() != 0);
}

// The corrections change the widgets, so they must come before the base class starts validating
// them.
void TDefDNMSTdPsForm::OKBtn2Click() {
  CorrectBeforeValidation();
  TDefDMNForm::OKBtn2Click();
}

// The burst and counter choices that cannot go together, corrected before the checks.
void TDefDNMSTdPsForm::CorrectBeforeValidation() {
  bool changed = false;
  // Covers all seven types, whether the sequence uses them or not. Only burst item 1 together with
  // item 1 as primary and a counter of 0 is changed.
  for (int t = 1; t <= 7; ++t)
    if (PS(t)->currentIndex() == 1 && SC(t)->value() == 0 && BU(t)->currentIndex() == 1) {
      SC(t)->setValue(2);
      changed = true;
    }
  Announce(changed, "TD primary with secondary counter 0 in burst mode not allowed. Secondary counter changed to 2");
  if (!IsAccelerometerOnlyModel(Type())) return;
  std::set<int> used;
  // Gathers the types named in the fourteen steps of the sequence. A step of 0 is empty and is
  // dropped, because no row 0 exists.
  for (int k = 1; k <= 14; ++k) used.insert(IntervalSpn(k)->value());
  used.erase(0);
  bool minutes = false, fast = false, slow = false;
  // The three passes run in this order on the same widgets. A used type of 1 minute with choice 1,
  // counter 2 and burst item 7 first gets 2 minutes, then burst item 5, and gives two messages;
  // the last pass leaves it alone, since its counter is not 0.
  for (int t : used) {
    if (MS(t)->value() < 2 && HS(t)->value() == 0 && BU(t)->currentIndex() > 5) MS(t)->setValue(2), minutes = true;
  }
  Announce(minutes, "Changed minute interval -> 2 minutes");
  for (int t : used) {
    if (PS(t)->currentIndex() == 1 && SC(t)->value() != 0 && BU(t)->currentIndex() > 5)
      BU(t)->setCurrentIndex(5), fast = true;
  }
  Announce(fast, "(Prim=T & Second<>0 & Acc>1Hz)=>Changed Acc to 1Hz");
  for (int t : used) {
    if (PS(t)->currentIndex() == 1 && SC(t)->value() == 0 && BU(t)->currentIndex() > 0)
      BU(t)->setCurrentIndex(0), slow = true;
  }
  Announce(slow, "(Primary=T & Second=0 => Acc set to 0.03Hz");
}

// The long-ECG flags go into the definition first because CheckHeartRows reads them there. The
// heart-rate check is skipped if a correction has refused the OK, so the user sees one group of
// messages at a time.
bool TDefDNMSTdPsForm::Validate() {
  TakeLongEcgColumn();
  if (!TDefDMNForm::Validate()) return false;
  TFeatureContinuousOps::SetContinuousIndex(continuousLength_->currentIndex());
  // The limit is taken also when the corrections refuse this OK.
  const bool ok = CorrectUsedIntervalTypes() && CheckHeartRows();
  pasteurisation_->Store();
  return ok;
}

// The long-ECG column as the recorder offers it: one without long ECG is given none, also when
// the definition kept it from a recorder that has it.
void TDefDNMSTdPsForm::TakeLongEcgColumn() {
  const bool offered = TFeatureBigHrBuffer.Supported(logger(), session());
  for (int t = 1; t <= 7; ++t) {
    // If the recorder offers long ECG but the column is hidden, the flag keeps its value.
    bool& on = def().NmsMeasITs[std::size_t(t - 1)].Settings.BigHrBufferOn;
    if (!offered)
      on = false;
    else if (!BlinkChk(t)->isHidden())
      on = BlinkChk(t)->isChecked();
  }
}

// Reads each used row from the widgets, lets CorrectIntervalType change it in place and collect
// flags, then writes the result to both the definition and the widgets. The two must agree, as
// CheckHeartRows and the message read the definition while the user sees the widgets.
bool TDefDNMSTdPsForm::CorrectUsedIntervalTypes() {
  TMeasurementDefinition& d = def();
  const SensorCheckContext context{Type(), oddRule_, TFeatureContinuous.Supported(logger(), session()),
                                   gContinuousPeriod, EcgSecondsMinimumFor(session().gProductionMode)};
  SensorCorrections flags;
  std::set<int> used;
  for (const uint8_t t : Confirmed().steps) {
    // Skips empty or out-of-range steps and repeats: the sequence 1, 2, 1, 0 handles types 1 and 2
    // once each. The range test stands first, so `used` holds valid numbers only.
    if (t < 1 || t > 7 || !used.insert(t).second) continue;
    SensorRow row{uint16_t(HS(t)->value()), uint16_t(MS(t)->value()), uint16_t(SS(t)->value()),
                  uint16_t(NS(t)->value()), uint16_t(SC(t)->value()), PS(t)->currentIndex(),
                  CMChk(t)->isChecked(),    BlinkChk(t)->isChecked()};
    CorrectIntervalType(row, context, flags);
    TMeasIT& it = d.NmsMeasITs[std::size_t(t - 1)];
    it.H = row.h, it.M = row.m, it.S = row.s, it.N = row.n, it.G = row.g;
    d.NmsMeasPrim[std::size_t(t - 1)] = uint16_t(row.p);
    SC(t)->setValue(row.g);
    SetChoice(t, row.p);
    HS(t)->setValue(row.h);
    MS(t)->setValue(row.m);
    SS(t)->setValue(row.s);
    NS(t)->setValue(row.n);
    // The corrected choice may allow or block other boxes, so the row is brought in line again.
    UpdateRow(t);
  }
  const auto message = SensorCorrectionMessage(flags, context.minimum);
  // No message means the OK may go on. Otherwise it is refused although the rows are already
  // corrected, which lets the user look at the new values before confirming them.
  if (!message) return true;
  // Gives an empty text for types the sequence does not use. The count is filled with zeros to
  // five digits, so 12 reads 00012.
  const auto typeLine = [&d, &used](int n) -> std::string {
    if (!used.count(n)) return "";
    const TMeasIT& it = d.NmsMeasITs[std::size_t(n - 1)];
    std::string count = std::to_string(it.N);
    count.insert(0, count.size() < 5 ? 5 - count.size() : 0, '0');
    return std::to_string(n) + ". Measurement interval : " + HmsText(it.H, it.M, it.S) + "      " + count + "\r";
  };
  const TDateTime start = StartTimeConfigFrame()->DateTime();
  ShowMessageBox(message->caption,
                 MultiIntervalMessageText(message->first, message->second, DatePart(start), start - DatePart(start),
                                          used, typeLine, SequenceText(Confirmed()), FormatSettings::FromUserLocale()),
                 MB_OK | MB_ICONINFORMATION);
  return false;
}

// The heart-rate seconds of every interval type that measures heart rate, then the filter.
bool TDefDNMSTdPsForm::CheckHeartRows() {
  // Types outside this rule pass without any check, the filter included.
  if (!HeartSecondsRuleType(Type())) return true;
  const TMeasurementDefinition& d = def();
  // The set removes repeats and puts the types in ascending order, so the lowest faulty type is
  // the one reported.
  std::set<int> used(Confirmed().steps.begin(), Confirmed().steps.end());
  bool ok = true;
  for (int t : used) {
    if (t < 1 || t > 7) continue;
    const TMeasIT& it = d.NmsMeasITs[std::size_t(t - 1)];
    // An interval type without heart rate has nothing to check; the later types still are.
    const SensorRow row{
        it.H, it.M, it.S, it.N, it.G, int(d.NmsMeasPrim[std::size_t(t - 1)]), false, it.Settings.BigHrBufferOn};
    // Stops at the first faulty type, but the filter is still checked afterwards, so one OK can
    // bring up two boxes.
    if (const auto box = HeartSecondsCheck(row, EcgSecondsMinimumFor(session().gProductionMode))) {
      ShowMessageBox(box->caption, box->text, kBox);
      ok = false;
      break;
    }
  }
  if (const auto box = FilterSelectionCheck(filter_->currentIndex(), filter_->currentText().toStdString())) {
    ShowMessageBox(box->caption, box->text, kBox);
    ok = false;
  }
  return ok;
}

void TDefDNMSTdPsForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TDefDMNForm::StoreSettings(showUserDialog, start, intervals);
  TMeasurementDefinition& d = def();
  const TCurrentLogger& l = logger();
  const int type = Type();
  // Without the checks (the connection wizard's run) the rows are taken as they stand.
  if (result() != QDialog::Accepted)
    for (int t = 1; t <= 7; ++t) {
      // After an accepted dialog CorrectUsedIntervalTypes has already put the choice and counter
      // of the used types into the definition, so this copy is needed only where Validate did not
      // run.
      d.NmsMeasPrim[std::size_t(t - 1)] = uint16_t(PS(t)->currentIndex());
      d.NmsMeasITs[std::size_t(t - 1)].G = uint16_t(SC(t)->value());
    }
  if (l.IsHeartType()) {
    d.gNmsCalcType = uint8_t(filter_->currentIndex() + 1);
    d.NmsExtraMeasurements = false;  // the extra measurements are never offered here
  }
  const bool continuousSupported = TFeatureContinuous.Supported(l, session());
  for (int t = 1; t <= 7; ++t) {
    const std::size_t k = std::size_t(t - 1);
    TMeasIT& it = d.NmsMeasITs[k];
    if (OffersAccelerometerSwitch(type, l.RecVersion())) it.Settings.AccON = AccChk(t)->isChecked();
    // A hidden column means the recorder does not offer the switch, and the definition's value is
    // left alone. isHidden is used because isVisible would also be false for every box while the
    // window itself is not shown.
    if (!BlinkOnHrChk(t)->isHidden()) it.Settings.Blink = BlinkOnHrChk(t)->isChecked();
    if (continuousSupported) {
      it.Settings.ContinuousMeasurement = CMChk(t)->isChecked();
      if (it.Settings.ContinuousMeasurement) {
        // Folds the whole interval into seconds: 1 hour 30 minutes becomes 5400, while 20 hours
        // would be 72000 and is cut to 65520. The sum is 32 bits wide, so it is limited before it
        // is narrowed.
        it.S = uint16_t(std::min<uint32_t>(it.H * 3600u + it.M * 60u + it.S, kMaxContinuousSeconds));
        it.H = it.M = 0;
      }
    }
    if (!Sb(t)->isHidden()) it.Settings.SaveBuff = Sb(t)->isChecked();
  }
  // Repeated from Validate, as is the continuous index below, for the run that stores without
  // validating.
  TakeLongEcgColumn();
  if (continuousSupported) TFeatureContinuousOps::SetContinuousIndex(continuousLength_->currentIndex());
  // The time shift needs a first type of at least 2 minutes: 1 minute 30 seconds turns it off even
  // if the box is ticked. Outside production the value set by LoadTimeShift stays.
  if (session().gProductionMode)
    d.NmsRfTimeShift = IsHeartRateModel(type) && IsRadioModel(type) &&
                       (d.NmsMeasITs[0].H > 0 || d.NmsMeasITs[0].M > 1) && minCross_->isChecked();
  d.NmsIntervalPrimary = d.NmsMeasPrim[0];
  d.NmsIntervalSecondary = d.NmsMeasITs[0].G;
  for (int t = 1; t <= 7; ++t) {
    const std::size_t k = std::size_t(t - 1);
    TMeasIT& it = d.NmsMeasITs[k];
    // Recorders that need a primary measurement get choice 1 and counter 1 in place of normal.
    // This must precede the lines below, which copy both values.
    if (RequiresPrimaryMeasurement(type, l.RecVersion()) && d.NmsMeasPrim[k] == 0) d.NmsMeasPrim[k] = 1, it.G = 1;
    // On heart-rate radio models a normal type sends, and so does a primary one with a counter
    // above 0. Choice 1 with counter 0 gives false.
    it.Settings.RF = IsHeartRateModel(type) && IsRadioModel(type) && (d.NmsMeasPrim[k] == 0 || it.G > 0);
    d.NmsIntervalPrim[k] = d.NmsMeasPrim[k];
    d.NmsTemplateMeasITs[k].G = it.G;
    d.NmsTemplateMeasITs[k].Settings = it.Settings;
    intervals[k].Kind = uint8_t(d.NmsMeasPrim[k]);
    // The counter box ends at 255, so its value fits this byte.
    intervals[k].G = uint8_t(it.G);
    intervals[k].Settings = it.Settings;
  }
}

// Undoes the choices that a refused OK has already written, using the copy made by LoadSettings.
void TDefDNMSTdPsForm::DoCancel() {
  TDefDMNForm::DoCancel();
  def().NmsMeasPrim = loadedPrim_;
}

// Shows in the widgets what a row's features have become. Setting a box from code sends no click,
// so this does not lead back into SetActive. An active primary/secondary feature changes nothing
// here, because it does not tell which of the primary items is meant.
void TDefDNMSTdPsForm::FeatureActiveChanged(int index, TFeatureSetting feature, bool active) {
  if (index < 1 || index > 7) return;
  switch (feature) {
    case F::ifsContinuous: CMChk(index)->setChecked(active); break;
    case F::ifsECG: Sb(index)->setChecked(active); break;
    case F::ifsPrimarySecondary:
      if (!active) PS(index)->setCurrentIndex(0);
      break;
    default: break;
  }
}

// Locks or frees the widgets of a feature that another one blocks. The counter needs more than the
// feature being free: with the normal choice it stays locked.
void TDefDNMSTdPsForm::FeatureEnabledChanged(int index, TFeatureSetting feature, bool enabled) {
  if (index < 1 || index > 7) return;
  switch (feature) {
    case F::ifsContinuous: CMChk(index)->setEnabled(enabled); break;
    case F::ifsECG: Sb(index)->setEnabled(enabled); break;
    case F::ifsPrimarySecondary:
      PS(index)->setEnabled(enabled);
      SC(index)->setEnabled(enabled && PS(index)->currentIndex() != 0);
      break;
    default: break;
  }
}

}  // namespace velmora
