/*
 * Builds the modal dialog that edits a ReconversionDefinition and carries its values between the
 * record and the widgets. The constructor lays out the widgets and makes the lasting connections.
 * Execute prepares the caller's record, fills the widgets from a working copy, waits in ShowModal,
 * and after OK reads the widgets into the copy and moves it over the caller's record. The start
 * date and time go out through ShowStart and come back through ShownDate and ShownTime. The MID
 * and Previous buttons work on that same copy, so their handlers are connected for one Execute
 * call only.
 */
#include "calibration/ui/reconversion_form.h"
#include "calibration/ui/range_spin.h"
#include "core/recorder_families.h"
#include "data/interval_texts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

namespace velmora {

namespace {

// Radio buttons of one group box, exclusive among themselves.
void Exclusive(QWidget* owner, std::initializer_list<QRadioButton*> buttons) {
  // The group belongs to `owner` and goes away with it. It does not own the buttons, which belong
  // to the box they are laid out in.
  auto* group = new QButtonGroup(owner);
  for (QRadioButton* b : buttons) group->addButton(b);
}

void ShowAndEnableOne(QWidget* w, bool on) {
  w->setVisible(on);
  w->setEnabled(on);
}

}  // namespace

// The widgets are created without a parent. Adding them to a layout below gives them one, so a
// widget that is left out of every layout would be neither shown in the form nor deleted with it.
TDRForm::TDRForm(QWidget* parent)
    : TMasterForm(parent),
      STBox(new QGroupBox(QStringLiteral("Set reconversion  measurement sequence start-time "))),
      IBox(new QGroupBox(QStringLiteral("In reconversion use measurement intervals from"))),
      RDdefBox(new QGroupBox(QStringLiteral("Convert number of data according to:"))),
      CCBox(new QGroupBox(QStringLiteral("In reconversion use constants from"))),
      OorGb(new QGroupBox(QStringLiteral("Out Of Range Decimal Values Settings "))),
      LineBox(new QGroupBox(QStringLiteral("Time linear adjustment"))),
      LMGBox(new QGroupBox),
      DatePicker(new QDateEdit),
      SHSpin(RangeSpin(0, 23)),
      SMSpin(RangeSpin(0, 59)),
      ReConSD(RangeSpin(0, 99999999)),
      ReConND(RangeSpin(0, 99999999)),
      LAV(RangeSpin(0, 9999)),
      LAT(RangeSpin(0, 999999)),
      MidBt(new QPushButton(QStringLiteral("MID def."))),
      PrevBt(new QPushButton(QStringLiteral("Previous"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))),
      URIbtn(new QRadioButton(QStringLiteral("Interval definition in MID file"))),
      UNIbtn(new QRadioButton(QStringLiteral("Current new measurement sequence definition"))),
      Abtn(new QRadioButton(QStringLiteral("All the data in the DAD file"))),
      UBtn(new QRadioButton(QStringLiteral("User defined number of data"))),
      CCMid(new QRadioButton(QStringLiteral("MID file"))),
      CCRID(new QRadioButton(QStringLiteral("RID file"))),
      CCRBD(new QRadioButton(QStringLiteral("RBD file"))),
      OorRb0(new QRadioButton(QStringLiteral("Full scale (No boundaries)"))),
      OorRb1(new QRadioButton(QStringLiteral("User definition"))),
      OorRb2(new QRadioButton(QStringLiteral("RBD values"))),
      OorRb3(new QRadioButton(QStringLiteral("RID values"))),
      LadRbt(new QRadioButton(QStringLiteral("No Linear Time Adjustment"))),
      LdRbt(new QRadioButton(QStringLiteral("Linear adjustment time (min)"))),
      LMSub(new QRadioButton(QStringLiteral("Subtract the value"))),
      LMAdd(new QRadioButton(QStringLiteral("Add the value"))),
      DECcb(new QCheckBox(QStringLiteral("Discard empty cells"))),
      RemoveFutureChbox(new QCheckBox(QStringLiteral("Disable timestamps beyond connection time "))),
      EnableBinZeroCorrChBox(new QCheckBox(QStringLiteral("Enable binary zero correction"))),
      SkipInvalidMeasurementsChk(new QCheckBox(QStringLiteral("Skip invalid measurements"))),
      CalSekCorrectChk(new QCheckBox(QStringLiteral("Enable time shift correction"))),
      LCND(new QLabel),
      TOCR_box(new TRadioGroup(
          QStringLiteral("Temp. correction outside temp. calibration range"),
          {QStringLiteral("Normal correction"), QStringLiteral("Limit correction"), QStringLiteral("No correction")})),
      CommentBox(new QLineEdit) {
  setObjectName(QStringLiteral("DRForm"));
  setWindowTitle(QStringLiteral("Data Reconvert Definition "));
  DatePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  // QDateEdit raises an earlier date to this minimum, so ShownDate cannot return a day before it.
  DatePicker->setMinimumDate(QDate(1899, 12, 30));

  auto* start = new QGridLayout(STBox);
  start->addWidget(new QLabel(QStringLiteral("Start date:")), 0, 0);
  start->addWidget(DatePicker, 0, 1);
  start->addWidget(MidBt, 0, 2);
  start->addWidget(new QLabel(QStringLiteral("Start time:  Hour")), 1, 0);
  start->addWidget(SHSpin, 1, 1);
  start->addWidget(new QLabel(QStringLiteral("Min")), 1, 2);
  start->addWidget(SMSpin, 1, 3);
  start->addWidget(PrevBt, 0, 3);

  auto* intervals = new QVBoxLayout(IBox);
  intervals->addWidget(URIbtn);
  intervals->addWidget(UNIbtn);
  Exclusive(this, {URIbtn, UNIbtn});

  auto* range = new QGridLayout(RDdefBox);
  range->addWidget(Abtn, 0, 0, 1, 2);
  range->addWidget(UBtn, 1, 0, 1, 2);
  range->addWidget(new QLabel(QStringLiteral("From measurement number:")), 2, 0);
  range->addWidget(ReConSD, 2, 1);
  range->addWidget(new QLabel(QStringLiteral("To measurement number:")), 3, 0);
  range->addWidget(ReConND, 3, 1);
  range->addWidget(DECcb, 4, 0, 1, 2);
  Exclusive(this, {Abtn, UBtn});

  auto* constants = new QVBoxLayout(CCBox);
  for (QRadioButton* b : {CCMid, CCRID, CCRBD}) constants->addWidget(b);
  Exclusive(this, {CCMid, CCRID, CCRBD});

  auto* oor = new QVBoxLayout(OorGb);
  for (QRadioButton* b : {OorRb0, OorRb1, OorRb2, OorRb3}) oor->addWidget(b);
  Exclusive(this, {OorRb0, OorRb1, OorRb2, OorRb3});

  auto* sign = new QVBoxLayout(LMGBox);
  sign->addWidget(LMSub);
  sign->addWidget(LMAdd);
  // The sign buttons need a group apart from the on/off pair below, because both pairs must have a
  // choice at the same time.
  Exclusive(this, {LMSub, LMAdd});
  auto* linear = new QGridLayout(LineBox);
  linear->addWidget(LadRbt, 0, 0, 1, 2);
  linear->addWidget(LdRbt, 1, 0);
  linear->addWidget(LAV, 1, 1);
  linear->addWidget(LMGBox, 2, 0, 1, 2);
  linear->addWidget(new QLabel(QStringLiteral("Time span (days)")), 3, 0);
  linear->addWidget(LAT, 3, 1);
  linear->addWidget(LCND, 4, 0, 1, 2);
  Exclusive(this, {LadRbt, LdRbt});

  auto* comment = new QHBoxLayout;
  auto* commentLabel = new QLabel(QStringLiteral("Comment:"));
  commentLabel->setToolTip(QStringLiteral("Comment is placed in CIT file"));
  comment->addWidget(commentLabel);
  comment->addWidget(CommentBox);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  OKBtn->setDefault(true);

  auto* layout = new QVBoxLayout(content());
  for (QWidget* w :
       std::initializer_list<QWidget*>{STBox, IBox, RDdefBox, CCBox, OorGb, LineBox, TOCR_box, RemoveFutureChbox,
                                       EnableBinZeroCorrChBox, SkipInvalidMeasurementsChk, CalSekCorrectChk})
    layout->addWidget(w);
  layout->addLayout(comment);
  PlaceButtons(buttons);

  // clicked comes from the user and not from setChecked, so these handlers do not run while
  // Execute fills the form. Execute therefore sets the enabled state of both fields itself.
  connect(Abtn, &QRadioButton::clicked, this, [this] {
    ReConSD->setEnabled(false);
    ReConND->setEnabled(false);
  });
  connect(UBtn, &QRadioButton::clicked, this, [this] {
    ReConSD->setEnabled(true);
    ReConND->setEnabled(true);
  });
  // As with the range fields, Execute has to call ShowLinearAdjustment itself after it has checked
  // one of these buttons.
  connect(LadRbt, &QRadioButton::clicked, this, [this] { ShowLinearAdjustment(false); });
  connect(LdRbt, &QRadioButton::clicked, this, [this] { ShowLinearAdjustment(true); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Only hour and minute have a field, so seconds are dropped: 14:37:52 is shown as 14:37. QDateEdit
// ignores an invalid date and would keep the one it showed before.
void TDRForm::ShowStart(TDateTime date, TDateTime time) {
  const DateParts d = DecodeDate(date);
  DatePicker->setDate(QDate(d.year, d.month, d.day));
  const TimeParts t = DecodeTime(time);
  SHSpin->setValue(t.hour);
  SMSpin->setValue(t.minute);
}

TDateTime TDRForm::ShownDate() const {
  const QDate d = DatePicker->date();
  return EncodeDate(d.year(), d.month(), d.day());
}

// Seconds and milliseconds are zero, so a start of 14:37:52 comes back as 14:37:00 even when
// nobody touched the fields.
TDateTime TDRForm::ShownTime() const { return EncodeTime(SHSpin->value(), SMSpin->value(), 0, 0); }

// With the adjustment off, the sign box and the LCND text disappear, while the minutes and days
// stay visible but greyed. Their values are not cleared.
void TDRForm::ShowLinearAdjustment(bool on) {
  ShowAndEnableOne(LMGBox, on);
  LAV->setEnabled(on);
  LAT->setEnabled(on);
  ShowAndEnableOne(LCND, on);
}

// The result is false only when the dialog was not confirmed. A true result does not mean that
// `faults` is empty: a corrected start and a refused time adjustment both add entries and the rest
// is still stored.
bool TDRForm::Execute(ReconversionDefinition& d, const ReconversionContext& c, const MidStart& midStart, TDateTime now,
                      std::vector<DefinitionFault>& faults) {
  // Opening settles what the dialog can show (a limit set not offered is full scale, hidden
  // switches are off), and that holds after Cancel too; the entries work on a copy.
  PrepareReconversionDefinition(d, c);
  ReconversionDefinition w = d;
  ShowStart(w.gReconStartDate, w.gReconStartTime);
  (w.gConvNewData ? URIbtn : UNIbtn)->setChecked(true);
  (w.gReconAllMeas ? Abtn : UBtn)->setChecked(true);
  ReConSD->setEnabled(!w.gReconAllMeas);
  ReConND->setEnabled(!w.gReconAllMeas);
  ReConND->setValue(w.gConvertToNr);
  ReConSD->setValue(w.gConvertFromNr);
  // This box is hidden and disabled on each call, and its state is not read after OK.
  DECcb->setEnabled(false);
  DECcb->setVisible(false);
  (w.gReconState == 1 ? CCRID : w.gReconState == 2 ? CCRBD : CCMid)->setChecked(true);
  ShowAndEnableOne(OorRb3, c.ridValuesOffered);
  ShowAndEnableOne(OorRb2, c.rbdValuesOffered);
  // The array is in the order of the stored numbers, not of the buttons on screen: 1 is "RBD
  // values", 2 is "RID values" and 3 is "User definition". gOorUor indexes it directly and must be
  // 0 to 3. The chain that reads the buttons after OK is the inverse and must change together with
  // it.
  QRadioButton* const oorChoice[] = {OorRb0, OorRb2, OorRb3, OorRb1};
  oorChoice[w.gOorUor]->setChecked(true);
  CommentBox->setText(QString::fromStdString(w.gReconComment));
  LCND->setText(QString::fromStdString(LastDurationText(c.lastDurationDays)));
  (w.gTimeLinearOn ? LdRbt : LadRbt)->setChecked(true);
  ShowLinearAdjustment(w.gTimeLinearOn);
  // The field shows the size and the radio buttons the sign: -15 appears as 15 with "Subtract the
  // value" checked. Zero counts as an addition.
  LAV->setValue(std::abs(w.gTimeLinearMinutes));
  LAT->setValue(w.gTimeLinearDays);
  (w.gTimeLinearMinutes < 0 ? LMSub : LMAdd)->setChecked(true);
  // Two flags share one choice, and gTocrClamp wins if both are set. Item 1 is "Limit correction",
  // item 2 "No correction", and item 0 stands for neither flag.
  TOCR_box->SetItemIndex(w.gTocrClamp ? 1 : w.gTocrOption2 ? 2 : 0);
  TOCR_box->setVisible(c.temperatureCorrectionShown);
  RemoveFutureChbox->setVisible(c.connectionTimeKnown);
  RemoveFutureChbox->setChecked(w.gReconvertFlag);
  SkipInvalidMeasurementsChk->setVisible(OffersSkipInvalidMeasurements(c.type));
  SkipInvalidMeasurementsChk->setChecked(w.gConvOption);
  EnableBinZeroCorrChBox->setVisible(OffersBinaryZeroCorrection(c.type));
  EnableBinZeroCorrChBox->setChecked(w.gReconChBox);
  ShowAndEnableOne(CalSekCorrectChk, OffersTimeShiftCorrection(c.type));
  CalSekCorrectChk->setChecked(w.gTimeCorrectOn);

  // Handlers are added anew on each call and refer to that call's `w`, so earlier ones must be
  // gone before new ones are connected. Otherwise one click would run several of them.
  disconnect(MidBt, nullptr, this, nullptr);
  disconnect(PrevBt, nullptr, this, nullptr);
  // midStart writes straight into the working copy, and the fields then show the result. Without a
  // midStart function the button brings back the start held in `w`, since dates typed by the user
  // reach `w` only after OK.
  connect(MidBt, &QPushButton::clicked, this, [this, &w, midStart] {
    if (midStart) midStart(w.gReconStartDate, w.gReconStartTime);
    ShowStart(w.gReconStartDate, w.gReconStartTime);
  });
  connect(PrevBt, &QPushButton::clicked, this, [this, &w] { ShowStart(w.gLastReconStartDate, w.gLastReconStartTime); });

  const bool confirmed = ShowModal() == QDialog::Accepted;
  // The handlers hold a reference to the local `w`, so they must be cut off before this function
  // returns by either path.
  disconnect(MidBt, nullptr, this, nullptr);
  disconnect(PrevBt, nullptr, this, nullptr);
  // `w` is dropped here, together with a start the MID button may have written into it. The start
  // fields go back to what `d` holds.
  if (!confirmed) {
    ShowStart(d.gReconStartDate, d.gReconStartTime);
    return false;
  }
  w.gReconAllMeas = Abtn->isChecked();
  w.gReconAllMeasLast = w.gReconAllMeas;
  // All data means starting from measurement 1, and gConvertToNr keeps its value. A range typed by
  // the user goes through StoreUserConvertRange, which also gets the recorder type.
  if (w.gReconAllMeas)
    w.gConvertFromNr = 1;
  else
    StoreUserConvertRange(w, ReConSD->value(), ReConND->value(), c.type);
  // The date is stored before the check because CorrectFutureStartTime receives date and time
  // together. The message and the assignments after it must use the pair as it stands after that
  // call.
  w.gReconStartDate = ShownDate();
  TDateTime start = ShownTime();
  if (CorrectFutureStartTime(w.gReconStartDate, start, now)) {
    // The box every start correction shows: the two lines, the rule and the new start.
    faults.push_back(
        {"Start time correction",
         StartTimeMessageText("The Start time was in the future", "The start time was changed to currenttime - 2min",
                              w.gReconStartDate, start, FormatSettings::FromUserLocale()),
         false});
  }
  w.gReconStartTime = start;
  // Taken after the correction, so "Previous" offers the start that was really stored next time,
  // not the one typed.
  w.gLastReconStartDate = w.gReconStartDate;
  w.gLastReconStartTime = w.gReconStartTime;
  w.gConvNewData = URIbtn->isChecked();
  w.gReconState = CCRID->isChecked() ? 1 : CCRBD->isChecked() ? 2 : 0;
  // Inverse of oorChoice: OorRb1 gives 3, OorRb2 gives 1 and OorRb3 gives 2.
  w.gOorUor = OorRb0->isChecked() ? 0 : OorRb1->isChecked() ? 3 : OorRb2->isChecked() ? 1 : 2;
  w.gReconComment = CommentBox->text().toStdString();
  // At most one of the two flags is true after this, and "Normal correction" clears both.
  w.gTocrClamp = TOCR_box->ItemIndex() == 1;
  w.gTocrOption2 = TOCR_box->ItemIndex() == 2;
  // Minutes or days outside their margins keep the values before and are told; every other
  // entry is taken.
  if (LdRbt->isChecked()) {
    const std::vector<DefinitionFault> refused = StoreTimeLinear(w, LAV->value(), LMSub->isChecked(), LAT->value());
    faults.insert(faults.end(), refused.begin(), refused.end());
  } else {
    // Only the switch is cleared. Minutes and days stay in the record and are shown again at the
    // next opening.
    w.gTimeLinearOn = false;
  }
  // The dialog is already closed here, so isVisible would be false for each box. isVisibleTo tells
  // whether the box would show with the form, and a switch that was not offered is stored as off.
  w.gReconvertFlag = RemoveFutureChbox->isVisibleTo(this) && RemoveFutureChbox->isChecked();
  w.gConvOption = SkipInvalidMeasurementsChk->isVisibleTo(this) && SkipInvalidMeasurementsChk->isChecked();
  // For other models gReconChBox keeps its earlier value instead of being cleared.
  if (IsUsbLineModel(c.type))
    w.gReconChBox = EnableBinZeroCorrChBox->isVisibleTo(this) && EnableBinZeroCorrChBox->isChecked();
  w.gTimeCorrectOn = OffersTimeShiftCorrection(c.type) && CalSekCorrectChk->isChecked();
  // Up to here the entries have gone into `w` only, so `d` takes them over in one step.
  d = std::move(w);
  return true;
}

}  // namespace velmora
