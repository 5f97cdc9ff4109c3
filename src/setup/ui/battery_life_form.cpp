/*
 * Runs a dialog that yields a battery percentage, either typed in or worked out from sleep time
 * and weekly measuring use. Each showing refreshes the sleep figures and, where a calculation was
 * made before, the computed result. The calculation goes in two steps that share state: the sleep
 * figures are filled first, then combined with the weeks and the last report's weekly usage. The
 * labels are part of the logic too, since their placeholder text tells whether a result exists.
 */
#include "setup/ui/battery_life_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/battery_life.h"
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/rounding.h"
#include "core/utc.h"
#include "setup/nms_report.h"

namespace velmora {

namespace {

// Also a state mark: the handlers compare label texts with it to see whether a calculation has
// been made, so no real result may be written as this text.
const QString kNotComputed = QStringLiteral("xxx");

// The QPointer turns null when the window is destroyed, for instance along with its owner, and the
// next Execute then makes a new one.
QPointer<TBatteryLifeForm>& TheForm() {
  static QPointer<TBatteryLifeForm> form;
  return form;
}

// The battery of the session's last estimate, in whole percent.
int EstimatedPercent(const RecorderSession& session) { return session.MBCalcResult.get().BNP / 10; }

// The weekly measuring energy of the last battery and memory report.
double UsagePerWeek() {
  // Without a report the usage is 0, which PrepareDialog takes as nothing to recalculate from.
  const std::optional<TNmsSimulation>& last = NmsCalcResult();
  return last ? last->usagePerWeek : 0;
}

QLabel* ValueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(kNotComputed, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QLabel* Separator(QWidget* parent) { return new QLabel(QString(73, QLatin1Char('-')), parent); }

}  // namespace

// Empty unless set; CalculateSleepTime then uses Now().
std::function<TDateTime()> TBatteryLifeForm::clock;

TBatteryLifeForm* TBatteryLifeForm::Instance() { return TheForm(); }

bool TBatteryLifeForm::Execute(uint16_t& battery, QWidget* owner, std::function<bool()> defineSequence,
                               const UserSettings& settings, RecorderSession& session) {
  // The session is bound when the window is made, while the callback and the settings below are
  // renewed on every call. The settings are kept as a pointer, so they must outlive the use of the
  // window.
  if (!TheForm()) TheForm() = new TBatteryLifeForm(session, owner);
  TheForm()->defineSequence_ = std::move(defineSequence);
  TheForm()->settings_ = &settings;
  return TheForm()->ShowDialog(battery);
}

TBatteryLifeForm::TBatteryLifeForm(RecorderSession& session, QWidget* parent) : TMasterForm(parent), session_(session) {
  setObjectName(QStringLiteral("BatteryLifeForm"));
  setWindowTitle(QStringLiteral("Set Battery Life"));
  QWidget* c = content();
  userDefRb_ = new QRadioButton(QStringLiteral("Direct definition:   Battery life left ( % )"), c);
  userDefRb_->setChecked(true);
  userTotBattLeft_ = new QSpinBox(c);
  userTotBattLeft_->setRange(0, 100);
  calcFromNmsRb_ = new QRadioButton(QStringLiteral("Calculate from NMS, measurement weeks, and sleep time:"), c);
  weeks_ = new QSpinBox(c);
  weeks_->setRange(0, 200);
  useNmsBtn_ = new QPushButton(QStringLiteral("Calculate NMS"), c);
  recorderDefBattLeftLb_ = ValueLabel(c, "RecorderDefBattLeftlb");
  calcTotSleepWeeksLb_ = ValueLabel(c, "CalcTotSleepWeeksLb");
  calcSleepUsedLb_ = ValueLabel(c, "CalcSleepUsedLb");
  nmsPerWeekLb_ = ValueLabel(c, "NmsPerWeekLb");
  weeksUseageLb_ = ValueLabel(c, "WeeksUseageLb");
  calcBattLeftLb_ = ValueLabel(c, "CalcbattleftLb");
  okBtn_ = new QPushButton(QStringLiteral("OK"), c);
  okBtn_->setDefault(true);
  cancelBtn_ = new QPushButton(QStringLiteral("Cancel"), c);

  auto* direct = new QHBoxLayout;
  direct->addWidget(userDefRb_);
  direct->addWidget(userTotBattLeft_);
  direct->addStretch();
  auto* grid = new QGridLayout;
  int row = 0;
  // The row counter is shared with the direct addWidget calls below, so the order of the calls is
  // the order on screen.
  const auto addRow = [&](const char* caption, QWidget* value) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), c), row, 0);
    grid->addWidget(value, row++, 1);
  };
  addRow("Weeks measuring:  ", weeks_);
  grid->addWidget(useNmsBtn_, row++, 1);
  addRow("Recorder definition: Battery life left ( %)", recorderDefBattLeftLb_);
  addRow("Total sleep-time (weeks) ", calcTotSleepWeeksLb_);
  addRow(" battery used ( %)", calcSleepUsedLb_);
  addRow("Estimated measurement battery usage pr. week (%)", nmsPerWeekLb_);
  grid->addWidget(Separator(c), row++, 0, 1, 2);
  addRow("Calculated total battery used ( % )", weeksUseageLb_);
  addRow("Calculated battery life left  ( % )", calcBattLeftLb_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  auto* layout = new QVBoxLayout(c);
  layout->addLayout(direct);
  layout->addWidget(Separator(c));
  layout->addWidget(calcFromNmsRb_);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(userDefRb_, &QRadioButton::clicked, this, [this] { SetMode(true); });
  connect(calcFromNmsRb_, &QRadioButton::clicked, this, [this] { SetMode(false); });
  // A change of weeks recalculates only after a first calculation. This also keeps the handler
  // away from settings_ before Execute has set it.
  connect(weeks_, &QSpinBox::valueChanged, this, [this] {
    if (nmsPerWeekLb_->text() != kNotComputed) CalculateFromNms();
  });
  connect(useNmsBtn_, &QPushButton::clicked, this, [this] { UseNmsBtnClick(); });
  connect(okBtn_, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  // Called directly because the radio buttons react to clicked, which setChecked does not emit.
  SetMode(true);
  CalculateSleepTime();
  // Done once, at creation; later showings keep the number the user left here.
  userTotBattLeft_->setValue(EstimatedPercent(session_));
}

bool TBatteryLifeForm::ShowDialog(uint16_t& battery) {
  PrepareDialog();
  if (ShowModal() != QDialog::Accepted) return false;
  battery = GetBatteryValue();
  return true;
}

// Every call follows the latest estimate and report.
void TBatteryLifeForm::PrepareDialog() {
  session_.gBatteryLifeSet = true;
  // BNP is divided by 10 in whole numbers, so 876 shows as 87.
  recorderDefBattLeftLb_->setText(QString::number(EstimatedPercent(session_)));
  CalculateSleepTime();
  // Recalculates only if there was a result before and both factors are non-zero; otherwise the
  // earlier figures stay on screen.
  if (calcBattLeftLb_->text() != kNotComputed && weeks_->value() != 0 && UsagePerWeek() != 0) CalculateFromNms();
}

uint16_t TBatteryLifeForm::GetBatteryValue() const {
  // In calculated mode this is the result of the last CalculateFromNms, not a fresh calculation.
  return userDefRb_->isChecked() ? DirectBatteryValue(userTotBattLeft_->value()) : nms_.batteryValue;
}

void TBatteryLifeForm::CalculateSleepTime() {
  const TRec& model = gTypeTable[std::size_t(CurrentLogger().TypeNr())];
  const TDateTime now = clock ? clock() : Now();
  // The qualifier is needed: inside the class the plain name finds the member function of the same
  // name, which takes no arguments.
  sleep_ = velmora::CalculateSleepTime(ProductionDateOf(session_.gRidImage), now,
                                       double(model.ADecay) + double(model.ASleep), GetBatteryLife());
  // Only the text is rounded; sleep_ keeps the unrounded weeks for the calculation.
  calcTotSleepWeeksLb_->setText(QString::number(Round(sleep_.sleepWeeks)));
  calcSleepUsedLb_->setText(QString::number(sleep_.sleepPercent));
}

void TBatteryLifeForm::CalculateFromNms() {
  // A change of weeks gets here without a new sleep calculation, so the battery life is fetched
  // again while the other sleep figures are reused.
  sleep_.batteryLife = GetBatteryLife();
  nms_ = velmora::CalculateFromNms(sleep_, weeks_->value(), UsagePerWeek());
  // Replacing the placeholder here is what lets later changes of the weeks recalculate by
  // themselves.
  nmsPerWeekLb_->setText(QString::fromStdString(WeeklyUsageText(nms_, settings_->datFormat.gDatDecimalPoint)));
  weeksUseageLb_->setText(QString::number(nms_.usedPercent));
  calcBattLeftLb_->setText(QString::number(nms_.leftPercent));
}

void TBatteryLifeForm::SetMode(bool direct) {
  // Only the enabled state changes; values and results of the other mode are kept for switching
  // back.
  userTotBattLeft_->setEnabled(direct);
  weeks_->setEnabled(!direct);
  useNmsBtn_->setEnabled(!direct);
}

void TBatteryLifeForm::UseNmsBtnClick() {
  // With no callback set, or when it returns false, the figures stay as they are.
  if (!defineSequence_ || !defineSequence_()) return;
  // Must come before CalculateFromNms, which works on sleep_.
  CalculateSleepTime();
  CalculateFromNms();
}

// A computed value needs a computation and some weeks of measuring; until then OK does nothing.
void TBatteryLifeForm::OkBtnClick() {
  if (calcFromNmsRb_->isChecked() && (calcBattLeftLb_->text() == kNotComputed || weeks_->value() == 0)) return;
  // Cancel does not pass here, so the flag set by PrepareDialog then stays true.
  session_.gBatteryLifeSet = false;
  accept();
}

}  // namespace velmora
