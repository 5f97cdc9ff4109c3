/*
 * Moves one spike record into a set of controls and back. SetRecord keeps the caller's pointer and
 * fills the controls; CommitChanges writes through that same pointer, so the record has to live
 * until then. Each text change runs NumberFieldChange, which colours the field and notes in
 * FInvalid whether its text can be read. The host asks InputAccepted before it closes and calls
 * CommitChanges after acceptance.
 */
#include "calibration/ui/single_spike_frame.h"

#include <QGridLayout>
#include <QLocale>
#include <QPalette>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/message_box.h"

namespace velmora {

namespace {

std::optional<int> IntegerOf(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

// Reads with the same default locale that SetRecord writes the limit in, so a decimal comma
// survives the round trip. Infinity and NaN count as no number.
std::optional<double> SpikeNumberOf(const QString& text) {
  bool ok = false;
  const double v = QLocale().toDouble(text.trimmed(), &ok);
  if (ok && std::isfinite(v)) return v;
  return std::nullopt;
}

}  // namespace

TSingleSpikeFrame::TSingleSpikeFrame(QWidget* parent)
    : QWidget(parent),
      GroupBox1(new QGroupBox(QStringLiteral("Single spike correction"))),
      ActiveChk(new QCheckBox(QStringLiteral("Use single spike correction"))),
      SlopeChk(new QCheckBox(QStringLiteral("Slope correction"))),
      TimeLbl(new QLabel(QStringLiteral("Time"))),
      LimitLbl(new QLabel(QStringLiteral("Limit"))),
      TimeTxt(new QLineEdit),
      LimitTxt(new QLineEdit),
      UnitCbo(new QComboBox) {
  setObjectName(QStringLiteral("SingleSpikeFrame1"));
  UnitCbo->addItems({QStringLiteral("sec"), QStringLiteral("min"), QStringLiteral("hour")});
  UnitCbo->setCurrentIndex(0);
  auto* grid = new QGridLayout(GroupBox1);
  grid->addWidget(ActiveChk, 0, 0, 1, 3);
  grid->addWidget(SlopeChk, 1, 0, 1, 3);
  grid->addWidget(TimeLbl, 2, 0);
  grid->addWidget(TimeTxt, 2, 1);
  grid->addWidget(UnitCbo, 2, 2);
  grid->addWidget(LimitLbl, 3, 0);
  grid->addWidget(LimitTxt, 3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(GroupBox1);
  connect(TimeTxt, &QLineEdit::textChanged, this, [this] { NumberFieldChange(TimeTxt, 0); });
  connect(LimitTxt, &QLineEdit::textChanged, this, [this] { NumberFieldChange(LimitTxt, 1); });
}

void TSingleSpikeFrame::NumberFieldChange(QLineEdit* edit, int tag) {
  const QString text = edit->text();
  // Empty passes here and so does not hold up OK, but text of blanks alone is not empty and fails
  // the parse.
  const bool valid = text.isEmpty() || (tag == 0 ? IntegerOf(text).has_value() : SpikeNumberOf(text).has_value());
  QPalette palette = edit->palette();
  // The normal colours come from the frame, because the field's own palette may still hold the
  // dark red of an earlier bad text.
  palette.setColor(QPalette::Base, valid ? QWidget::palette().color(QPalette::Base) : QColor(0x80, 0, 0));
  palette.setColor(QPalette::Text, valid ? QWidget::palette().color(QPalette::Text) : QColor(Qt::white));
  edit->setPalette(palette);
  FInvalid[std::size_t(tag)] = !valid;
}

bool TSingleSpikeFrame::InputAccepted() {
  if (!FRecord) return true;
  const struct {
    QLineEdit* edit;
    const char* what;
  } fields[] = {{TimeTxt, "The time must be a whole number"}, {LimitTxt, "The limit must be a number"}};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (!FInvalid[i]) continue;
    const std::string text = "\"" + fields[i].edit->text().toStdString() + "\" is not a number.\r" + fields[i].what +
                             " (or empty to switch the correction off).";
    ShowMessageBox("Single spike correction", text, MB_ICONERROR | MB_SETFOREGROUND);
    fields[i].edit->setFocus();
    fields[i].edit->selectAll();
    return false;
  }
  return true;
}

void TSingleSpikeFrame::SetRecord(PSpikeRecord record) {
  FRecord = record;
  setVisible(record != nullptr);
  if (!record) return;
  ActiveChk->setChecked(record->FDoCorrection);
  SlopeChk->setChecked(record->FSlope);
  // Without this reset a unit left at "min" would multiply the loaded seconds by 60 on commit.
  UnitCbo->setCurrentIndex(0);  // the time always shows in seconds
  TimeTxt->setText(QString::number(record->FTime));
  LimitTxt->setText(QLocale().toString(record->FLimit, 'g', 15));
}

void TSingleSpikeFrame::CommitChanges() {
  if (!FRecord) return;
  FRecord->FDoCorrection = ActiveChk->isChecked();
  FRecord->FSlope = SlopeChk->isChecked();
  // An empty field cannot be taken either: like an invalid one it switches the correction off.
  const std::optional<int> time = FInvalid[0] ? std::nullopt : IntegerOf(TimeTxt->text());
  const int factor = UnitCbo->currentIndex() == 2 ? 3600 : UnitCbo->currentIndex() == 1 ? 60 : 1;
  // Widened before the product: 600000 hours make 2160000000 seconds, more than an int holds. Such
  // a time clears the switch and leaves FTime as it was.
  const long long seconds = time ? (long long)*time * factor : 0;
  if (!time || seconds > INT32_MAX || seconds < INT32_MIN)
    FRecord->FDoCorrection = false;
  else
    FRecord->FTime = int(seconds);
  // This runs after the switch was copied from its check box, so a missing limit can still clear
  // it; the old FLimit then stays.
  const std::optional<double> limit = FInvalid[1] ? std::nullopt : SpikeNumberOf(LimitTxt->text());
  if (!limit)
    FRecord->FDoCorrection = false;
  else
    FRecord->FLimit = *limit;
}

}  // namespace velmora
