/*
 * Edits a measurement sequence of 14 steps, each naming one of seven interval types, together with
 * the time, count and options of those types. TNmsMultipleInterval owns the steps and TDefDMNForm
 * adds the table of types; each override calls its base first, so the common settings, the
 * sequence and the table are handled in that order. LoadSettings must run before rows are shown,
 * because it sets layout_, which decides the visible columns and is used again when checking and
 * storing. Edits stay in the widgets until Validate or StoreSettings works on the definition.
 */
#include "setup/ui/multiple_interval_form.h"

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
#include "core/dialog_model_rows.h"
#include "core/format_settings.h"
#include "core/message_box.h"
#include "data/interval_texts.h"
#include "setup/ui/interval_widgets.h"

namespace velmora {

namespace {}  // namespace

// ---- the sequence editor --------------------------------------------------

TNmsMultipleInterval::TNmsMultipleInterval(RecorderSession& session, UserSettings& settings, QWidget* parent,
                                           TMeasurementDefinition& def)
    : TNmsBaseForm(session, settings, parent, def) {
  setWindowTitle(QStringLiteral("NmsMultipleInterval"));
  auto* box = new QGroupBox(QStringLiteral("Interval Sequence"), this);
  box->setObjectName(QStringLiteral("IntervalSequenceBox"));
  auto* grid = new QGridLayout(box);
  for (int k = 1; k <= 14; ++k) {
    auto* label = new QLabel(QString::number(k), box);
    label->setAlignment(Qt::AlignCenter);
    // A step holds the number of an interval type, 1 to 7. LoadSettings may lower the minimum to 0
    // for all steps but the first.
    QSpinBox* spin = NamedSpin(box, Numbered("Interval%1Spn", k), 1, 7, 1);
    grid->addWidget(label, 0, k - 1);
    grid->addWidget(spin, 1, k - 1);
    steps_[std::size_t(k - 1)] = spin;
  }
  Body()->addWidget(box);
}

TIntSeq TNmsMultipleInterval::Spins() const {
  TIntSeq seq;
  // TIntSeq counts its steps from 1 and steps_ from 0, hence the shift. The spin range of at most
  // 7 fits uint8_t.
  for (std::size_t k = 1; k <= 14; ++k) seq[k] = uint8_t(steps_[k - 1]->value());
  return seq;
}

void TNmsMultipleInterval::ShowSequence(const TIntSeq& seq) {
  for (std::size_t k = 1; k <= 14; ++k) steps_[k - 1]->setValue(seq[k]);
}

void TNmsMultipleInterval::SaveLast() {
  TNmsBaseForm::SaveLast();
  // Keeps the steps as they stand in the widgets, so RestoreLast can bring back entries that were
  // never stored in the definition.
  last_ = Spins();
}

void TNmsMultipleInterval::RestoreLast() {
  TNmsBaseForm::RestoreLast();
  ShowSequence(last_);
}

void TNmsMultipleInterval::LoadSettings() {
  TNmsBaseForm::LoadSettings();
  const int minimum = logger().SupportsNullInterval() ? 0 : 1;
  // Starts at index 1, the second step, so the first always names a real type. The minimum is set
  // before the sequence is shown, otherwise a 0 would be raised to 1.
  for (std::size_t k = 1; k < 14; ++k) steps_[k]->setMinimum(minimum);
  // The dialog shows the sequence it can store; the definition itself changes only on OK.
  ShowSequence(SequenceToShow(def().NmsIntSeq, logger()));
}

void TNmsMultipleInterval::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TNmsBaseForm::StoreSettings(showUserDialog, start, intervals);
  def().NmsIntSeq = Spins();
}

void TNmsMultipleInterval::LoadTemplate(bool fromTemplate) {
  TNmsBaseForm::LoadTemplate(fromTemplate);
  // Only the spins take the template's sequence; NmsIntSeq keeps the old one until StoreSettings.
  ShowSequence(SequenceToShow(def().NmsTemplateIntSeq, logger()));
}

void TNmsMultipleInterval::OKBtn2Click() {
  // Taken before the base class goes on with OK, so that it holds the steps as they were at the
  // click.
  confirmed_ = Spins();
  TNmsBaseForm::OKBtn2Click();
}

// ---- the seven interval types ----------------------------------------------

TDefDMNForm::TDefDMNForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                         TMeasurementDefinition& def)
    : TNmsMultipleInterval(session, settings, parent, def) {
  setWindowTitle(QStringLiteral("Set New Measurement Sequence"));
  auto* box = new QGroupBox(QStringLiteral("Measurement Interval Types"), this);
  box->setObjectName(QStringLiteral("IBox1"));
  auto* grid = new QGridLayout(box);
  secondsLabel_ = new QLabel(QStringLiteral("Seconds"), box);
  burstLabel_ = new QLabel(QStringLiteral("Burst"), box);
  blinkLabel_ = new QLabel(QStringLiteral(" Blink"), box);
  auto* saveAccLabel = new QLabel(QStringLiteral("Save\nAcc"), box);
  // LoadSettings reaches the blink heading as index 1 and the save heading as index 2, so this
  // order must stay.
  optionColumns_ = {burstLabel_, blinkLabel_, saveAccLabel};
  auto* countLabel = new QLabel(QStringLiteral("Number of\nmeasurements"), box);
  countLabel->setObjectName(QStringLiteral("NumberOfMeasurementsLbl"));
  const std::array<QWidget*, 8> headings = {new QLabel(QStringLiteral("Type nr."), box),
                                            new QLabel(QStringLiteral("Hours"), box),
                                            new QLabel(QStringLiteral("Minutes"), box),
                                            secondsLabel_,
                                            countLabel,
                                            burstLabel_,
                                            blinkLabel_,
                                            saveAccLabel};
  // The headings' positions have to match the order of the cells passed to AddGridRow below, since
  // both become column numbers.
  for (int c = 0; c < int(headings.size()); ++c) grid->addWidget(headings[std::size_t(c)], 0, c);
  for (int i = 1; i <= 7; ++i) {
    Row& r = rows_[std::size_t(i - 1)];
    // Assigns only the base part of the row, its four spin boxes; the burst, blink and save boxes
    // follow. Headings take grid row 0, so type i lands on grid row i.
    static_cast<IntervalTypeSpins&>(r) = MakeIntervalTypeSpins(box, i, 60);
    r.burst = NamedCombo(box, Numbered("BU%1", i));
    r.burst->setMaxVisibleItems(12);
    r.blink = NamedCheck(box, Numbered("Blink%1Chk", i));
    r.saveAcc = NamedCheck(box, Numbered("SAcc%1Chk", i));
    AddGridRow(grid, i, {new QLabel(QString::number(i), box), r.h, r.m, r.s, r.n, r.burst, r.blink, r.saveAcc});
  }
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
  // Index 0 puts the table above the sequence box, which the base constructor has already added.
  Body()->insertWidget(0, box);
  Body()->addWidget(orientation_);
  Body()->addWidget(charged_);
}

bool TDefDMNForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                          UserSettings& settings, QWidget* parent) {
  TDefDMNForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

IntervalTypeRows TDefDMNForm::Typed() const {
  IntervalTypeRows rows;
  for (std::size_t i = 0; i < 7; ++i) {
    const Row& r = rows_[i];
    // A disabled burst box counts as option 0 whatever it holds, and an empty combo box would give
    // -1. The time and count ranges end at 65535 at most, so the casts lose nothing.
    rows[i] = {uint16_t(r.h->value()),
               uint16_t(r.m->value()),
               uint16_t(r.s->value()),
               uint16_t(r.n->value()),
               r.burst->isEnabled() ? r.burst->currentIndex() : 0,
               r.blink->isChecked(),
               r.saveAcc->isChecked()};
  }
  return rows;
}

void TDefDMNForm::ShowRows(const IntervalTypeRows& rows) {
  for (std::size_t i = 0; i < 7; ++i) {
    const Row& r = rows_[i];
    r.h->setValue(rows[i].h);
    r.m->setValue(rows[i].m);
    r.s->setValue(rows[i].s);
    r.n->setValue(rows[i].n);
    // An index past the end of the current model's list falls back to the first item: with 5
    // items, a stored 7 shows item 0. Hidden option columns are left as they are.
    if (layout_.burstVisible) r.burst->setCurrentIndex(rows[i].burst < r.burst->count() ? rows[i].burst : 0);
    if (layout_.blinkVisible) r.blink->setChecked(rows[i].blink);
    if (layout_.saveAccVisible) r.saveAcc->setChecked(rows[i].saveAcc);
  }
}

void TDefDMNForm::SaveLast() {
  TNmsMultipleInterval::SaveLast();
  // This last_ holds the table rows and is separate from the base class's last_, which holds the
  // sequence.
  last_ = Typed();
}

void TDefDMNForm::RestoreLast() {
  TNmsMultipleInterval::RestoreLast();
  ShowRows(last_);
}

void TDefDMNForm::LoadSettings() {
  TNmsMultipleInterval::LoadSettings();
  const TMeasurementDefinition& d = def();
  // Comes before everything below, since the columns, the burst items and ShowRows all depend on
  // it.
  layout_ = MultipleIntervalLayoutFor(logger(), ProgramRecorderState(session()), session());
  burstLabel_->setText(QString::fromStdString(layout_.burstCaption));
  burstLabel_->setToolTip(
      layout_.burstHint
          ? QStringLiteral("Define number of samples per minute (spm)\nfor the 1 minute Activity recording")
          : QString());
  burstLabel_->setVisible(layout_.burstVisible);
  optionColumns_[1]->setVisible(layout_.blinkVisible);
  optionColumns_[2]->setVisible(layout_.saveAccVisible);
  ShowSecondsColumn(layout_.secondsVisible);
  for (Row& r : rows_) {
    // Loading may happen more than once, so the old items go first or the list would grow each
    // time.
    r.burst->clear();
    for (const std::string& item : layout_.burstItems) r.burst->addItem(QString::fromStdString(item));
    r.burst->setVisible(layout_.burstVisible);
    r.burst->setEnabled(layout_.burstVisible);
    r.blink->setVisible(layout_.blinkVisible);
    r.saveAcc->setVisible(layout_.saveAccVisible);
  }
  // Needs the burst lists filled above, because ShowRows compares each stored index with the item
  // count.
  ShowRows(RowsOf(d.NmsMeasITs, layout_));
  orientation_->setVisible(layout_.orientationVisible);
  orientation_->setEnabled(layout_.orientationVisible);
  (d.NmsOrientation && layout_.orientationVisible ? vertical_ : horizontal_)->setChecked(true);
  charged_->setVisible(layout_.fullyChargedVisible);
  // A hidden box is also unchecked, so a flag left in the definition by another model does not
  // linger in it.
  charged_->setChecked(layout_.fullyChargedVisible && d.gRechargeChk);
}

void TDefDMNForm::ShowSecondsColumn(bool shown) {
  // Recorded in the layout as well, because the interval checks take secondsVisible from there.
  // Hiding the column does not clear the values in it.
  layout_.secondsVisible = shown;
  secondsLabel_->setVisible(shown);
  for (Row& r : rows_) r.s->setVisible(shown);
}

bool TDefDMNForm::Validate() {
  if (!TNmsMultipleInterval::Validate()) return false;
  TMeasurementDefinition& d = def();
  // Checks the confirmed sequence against the rows as typed. An empty message means the dialog may
  // close; otherwise the text is shown and false is returned.
  const MultipleIntervalCheck check =
      CheckIntervalTypes(d, Confirmed(), Typed(), layout_.secondsVisible,
                         TemperatureOnlyCountRule(logger(), ProgramRecorderState(session())));
  if (!check.message) return true;
  const auto typeLine = [&d](int n) {
    const TMeasIT& it = d.NmsMeasITs[std::size_t(n - 1)];
    std::string count = std::to_string(it.N);
    // Pads the count to five digits so the lines match in width: 60 becomes "00060", while 65535
    // is left alone.
    count.insert(0, count.size() < 5 ? 5 - count.size() : 0, '0');
    return std::to_string(n) + ". Measurement interval : " + HmsText(it.H, it.M, it.S) + "      " + count + "\r";
  };
  const std::string text =
      MultiIntervalMessageText(check.message->first, check.message->second, d.NmsStartDate, d.NmsStartTime,
                               check.usedTypes, typeLine, SequenceText(Confirmed()), FormatSettings::FromUserLocale());
  ShowMessageBox(check.message->caption, text, MB_OK | MB_ICONINFORMATION);
  return false;
}

void TDefDMNForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TNmsMultipleInterval::StoreSettings(showUserDialog, start, intervals);
  TMeasurementDefinition& d = def();
  // Read from the spins, not from Confirmed(), because storing can also happen without an accepted
  // dialog.
  const TIntSeq sequence = Spins();
  CheckUnconfirmedIntervalTypes();
  // A true result means the burst option was changed while storing, so the user is told after the
  // fact and the store goes on.
  if (StoreMultipleIntervalSettings(d, logger(), layout_, Typed(), sequence))
    ShowMessageBox("Invalid burst option", "Burst option changed to 20Hz", MB_OK | MB_ICONWARNING);
  d.gRechargeChk = layout_.fullyChargedVisible && charged_->isChecked();
  // For models without a mounting orientation the value in the definition is left untouched.
  if (HasMountingOrientation(logger().TypeNr())) d.NmsOrientation = vertical_->isChecked();
}

void TDefDMNForm::CheckUnconfirmedIntervalTypes() {
  // Without an accepted result, which includes a dialog that was never run, the check is made here
  // on the current spins. Its message is dropped, so a failed check neither shows anything nor
  // stops the store.
  if (result() == QDialog::Accepted) return;
  CheckIntervalTypes(def(), Spins(), Typed(), layout_.secondsVisible,
                     TemperatureOnlyCountRule(logger(), ProgramRecorderState(session())));
}

void TDefDMNForm::LoadTemplate(bool fromTemplate) {
  TNmsMultipleInterval::LoadTemplate(fromTemplate);
  WarnTemplateType();
  // Only informs the user: the rows are still filled from the template afterwards.
  if (def().NmsGenIM == 0)
    ShowMessageBox("",
                   fromTemplate ? "Template was defined for a Single Interval"
                                : "Measurement Settings are defined for a Single Interval",
                   MB_OK | MB_ICONINFORMATION);
  // Uses the layout from the last LoadSettings, so a template's options appear only in columns
  // this model shows.
  ShowRows(RowsOfTemplate(def(), layout_));
}

}  // namespace velmora
