/*
 * Shows a battery estimate as a coloured panel and lets the user declare the battery fully
 * charged. Load() stores the estimate's colour and text, and the check box then switches the panel
 * between that stored estimate and a fixed 100 %. Execute() loads the values, runs the dialog and
 * hands the state of the box back on OK.
 */
#include "shell/ui/recharge_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <iterator>

namespace velmora {

namespace {

// Ends in a space because the number is appended directly.
const QString kBatteryLeft = QStringLiteral("Battery energy left (%) : ");
// Brighter than the green of the highest band, so a ticked box looks different from an estimate of
// 100.
const QColor kFullyCharged(0x00, 0xFF, 0x00);  // lime

// The bands must stand in ascending order of upTo, since the first one that fits is taken.
struct PanelBand {
  int upTo;  // percent, inclusive
  QColor color;
};

// Red, fuchsia, yellow, olive, money green, green.
const PanelBand kBands[] = {
    {20, QColor(0xFF, 0x00, 0x00)}, {40, QColor(0xFF, 0x00, 0xFF)}, {60, QColor(0xFF, 0xFF, 0x00)},
    {80, QColor(0x80, 0x80, 0x00)}, {95, QColor(0xC0, 0xDC, 0xC0)}, {INT_MAX, QColor(0x00, 0x80, 0x00)},
};

}  // namespace

// 20 gives red, 21 fuchsia, 95 money green and 96 green. Values outside 0 to 100 are not rejected:
// negative ones fall into the first band, larger ones into the last.
QColor BatteryPanelColor(int percent) {
  for (const PanelBand& band : kBands)
    if (percent <= band.upTo) return band.color;
  // The INT_MAX band already matches whatever is left, so this only gives the function a return
  // value on its last path.
  return kBands[std::size(kBands) - 1].color;
}

TRechargeForm::TRechargeForm(QWidget* parent) : TMasterForm(parent) {
  setWindowTitle(QStringLiteral("Recharge battery info"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  auto* label1 = new QLabel(QStringLiteral("Have you recently fully charged the battery?"), content());
  auto* label2 = new QLabel(QStringLiteral("If so, then check the box below."), content());
  battPanel_ = new QWidget(content());
  battPanel_->setObjectName(QStringLiteral("BattPanel"));
  // A plain QWidget does not paint its palette's Window colour by itself; without this the panel
  // would show no band colour.
  battPanel_->setAutoFillBackground(true);
  battLeftLb_ = new QLabel(QStringLiteral("Battery energy left (%) :"), battPanel_);
  auto* panelLayout = new QHBoxLayout(battPanel_);
  panelLayout->addWidget(battLeftLb_);
  chargedChk_ = new QCheckBox(QStringLiteral("The battery is fully charged"), content());
  okBt_ = new QPushButton(QStringLiteral("OK"), content());
  okBt_->setDefault(true);
  cancelBt_ = new QPushButton(QStringLiteral("Cancel"), content());
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBt_);
  buttons->addWidget(cancelBt_);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(label1);
  layout->addWidget(label2);
  layout->addWidget(battPanel_);
  layout->addWidget(chargedChk_);
  layout->addLayout(buttons);
  ShowPanel(QColor(0x00, 0xFF, 0xFF), battLeftLb_->text());  // aqua until an estimate is shown
  connect(okBt_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelBt_, &QPushButton::clicked, this, &QDialog::reject);
  // clicked is not emitted by setChecked(), which is why Load() calls the handler itself after
  // setting the box.
  connect(chargedChk_, &QCheckBox::clicked, this, [this] { IsFullyRechargedChkClick(); });
}

// The estimate must be stored before the handler runs, as the handler may show it at once.
// Load(45, false) gives a yellow panel ending in 45; Load(45, true) gives lime and 100, and
// unticking the box brings the 45 back.
void TRechargeForm::Load(int percent, bool fullyCharged) {
  estimateColor_ = BatteryPanelColor(percent);
  estimateText_ = kBatteryLeft + QString::number(percent);
  chargedChk_->setChecked(fullyCharged);
  IsFullyRechargedChkClick();
}

bool TRechargeForm::Execute(int percent, bool& fullyCharged) {
  Load(percent, fullyCharged);
  // Cancel leaves the caller's fullyCharged as it was.
  if (exec() != QDialog::Accepted) return false;
  // The box as the user left it: unchecking a charged battery is an answer too.
  fullyCharged = chargedChk_->isChecked();
  return true;
}

QColor TRechargeForm::PanelColor() const { return battPanel_->palette().color(QPalette::Window); }

void TRechargeForm::ShowPanel(const QColor& color, const QString& text) {
  // palette() gives read-only access, so a copy is changed and set back; PanelColor() reads the
  // same Window role.
  QPalette palette = battPanel_->palette();
  palette.setColor(QPalette::Window, color);
  battPanel_->setPalette(palette);
  battLeftLb_->setText(text);
}

// A fully charged battery counts as 100 %; unchecked, the estimate shows again.
void TRechargeForm::IsFullyRechargedChkClick() {
  if (chargedChk_->isChecked())
    ShowPanel(kFullyCharged, kBatteryLeft + QStringLiteral("100"));
  else
    ShowPanel(estimateColor_, estimateText_);
}

}  // namespace velmora
