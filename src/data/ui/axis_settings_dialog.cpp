/*
 * Edits a copy of one axis's settings and returns the outcome without touching the chart.
 * ShowDialog loads the copy and the boxes, the click handlers keep the three automatic boxes and
 * the two change buttons consistent, and Result reads everything back. The limits live as text in
 * MaxLabel and MinLabel between these calls, so each reader converts that text again. Text and
 * Value both follow the axis's isDateTime flag and the same format settings, which keeps the two
 * directions matched.
 */
#include "data/ui/axis_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/date_time_text.h"
#include "core/number_text.h"

namespace velmora {

TAxisSettingsDlg::TAxisSettingsDlg(FormatSettings settings, QWidget* parent)
    : TMasterForm(parent), settings_(std::move(settings)) {
  setWindowTitle(QStringLiteral("Axis Settings"));
  auto* layout = new QVBoxLayout(content());
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new QLabel(QStringLiteral("Title:"), content()));
  TitleEdit = new QLineEdit(content());
  TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
  titleRow->addWidget(TitleEdit, 1);
  layout->addLayout(titleRow);
  GridlinesChk = new QCheckBox(QStringLiteral("Display Gridlines"), content());
  GridlinesChk->setObjectName(QStringLiteral("GridlinesChk"));
  layout->addWidget(GridlinesChk);

  auto* scales = new QGroupBox(QStringLiteral("Scales"), content());
  auto* grid = new QGridLayout(scales);
  AutomaticCheck = new QCheckBox(QStringLiteral("Automatic"), scales);
  AutomaticCheck->setObjectName(QStringLiteral("AutomaticCheck"));
  grid->addWidget(AutomaticCheck, 0, 0, 1, 3);
  // Builds one line for a limit and stores its widgets through the reference parameters. The name
  // also forms the object names: "Max" gives AutoMaxCheck, ChangeMaxButton and MaxLabel.
  auto row = [&](int r, QCheckBox*& autoCheck, QPushButton*& change, QLabel*& label, const char* name,
                 const QString& changeText, const QString& labelText) {
    autoCheck = new QCheckBox(QStringLiteral("Auto"), scales);
    autoCheck->setObjectName(QStringLiteral("Auto%1Check").arg(QLatin1String(name)));
    change = new QPushButton(changeText, scales);
    change->setObjectName(QStringLiteral("Change%1Button").arg(QLatin1String(name)));
    change->setAutoDefault(false);
    label = new QLabel(labelText, scales);
    label->setObjectName(QStringLiteral("%1Label").arg(QLatin1String(name)));
    label->setMinimumWidth(160);
    grid->addWidget(autoCheck, r, 0);
    grid->addWidget(change, r, 1);
    grid->addWidget(label, r, 2);
  };
  row(1, AutoMaxCheck, ChangeMaxButton, MaxLabel, "Max", QStringLiteral("Change Max"), QStringLiteral("Maximum:"));
  row(2, AutoMinCheck, ChangeMinButton, MinLabel, "Min", QStringLiteral("Change Min"), QStringLiteral("Minimum:"));
  layout->addWidget(scales);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkBtn = new QPushButton(QStringLiteral("OK"), content());
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setAutoDefault(false);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), content());
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setDefault(true);  // Enter cancels
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The clicked signal comes from the user only, not from setChecked. Handlers can therefore set
  // each other's boxes without recursion, but code that sets a box must call the handler itself.
  connect(AutomaticCheck, &QCheckBox::clicked, this, &TAxisSettingsDlg::AutomaticClick);
  connect(AutoMaxCheck, &QCheckBox::clicked, this, &TAxisSettingsDlg::AutoMaxClick);
  connect(AutoMinCheck, &QCheckBox::clicked, this, &TAxisSettingsDlg::AutoMinClick);
  connect(ChangeMaxButton, &QPushButton::clicked, this, &TAxisSettingsDlg::ChangeMaxClick);
  connect(ChangeMinButton, &QPushButton::clicked, this, &TAxisSettingsDlg::ChangeMinClick);

  inputBox = [this](const QString& caption, const QString& prompt, const QString& value) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, value, &ok);
    // Cancelling returns the old text, so the label stays as it was.
    return ok ? answer : value;
  };
  showMessage = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
}

QString TAxisSettingsDlg::Text(double value) const {
  return QString::fromStdString(axis_.isDateTime ? FormatDateTime("ddddd tt", value, settings_)
                                                 : FloatToStr(value, settings_));
}

// Gives no value when the text does not convert under the format settings, and callers must test
// for that.
std::optional<double> TAxisSettingsDlg::Value(const QString& text) const {
  const std::string t = text.toStdString();
  if (axis_.isDateTime) {
    const std::optional<TDateTime> d = TryStrToDateTime(t, settings_);
    return d ? std::optional<double>(*d) : std::nullopt;
  }
  return TryStrToFloat(t, settings_);
}

QString TAxisSettingsDlg::NotValid(const QString& text) const {
  QString quoted = text;
  // Quotes inside the text are doubled, so 1'2 is shown as '1''2'.
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'') +
         (axis_.isDateTime ? QStringLiteral(" is not a valid date/time value!")
                           : QStringLiteral(" is not a valid floating point value!"));
}

void TAxisSettingsDlg::ShowDialog(const AxisSettings& axis) {
  // Must come first, because Text below chooses its format from axis_.isDateTime.
  axis_ = axis;
  TitleEdit->setText(axis.title);
  AutomaticCheck->setChecked(axis.automatic);
  // Runs before the two end boxes are set, since it overwrites both with the state of the
  // automatic box.
  AutomaticClick();
  AutoMaxCheck->setChecked(axis.autoMax);
  AutoMaxClick();
  AutoMinCheck->setChecked(axis.autoMin);
  AutoMinClick();
  // Kept for Result, which compares the labels with these texts to tell whether a limit was
  // changed.
  shownMax_ = Text(axis.max);
  shownMin_ = Text(axis.min);
  MaxLabel->setText(shownMax_);
  MinLabel->setText(shownMin_);
  GridlinesChk->setChecked(axis.grid);
  GridlinesChk->setVisible(axis.offerGrid);
}

// Copies the automatic state to both ends. While it is on, the end boxes and change buttons are
// disabled; switching it off clears both end boxes and enables everything.
void TAxisSettingsDlg::AutomaticClick() {
  const bool on = AutomaticCheck->isChecked();
  ChangeMaxButton->setEnabled(!on);
  ChangeMinButton->setEnabled(!on);
  AutoMaxCheck->setChecked(on);
  AutoMinCheck->setChecked(on);
  AutoMaxCheck->setEnabled(!on);
  AutoMinCheck->setEnabled(!on);
}

void TAxisSettingsDlg::AutoMaxClick() {
  ChangeMaxButton->setEnabled(!AutoMaxCheck->isChecked());
  // Two automatic ends amount to a fully automatic axis, so ticking the second one ticks the main
  // box too. The last condition skips this when the main box is already on.
  if (AutoMaxCheck->isChecked() && AutoMinCheck->isChecked() && !AutomaticCheck->isChecked()) {
    AutomaticCheck->setChecked(true);
    AutomaticClick();
  }
}

void TAxisSettingsDlg::AutoMinClick() {
  ChangeMinButton->setEnabled(!AutoMinCheck->isChecked());
  if (AutoMaxCheck->isChecked() && AutoMinCheck->isChecked() && !AutomaticCheck->isChecked()) {
    AutomaticCheck->setChecked(true);
    AutomaticClick();
  }
}

// Only reports a problem with the limit just entered; the label keeps its text. The order of the
// two limits is compared only when both convert, and equal limits pass.
void TAxisSettingsDlg::CheckLimits(bool minimum) {
  const std::optional<double> min = Value(MinLabel->text()), max = Value(MaxLabel->text());
  const QLabel* changed = minimum ? MinLabel : MaxLabel;
  if (!(minimum ? min : max)) {
    showMessage(NotValid(changed->text()));
  } else if (min && max && *min > *max) {
    showMessage(minimum ? QStringLiteral("Minimum value must be less than or equal to maximum value!")
                        : QStringLiteral("Maximum value must be greater than or equal to minimum value!"));
  }
}

void TAxisSettingsDlg::ChangeMinClick() {
  MinLabel->setText(
      inputBox(QStringLiteral("Axis Minimum"), QStringLiteral("Enter new minimum value:"), MinLabel->text()));
  CheckLimits(true);
}

void TAxisSettingsDlg::ChangeMaxClick() {
  MaxLabel->setText(
      inputBox(QStringLiteral("Axis Maximum"), QStringLiteral("Enter new maximum value:"), MaxLabel->text()));
  CheckLimits(false);
}

AxisSettings TAxisSettingsDlg::Result() const {
  AxisSettings r = axis_;
  r.title = TitleEdit->text();
  r.automatic = AutomaticCheck->isChecked();
  // A fully automatic axis reports both ends as automatic, whatever their own boxes say.
  r.autoMax = r.automatic || AutoMaxCheck->isChecked();
  r.autoMin = r.automatic || AutoMinCheck->isChecked();
  if (!r.automatic) {
    // A limit is replaced only if its end is fixed, its text converts and the text differs from
    // the one shown. Reading unchanged text back could lose digits that the display format leaves
    // out.
    if (const auto v = Value(MaxLabel->text()); !r.autoMax && v && MaxLabel->text() != shownMax_) r.max = *v;
    if (const auto v = Value(MinLabel->text()); !r.autoMin && v && MinLabel->text() != shownMin_) r.min = *v;
  }
  // With no grid choice offered the box is hidden, and the value from ShowDialog stands.
  if (r.offerGrid) r.grid = GridlinesChk->isChecked();
  return r;
}

}  // namespace velmora
