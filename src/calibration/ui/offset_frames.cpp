/*
 * Two embeddable frames, each copying a settings value into its controls with SetValues and
 * building a new one from them with GetValues. The offset frame splits a signed offset into a size
 * in thousandths and a choice between subtracting and adding. SetValues should run before the
 * frame is shown, since it also brings the enabled state in line with the on/off choice. The
 * linear estimation frame just carries two independent switches.
 */
#include "calibration/ui/offset_frames.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>

namespace velmora {

namespace {

// The size of an offset in whole thousandths, as the user entered it. The value was kept as a
// binary fraction (and as text in the recorder INI), so 1.001 may come back a hair below 1001
// thousandths: that is still 1001, or every OK would take one thousandth off.
int ThousandthsOf(long double value) {
  constexpr long double kKeptPrecision = 1e-6L;  // far below a thousandth, far above the rounding
  // The sign is dropped here and kept by the PMSub and PMAdd buttons. Anything really below a
  // thousandth is cut, not rounded: 1.0015 gives 1001.
  return int(std::trunc(std::fabs(value) * 1000 + kKeptPrecision));
}

}  // namespace

TOffSetFrame::TOffSetFrame(const QString& caption, const QString& unit, QWidget* parent)
    : QWidget(parent),
      ZeroBox(new QGroupBox(caption)),
      PMGBox(new QGroupBox),
      ZAdRbt(new QRadioButton(QStringLiteral("No offset adjustment"))),
      AdRbt(new QRadioButton(QStringLiteral("Offset adjustment value") + unit)),
      PMSub(new QRadioButton(QStringLiteral("Subtract the value"))),
      PMAdd(new QRadioButton(QStringLiteral("Add the value"))),
      CB2(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))),
      ZA(new QSpinBox),
      CondOffsetFromPoint(new QSpinBox),
      Label4(new QLabel(QStringLiteral("Start in point nr."))) {
  ZA->setRange(0, 99999);  // thousandths of the unit
  CondOffsetFromPoint->setRange(1, 999999);
  ZAdRbt->setChecked(true);
  CB2->setChecked(true);
  // Only the on/off pair gets an explicit group. PMSub and PMAdd exclude each other because they
  // share the parent PMGBox.
  auto* onOff = new QButtonGroup(this);
  onOff->addButton(ZAdRbt);
  onOff->addButton(AdRbt);
  auto* sign = new QVBoxLayout(PMGBox);
  sign->addWidget(PMSub);
  sign->addWidget(PMAdd);
  auto* grid = new QGridLayout(ZeroBox);
  grid->addWidget(ZAdRbt, 0, 0, 1, 2);
  grid->addWidget(AdRbt, 1, 0);
  grid->addWidget(ZA, 1, 1);
  grid->addWidget(PMGBox, 2, 0, 1, 2);
  grid->addWidget(Label4, 3, 0);
  grid->addWidget(CondOffsetFromPoint, 3, 1);
  grid->addWidget(CB2, 4, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ZeroBox);
  // Switching the offset on proposes it for the next retrieval too.
  connect(AdRbt, &QRadioButton::clicked, this, [this] {
    ShowOffset(true);
    CB2->setChecked(true);
  });
  // The clicked signal comes from the user, not from setChecked, so SetValues has to call
  // ShowOffset itself.
  connect(ZAdRbt, &QRadioButton::clicked, this, [this] { ShowOffset(false); });
}

// The sign box disappears when the offset is off, while the other controls are only greyed. Their
// values stay, and GetValues still returns the size and start point.
void TOffSetFrame::ShowOffset(bool on) {
  PMGBox->setVisible(on);
  PMGBox->setEnabled(on);
  for (QWidget* w : {static_cast<QWidget*>(ZA), static_cast<QWidget*>(CB2), static_cast<QWidget*>(Label4),
                     static_cast<QWidget*>(CondOffsetFromPoint)})
    w->setEnabled(on);
}

void TOffSetFrame::SetValues(const TSettingsOffset& v, bool useStartFrom) {
  Label4->setVisible(useStartFrom);
  CondOffsetFromPoint->setVisible(useStartFrom);
  // The point number is loaded even when its field is hidden, so GetValues hands it back. The
  // field starts at 1, so a stored 0 becomes 1.
  CondOffsetFromPoint->setValue(v.FStartFromPointNr);
  (v.FOn ? AdRbt : ZAdRbt)->setChecked(true);
  ShowOffset(v.FOn);
  // A positive value is one to subtract: 2.5 shows as 2500 with PMSub, -2.5 as 2500 with PMAdd.
  // Sizes above 99.999 are clamped to 99999.
  ZA->setValue(ThousandthsOf(v.FValue));
  (v.FValue >= 0 ? PMSub : PMAdd)->setChecked(true);
  CB2->setChecked(v.FOnRetrieveData);
}

TSettingsOffset TOffSetFrame::GetValues() const {
  TSettingsOffset v;
  v.FValue = ZA->value() / 1000.0L;
  // Adding zero yields a negative zero, which still passes the >= 0 test in SetValues and so comes
  // back as "Subtract".
  if (PMAdd->isChecked()) v.FValue = -v.FValue;
  v.FOn = AdRbt->isChecked();
  // An offset that is off is never passed on to the next retrieval, whatever the greyed box shows.
  v.FOnRetrieveData = v.FOn && CB2->isChecked();
  v.FStartFromPointNr = CondOffsetFromPoint->value();
  return v;
}

TLinearEstimationFrame::TLinearEstimationFrame(QWidget* parent)
    : QWidget(parent),
      OutCalRangeBox(new QGroupBox(QStringLiteral("Linear estimation outside calibration range"))),
      COCR(new QCheckBox(QStringLiteral("Use linear estimation outside calibration "))),
      UCOCRNt(new QCheckBox(QStringLiteral("Use at next data retrieval for this recorder"))) {
  // Both boxes start checked although a default LinearEstimationSetting has both off, so the frame
  // reads back as on until SetValues is called.
  COCR->setChecked(true);
  UCOCRNt->setChecked(true);
  auto* box = new QVBoxLayout(OutCalRangeBox);
  box->addWidget(new QLabel(QStringLiteral("Note: This overrides OOR  correction definition")));
  box->addWidget(COCR);
  box->addWidget(UCOCRNt);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(OutCalRangeBox);
}

void TLinearEstimationFrame::SetValues(const LinearEstimationSetting& v) {
  COCR->setChecked(v.FOn);
  UCOCRNt->setChecked(v.FOnRetrieveData);
}

LinearEstimationSetting TLinearEstimationFrame::GetValues() const { return {COCR->isChecked(), UCOCRNt->isChecked()}; }

}  // namespace velmora
