/*
 * Runs two GPS interval dialogs, one for a single interval and one for seven interval types,
 * around a block of controls they share. LoadSettings or LoadTemplate copies the measurement
 * definition into the controls; Validate reads them back, shows corrected values with messages and
 * returns false while a check still reports something. StoreSettings then writes the values to the
 * definition and to the session's gCalcSetup. SaveLast and RestoreLast keep and bring back a
 * snapshot of the controls. Every one of these overrides calls its base form first, and Validate
 * stops there if the base refuses.
 */
#include "setup/ui/gps_interval_forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "core/current_logger.h"
#include "core/format_settings.h"
#include "core/message_box.h"
#include "core/recorder_rules.h"
#include "data/interval_texts.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/interval_widgets.h"

namespace velmora {

namespace {

// A spin with its caption above it.
QWidget* Captioned(QWidget* parent, const QString& caption, QWidget* field) {
  // Adding the field to this layout makes box its parent, whatever parent it was created with. The
  // field is then shown, hidden and deleted together with its caption.
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(caption, box));
  layout->addWidget(field);
  return box;
}

// The cast keeps 16 bits, so a spin read through here must stay within 0 to 65535; SINSpin uses
// that whole span.
uint16_t Value(const QSpinBox* spin) { return uint16_t(spin->value()); }

}  // namespace

// ---- shared controls --------------------------------------------------------

GpsChoiceGroup::GpsChoiceGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  // The button id equals the item's position in the list, which lets ItemIndex and SetItemIndex
  // work without a lookup. The grid fills row by row: with 2 columns, item 3 lands in row 1,
  // column 1.
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(items[i], this);
    group_->addButton(item, i);
    grid->addWidget(item, i / columns, i % columns);
  }
  // Checks an item from the start, so the group shows a choice even before any values are loaded.
  SetItemIndex(0);
}

// checkedId() is -1 when no button is checked; that reads as item 0, so callers can cast the
// result to an unsigned type.
int GpsChoiceGroup::ItemIndex() const { return std::max(group_->checkedId(), 0); }

void GpsChoiceGroup::SetItemIndex(int index) {
  // A stored item the group does not have shows as its first item.
  if (index < 0 || index >= group_->buttons().size()) index = 0;
  // The button group is exclusive, so checking this item unchecks the previous one.
  group_->button(index)->setChecked(true);
}

QRadioButton* GpsChoiceGroup::Item(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

// This is a plain holder, not a widget: the boxes belong to parent and are deleted with it. It
// places only the fields inside stdiBox and GB1; the dialog must put stdiBox, RbGood, Tmode and
// GB1 into its own layout. multipleDialog changes some captions and the column count of Tmode, not
// the meaning of an item's position.
GpsSharedControls::GpsSharedControls(QWidget* parent, bool multipleDialog) {
  stdiBox = new QGroupBox(multipleDialog ? QStringLiteral("Set STDI (Special Temp Depth Interval)")
                                         : QStringLiteral("Set STDI (Special Temp Depth Interval) "),
                          parent);
  stdiBox->setObjectName(QStringLiteral("GB2"));
  SIHSpin = NamedSpin(stdiBox, QStringLiteral("SIHSpin"), 0, 99, 0);
  SIMSpin = NamedSpin(stdiBox, QStringLiteral("SIMSpin"), 0, 59, 0);
  SISSpin = NamedSpin(stdiBox, QStringLiteral("SISSpin"), 0, 99, 0);
  SINSpin = NamedSpin(stdiBox, QStringLiteral("SINSpin"), 1, 65535, 1);
  auto* stdiRow = new QHBoxLayout(stdiBox);
  stdiRow->addWidget(Captioned(stdiBox, QStringLiteral("Hours"), SIHSpin));
  stdiRow->addWidget(Captioned(stdiBox, QStringLiteral("Minutes"), SIMSpin));
  stdiRow->addWidget(Captioned(stdiBox, QStringLiteral("Seconds"), SISSpin));
  stdiRow->addWidget(Captioned(stdiBox, QStringLiteral("Number of meas."), SINSpin));

  // An item's position is the number stored for the choice, 0 for the first text and 2 for the
  // last, so the texts must keep their order here and in the groups below.
  RbGood = new GpsChoiceGroup(
      QStringLiteral("A GOOD GPS measurement is defined as"),
      {multipleDialog ? QStringLiteral("SPOK: Sync bits and Parity OK ") : QStringLiteral("Sync bits and Parity OK "),
       QStringLiteral("2 Equal Codes (and SPOK)"), QStringLiteral("3 Equal Codes (and SPOK) ")},
      1, parent);
  RbGood->setObjectName(QStringLiteral("RbGood"));
  Tmode = new GpsChoiceGroup(
      QStringLiteral("Primary Receive Code Format"),
      {QStringLiteral("Global              "), QStringLiteral("FPS-1          "), QStringLiteral("FPS-2             "),
       multipleDialog ? QStringLiteral("Fixed-ID   ") : QStringLiteral("FPS-ID   ")},
      multipleDialog ? 4 : 2, parent);
  Tmode->setObjectName(QStringLiteral("Tmode"));

  GB1 = new QGroupBox(QStringLiteral("Initial Position"), parent);
  GB1->setObjectName(QStringLiteral("GB1"));
  NS = new GpsChoiceGroup(QStringLiteral("Latitude"), {QStringLiteral("S"), QStringLiteral("N")}, 2, GB1);
  NS->setObjectName(QStringLiteral("NS"));
  NS->setToolTip(QStringLiteral("Latitude hemisfer"));
  EW = new GpsChoiceGroup(QStringLiteral("Longitude"), {QStringLiteral("W"), QStringLiteral("E")}, 2, GB1);
  EW->setObjectName(QStringLiteral("EW"));
  EW->setToolTip(QStringLiteral("Longitude hemisphere"));
  BK = NamedSpin(GB1, QStringLiteral("BK"), 0, 90, 60, 10);
  LK = NamedSpin(GB1, QStringLiteral("LK"), 0, 180, 20, 10);
  auto* position = new QHBoxLayout(GB1);
  position->addWidget(NS);
  position->addWidget(Captioned(GB1, QStringLiteral("Latitude degrees"), BK));
  position->addWidget(EW);
  position->addWidget(Captioned(GB1, QStringLiteral("Longitude degrees"), LK));
}

GpsStdi GpsSharedControls::Stdi() const { return {Value(SIHSpin), Value(SIMSpin), Value(SISSpin), Value(SINSpin)}; }

// QSpinBox limits a value to its range, so a stored number outside it shows as the nearest limit,
// and Stdi() then returns that limit instead of the stored number.
void GpsSharedControls::ShowStdi(const GpsStdi& stdi) {
  SIHSpin->setValue(stdi.h);
  SIMSpin->setValue(stdi.m);
  SISSpin->setValue(stdi.s);
  SINSpin->setValue(stdi.n);
}

// The braces fill TFPS by position, so the order must follow its fields: NS, EW, BK, LK, PRC. One
// byte holds each value, as the largest, a longitude of 180, is below 256.
TFPS GpsSharedControls::Position() const {
  return {uint8_t(NS->ItemIndex()), uint8_t(EW->ItemIndex()), uint8_t(BK->value()), uint8_t(LK->value()),
          uint8_t(Tmode->ItemIndex())};
}

void GpsSharedControls::ShowPosition(const TFPS& p) {
  NS->SetItemIndex(p.NS);
  EW->SetItemIndex(p.EW);
  BK->setValue(p.BK);
  LK->setValue(p.LK);
  Tmode->SetItemIndex(p.PRC);
}

// ---- single interval --------------------------------------------------------

TDefGPSForm::TDefGPSForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                         TMeasurementDefinition& def)
    : TNmsBaseForm(session, settings, parent, def), shared_(this, false) {
  // shared_ was built in the initializer list with this form as parent, so its boxes already exist
  // and only need a place in Body() below. The order of the Body() calls is the order on the
  // screen.
  setWindowTitle(QStringLiteral("Set New Measurement Sequence"));
  auto* box = new QGroupBox(QStringLiteral("Set primary measurement interval time"), this);
  box->setObjectName(QStringLiteral("IBox"));
  h_ = NamedSpin(box, QStringLiteral("HSpin"), 0, 99, 0);
  m_ = NamedSpin(box, QStringLiteral("MSpin"), 0, 59, 0);
  s_ = NamedSpin(box, QStringLiteral("SSpin"), 0, 99, 0);
  g_ = NamedSpin(box, QStringLiteral("GSpin"), 0, 255, 0);
  primary_ = new QCheckBox(QStringLiteral("GPS is the primary measurement"), box);
  primary_->setObjectName(QStringLiteral("CbGPSPry"));
  // Stays checked until a load replaces it through ShowRow.
  primary_->setChecked(true);
  auto* interval = new QHBoxLayout(box);
  interval->addWidget(Captioned(box, QStringLiteral("Hours"), h_));
  interval->addWidget(Captioned(box, QStringLiteral("Minutes"), m_));
  interval->addWidget(Captioned(box, QStringLiteral("Seconds"), s_));
  interval->addWidget(Captioned(box, QStringLiteral("Secondary interval"), g_));
  interval->addWidget(primary_);

  auto* after = new QGroupBox(QStringLiteral("After a GOOD GPS measurement "), this);
  after->setObjectName(QStringLiteral("GroupBox1"));
  afterGood_ = new GpsChoiceGroup(QString(),
                                  {QStringLiteral("Continue as before"), QStringLiteral("Swap primary and secondary"),
                                   QStringLiteral("Cancel further GPS measurements")},
                                  1, after);
  afterGood_->setObjectName(QStringLiteral("RbAG"));
  stdiChoice_ =
      new GpsChoiceGroup(QStringLiteral("Execute STDI (Special TD Interval)"),
                         {QStringLiteral("Never"), QStringLiteral("Only once"), QStringLiteral("Always")}, 1, after);
  stdiChoice_->setObjectName(QStringLiteral("RGSI"));
  auto* afterRow = new QHBoxLayout(after);
  afterRow->addWidget(afterGood_);
  afterRow->addWidget(stdiChoice_);

  auto* choices = new QHBoxLayout;
  choices->addWidget(shared_.RbGood);
  choices->addWidget(shared_.Tmode);
  Body()->addWidget(box);
  Body()->addWidget(shared_.stdiBox);
  Body()->addWidget(after);
  Body()->addLayout(choices);
  Body()->addWidget(shared_.GB1);
}

// The form lives on the stack for one run only, so what must outlast it has to be in the
// definition, session or settings when RunDialog returns. No definition is passed, so the
// constructor's default, gMeasurementDefinition, is used.
bool TDefGPSForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                          UserSettings& settings, QWidget* parent) {
  TDefGPSForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

// A single interval has no spin for the number of measurements, so that field of the row is fixed
// at 1. The choice after a good measurement is read twice, into the row for the check and into
// afterGood for display and storing; both come from the same group and must agree.
TDefGPSForm::Controls TDefGPSForm::Read() const {
  Controls c;
  c.row = {Value(h_),
           Value(m_),
           Value(s_),
           1,
           Value(g_),
           primary_->isChecked(),
           uint8_t(stdiChoice_->ItemIndex()),
           uint8_t(afterGood_->ItemIndex())};
  c.stdi = shared_.Stdi();
  c.good = shared_.RbGood->ItemIndex();
  c.afterGood = afterGood_->ItemIndex();
  c.position = shared_.Position();
  return c;
}

// Leaves out two fields of the row: the measurement count, which has no control here, and
// afterGood, which Show sets from its own field. Validate can therefore display a corrected row
// without touching the user's choice after a good measurement.
void TDefGPSForm::ShowRow(const GpsIntervalRow& row) {
  h_->setValue(row.h);
  m_->setValue(row.m);
  s_->setValue(row.s);
  g_->setValue(row.g);
  primary_->setChecked(row.primary);
  stdiChoice_->SetItemIndex(row.stdi);
}

void TDefGPSForm::Show(const Controls& c) {
  ShowRow(c.row);
  shared_.ShowStdi(c.stdi);
  shared_.RbGood->SetItemIndex(c.good);
  afterGood_->SetItemIndex(c.afterGood);
  shared_.ShowPosition(c.position);
}

// The snapshot is taken from the controls, not from the definition, so RestoreLast also brings
// back values that were typed but never stored.
void TDefGPSForm::SaveLast() {
  TNmsBaseForm::SaveLast();
  last_ = Read();
}

void TDefGPSForm::RestoreLast() {
  TNmsBaseForm::RestoreLast();
  Show(last_);
}

void TDefGPSForm::LoadSettings() {
  TNmsBaseForm::LoadSettings();
  const TMeasurementDefinition& d = def();
  Controls c;
  // The current settings come from the NmsSi fields and the choices without the Tpl suffix, while
  // LoadTemplate reads a separate set. The two must not be mixed, or half of one measurement would
  // appear with half of the other.
  c.row = {d.NmsSiH, d.NmsSiM, d.NmsSiS, 1, d.NmsSiG, d.NmsGpsPrim, uint8_t(d.NmsGpsDoSI), uint8_t(d.NmsGpsAG)};
  c.stdi = {d.gGpsSi.h, d.gGpsSi.m, d.gGpsSi.s, d.gGpsSi.n};
  c.good = d.NmsGpsGood;
  c.afterGood = d.NmsGpsAG;
  c.position = d.gGpsSettings;
  Show(c);
}

void TDefGPSForm::LoadTemplate(bool fromTemplate) {
  TNmsBaseForm::LoadTemplate(fromTemplate);
  const TMeasurementDefinition& d = def();
  WarnTemplateType();
  // A definition made for several intervals is announced but still loaded: its single interval
  // fields fill the controls after the message. fromTemplate changes only the wording here.
  if (d.NmsGenIM != 0)
    ShowMessageBox("",
                   fromTemplate ? "Template was defined for Multible Intervals"
                                : "Measurement Settings are defined in Multi Interval mode",
                   MB_OK | MB_ICONINFORMATION);
  Controls c;
  c.row = {d.NmsIntervalH,         d.NmsIntervalM,       d.NmsIntervalS,           1,
           d.NmsIntervalSecondary, d.NmsTemplateGpsPrim, uint8_t(d.NmsGpsDoSITpl), uint8_t(d.NmsGpsAGTpl)};
  const TGpsSi& si = d.NmsTemplateGpsSi;
  c.stdi = {si.h, si.m, si.s, si.n};
  c.good = d.NmsGpsGoodTpl;
  c.afterGood = d.NmsGpsAGTpl;
  c.position = d.NmsTemplateGpsFps;
  Show(c);
}

// When a flag is raised, the corrected values go to the controls first and the messages follow, so
// the user sees what was changed. The method then returns false even though the values are now
// corrected, and another confirmation has to check them again.
bool TDefGPSForm::Validate() {
  if (!TNmsBaseForm::Validate()) return false;
  const Controls typed = Read();
  const GpsSingleCheck check = CheckGpsSingle(typed.row, typed.stdi);
  // Kept before the flags are tested, because StoreSettings needs the placement from the very pass
  // that succeeds and does not compute it again for an accepted dialog.
  cor_ = check.interval.cor;
  if (check.flags.empty()) return true;
  ShowRow(check.interval.row);
  shared_.ShowStdi(check.stdi);
  const GpsIntervalRow& shown = check.interval.row;  // what the spins now hold
  for (GpsFlag flag : check.flags) ShowIntervalMessage(GpsFlagMessage(flag, false), shown.h, shown.m, shown.s);
  return false;
}

void TDefGPSForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TNmsBaseForm::StoreSettings(showUserDialog, start, intervals);
  Controls c = Read();
  // The connection wizard confirms unseen: the check that places the STDI runs here then, silently.
  if (result() != QDialog::Accepted) {
    // The flags are ignored here: corrections are taken over without a message, and only the local
    // copy c changes, not the controls.
    const GpsSingleCheck check = CheckGpsSingle(c.row, c.stdi);
    c.row = check.interval.row;
    c.stdi = check.stdi;
    cor_ = check.interval.cor;
  }
  StoreGpsSingleSettings(def(), session().gCalcSetup,
                         {c.row, c.stdi, cor_, uint16_t(c.good), uint16_t(c.afterGood), c.position});
  // The base call above takes start by reference, so the default start is taken from it only
  // afterwards. Day and time of day go to separate fields.
  def().NmsDefaultStartDate = double(DatePart(start));
  def().NmsDefaultStartTime = TimePart(start);
}

// ---- multiple intervals -------------------------------------------------------

TDefMGPSForm::TDefMGPSForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                           TMeasurementDefinition& def)
    : TNmsMultipleInterval(session, settings, parent, def), shared_(this, true) {
  // The rows of interval types are built here, while shared_ already exists from the initializer
  // list and is only placed in the layout further down.
  setWindowTitle(QStringLiteral("Set New Measurement Sequence"));
  auto* box = new QGroupBox(QStringLiteral("Measurement Interval Types"), this);
  box->setObjectName(QStringLiteral("IBox"));
  auto* grid = new QGridLayout(box);
  const QStringList headings = {QStringLiteral("Type nr."),
                                QStringLiteral("Hours"),
                                QStringLiteral("Minutes"),
                                QStringLiteral("Seconds"),
                                QStringLiteral("Number of meas."),
                                QStringLiteral("Secondary\n  Counter"),
                                QStringLiteral("GPS as\nPrimary"),
                                QStringLiteral("Execute STDI"),
                                QStringLiteral("After a GOOD GPS code performe")};
  // Spans columns 1 to 3, above Hours, Minutes and Seconds; column 0 holds the type number. The
  // headings take grid row 1.
  grid->addWidget(new QLabel(QStringLiteral("Primary Interval"), box), 0, 1, 1, 3, Qt::AlignCenter);
  for (int c = 0; c < headings.size(); ++c) grid->addWidget(new QLabel(headings[c], box), 1, c);
  // Types count from 1 and rows_ from 0: type 3 is rows_[2], sits in grid row 4 below the two
  // heading rows and has 3 in its object names. The accessors in the class subtract the same 1.
  for (int i = 1; i <= 7; ++i) {
    Row& r = rows_[std::size_t(i - 1)];
    // Assigns only the IntervalTypeSpins part of the row, with the h, m, s and n spins; the GPS
    // controls of the row are filled by the lines after it.
    static_cast<IntervalTypeSpins&>(r) = MakeIntervalTypeSpins(box, i, 1);
    r.g = NamedSpin(box, Numbered("GS%1", i), 0, 255, 0);
    r.primary = NamedCheck(box, Numbered("CbGP%1", i));
    r.primary->setChecked(true);
    r.stdi = NamedCombo(box, Numbered("CombSI%1", i));
    // The item order matches the radio group of the single dialog, so a stored 2 means Always in
    // both.
    r.stdi->addItems({QStringLiteral("Never"), QStringLiteral("Only Once"), QStringLiteral("Always")});
    r.afterGood = NamedCombo(box, Numbered("CombAG%1", i));
    r.afterGood->addItems(
        {QStringLiteral("Continue as is"), QStringLiteral("Swap  P<->S"), QStringLiteral("Cancel GPS")});
    AddGridRow(grid, i + 1,
               {new QLabel(QString::number(i), box), r.h, r.m, r.s, r.n, r.g, r.primary, r.stdi, r.afterGood});
  }
  // Goes in at position 0, above anything the base form has already placed in Body(); the shared
  // controls are appended below.
  Body()->insertWidget(0, box);
  auto* choices = new QHBoxLayout;
  choices->addWidget(shared_.RbGood);
  choices->addWidget(shared_.stdiBox);
  Body()->addLayout(choices);
  Body()->addWidget(shared_.Tmode);
  Body()->addWidget(shared_.GB1);
}

bool TDefMGPSForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                           UserSettings& settings, QWidget* parent) {
  TDefMGPSForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

// A combo box without a selection has index -1, which would turn into 255 as uint8_t; max makes it
// 0, the first item.
GpsRows TDefMGPSForm::Rows() const {
  GpsRows rows;
  for (std::size_t i = 0; i < 7; ++i) {
    const Row& r = rows_[i];
    rows[i] = {Value(r.h),
               Value(r.m),
               Value(r.s),
               Value(r.n),
               Value(r.g),
               r.primary->isChecked(),
               uint8_t(std::max(r.stdi->currentIndex(), 0)),
               uint8_t(std::max(r.afterGood->currentIndex(), 0))};
  }
  return rows;
}

// Unlike GpsChoiceGroup, a combo box given an index it does not have shows no selection. Rows()
// then reads 0 for it, so a stored 5 for the STDI would come back as 0, Never.
void TDefMGPSForm::ShowRows(const GpsRows& rows) {
  for (std::size_t i = 0; i < 7; ++i) {
    const Row& r = rows_[i];
    r.h->setValue(rows[i].h);
    r.m->setValue(rows[i].m);
    r.s->setValue(rows[i].s);
    r.n->setValue(rows[i].n);
    r.g->setValue(rows[i].g);
    r.primary->setChecked(rows[i].primary);
    r.stdi->setCurrentIndex(rows[i].stdi);
    r.afterGood->setCurrentIndex(rows[i].afterGood);
  }
}

// Four separate fields hold the GPS part of the snapshot; a control added to this form needs its
// line both here and in RestoreLast.
void TDefMGPSForm::SaveLast() {
  TNmsMultipleInterval::SaveLast();
  lastRows_ = Rows();
  lastStdi_ = shared_.Stdi();
  lastGood_ = shared_.RbGood->ItemIndex();
  lastPosition_ = shared_.Position();
}

void TDefMGPSForm::RestoreLast() {
  TNmsMultipleInterval::RestoreLast();
  ShowRows(lastRows_);
  shared_.ShowStdi(lastStdi_);
  shared_.RbGood->SetItemIndex(lastGood_);
  shared_.ShowPosition(lastPosition_);
}

void TDefMGPSForm::LoadSettings() {
  TNmsMultipleInterval::LoadSettings();
  const TMeasurementDefinition& d = def();
  shared_.RbGood->SetItemIndex(d.NmsGpsGood);
  ShowRows(GpsRowsOf(d));
  shared_.ShowStdi({d.gGpsSi.h, d.gGpsSi.m, d.gGpsSi.s, d.gGpsSi.n});
  shared_.ShowPosition(d.gGpsSettings);
}

void TDefMGPSForm::LoadTemplate(bool fromTemplate) {
  TNmsMultipleInterval::LoadTemplate(fromTemplate);
  const TMeasurementDefinition& d = def();
  WarnTemplateType();
  // The mirror of the single dialog's test: here NmsGenIM of 0 is the mismatch. It is only
  // announced, and the template's rows are loaded all the same.
  if (d.NmsGenIM == 0)
    ShowMessageBox("",
                   fromTemplate ? "Template was defined for a Single Interval"
                                : "Measurement Settings are defined in a Single Interval mode",
                   MB_OK | MB_ICONINFORMATION);
  shared_.RbGood->SetItemIndex(d.NmsGpsGoodTpl);
  const TGpsSi& si = d.NmsTemplateGpsSi;
  shared_.ShowStdi({si.h, si.m, si.s, si.n});
  shared_.ShowPosition(d.NmsTemplateGpsFps);
  ShowRows(GpsTemplateRowsOf(d));
}

// The type lines come from the definition, but the start and the sequence text come from the
// controls as they stand now. A row that was typed and not yet stored therefore does not show in
// the list.
void TDefMGPSForm::ShowTypeMessage(const IntervalMessage& message) const {
  // The interval types of the stored sequence, each with the GPS count of this recorder.
  const TMeasurementDefinition& d = def();
  // d is captured by reference, which is enough because the lambda is used only while this method
  // runs.
  const auto typeLine = [&d, model = int(logger().TypeNr())](int n) {
    return FormatIntervalTypeLine(d, model, uint8_t(n));
  };
  const TDateTime start = StartTimeConfigFrame()->DateTime();
  const std::string text = MultiIntervalMessageText(message.first, message.second, double(DatePart(start)),
                                                    TimePart(start), {1, 2, 3, 4, 5, 6, 7}, typeLine,
                                                    SequenceText(Spins()), FormatSettings::FromUserLocale());
  ShowMessageBox(message.caption, text, MB_OK | MB_ICONINFORMATION);
}

// The time given with the message is the definition's own primary interval, not one of the seven
// rows.
void TDefMGPSForm::ShowSingleMessage(const IntervalMessage& message) const {
  ShowIntervalMessage(message, def().NmsSiH, def().NmsSiM, def().NmsSiS);
}

// The checks run from the STDI to the interval types to the whole sequence, and each stage returns
// at its first failure. The order matters because the STDI's length in minutes is an input of both
// later checks.
bool TDefMGPSForm::Validate() {
  if (!TNmsMultipleInterval::Validate()) return false;
  TMeasurementDefinition& d = def();
  GpsStdi stdi = shared_.Stdi();
  // A true result means the STDI was not accepted as typed. The local copy goes back to the spins,
  // and the user has to confirm again before the types are looked at.
  if (CorrectStdiMultiple(stdi)) {
    shared_.ShowStdi(stdi);
    ShowTypeMessage(GpsFlagMessage(GpsFlag::kStdi, true));
    return false;
  }
  GpsRows rows = Rows();
  const GpsTypesCheck types = ReadGpsIntervalTypes(d, rows, StdiMinutes(stdi));
  // Type numbers start at 1, so 0 means that no type failed. After a failure the rows are
  // displayed as the check left them, before its messages appear.
  if (types.failedType != 0) {
    ShowRows(rows);
    for (GpsFlag flag : types.flags) {
      const IntervalMessage message = GpsFlagMessage(flag, true);
      // These two flags are shown with the primary interval alone; the others come with the list
      // of all seven types and the sequence.
      if (flag == GpsFlag::kMismatch || flag == GpsFlag::kNoGps)
        ShowSingleMessage(message);
      else
        ShowTypeMessage(message);
    }
    return false;
  }
  // Confirmed() supplies the sequence to test. Each returned message is shown in turn, and a
  // single one is enough to refuse; the controls are not changed at this stage.
  const auto steps = ValidateGpsSequence(d, rows, Confirmed(), StdiMinutes(stdi));
  for (const GpsSequenceMessage& step : steps) ShowSingleMessage({kGpsSequenceCaption, step.first, step.second});
  return steps.empty();
}

void TDefMGPSForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TNmsMultipleInterval::StoreSettings(showUserDialog, start, intervals);
  TMeasurementDefinition& d = def();
  GpsRows rows = Rows();
  GpsStdi stdi = shared_.Stdi();
  // The connection wizard confirms unseen: the checks that store the interval types
  // and place the STDI run here then, silently.
  if (result() != QDialog::Accepted) {
    // Same order as in Validate, since StdiMinutes must see the corrected STDI. The results are
    // ignored, so nothing is shown and nothing stops the storing. The sequence comes from the
    // definition's NmsIntSeq instead of Confirmed().
    CorrectStdiMultiple(stdi);
    ReadGpsIntervalTypes(d, rows, StdiMinutes(stdi));
    ValidateGpsSequence(d, rows, d.NmsIntSeq, StdiMinutes(stdi));
  }
  // Stores the local rows and stdi rather than reading the controls again, so what the silent
  // checks above changed in them is kept.
  StoreGpsMultipleSettings(d, session().gCalcSetup,
                           {rows, stdi, uint16_t(shared_.RbGood->ItemIndex()), shared_.Position()});
  // Read after the base call, which receives start by reference and may change it.
  d.NmsDefaultStartDate = double(DatePart(start));
  d.NmsDefaultStartTime = TimePart(start);
}

}  // namespace velmora
