/*
 * Runs two small modal dialogs, each built on the stack by the function that opens it. That
 * function fills the widgets from the caller's value, waits in exec(), and writes back only when
 * the result is Accepted, so Cancel leaves the value as it was. The start time passes through a
 * UTC conversion in both directions when the current logger's type supports it. The interval
 * choice is a plain bool shown as two radio buttons.
 */
#include "setup/ui/start_time_choosers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/current_logger.h"
#include "core/utc.h"
#include "setup/measurement_definition.h"
#include "setup/ui/date_time_frame.h"
#include "core/ui/open_window.h"

namespace velmora {

namespace {

// The row is created without a parent; the caller's addLayout() takes it over. The buttons already
// belong to the dialog, and the leading stretch pushes them to the right edge.
QHBoxLayout* Buttons(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

TNMSDateTime::TNMSDateTime(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Recorder Start Date & Time"));
  utc_ = new QLabel(this);
  utc_->setObjectName(QStringLiteral("UtcLbl"));
  auto* box = new QGroupBox(QStringLiteral("Set start time "), this);
  frame_ = new TDateTimeConfigFrame(box);
  (new QVBoxLayout(box))->addWidget(frame_);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(utc_);
  layout->addWidget(box);
  layout->addLayout(Buttons(ok_, cancel_));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TNMSDateTime* TNMSDateTime::Shown() { return OpenWindowOf<TNMSDateTime>(); }

bool TNMSDateTime::Execute(TDateTime& startTime, QWidget* parent) {
  // Read once, before exec() runs its event loop, so that the conversion in and the conversion
  // back always use the same time base.
  const bool utc = TUtc::Supported(CurrentLogger().TypeNr());
  TNMSDateTime dialog(parent);
  dialog.utc_->setVisible(utc);
  if (utc) dialog.utc_->setText(QString::fromStdString(TUtc::GetText()));
  // With local time two hours ahead of UTC, a stored 10:00 is shown as 12:00, and an unchanged
  // 12:00 goes back as 10:00.
  dialog.frame_->SetDateTime(utc ? TUtc::UtcTimeToLocalTime(startTime) : startTime);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (!ok) return false;
  const TDateTime chosen = dialog.frame_->DateTime();
  startTime = utc ? TUtc::LocalTimeToUtcTime(chosen) : chosen;
  return true;
}

TMForm::TMForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Measurement intervals "));
  auto* box = new QGroupBox(QStringLiteral("Number of measurement intervals to use"), this);
  single_ = new QRadioButton(QStringLiteral("Single interval"), box);
  multiple_ = new QRadioButton(QStringLiteral("Multiple intervals"), box);
  auto* items = new QVBoxLayout(box);
  items->addWidget(single_);
  items->addWidget(multiple_);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  // Unlike in the start time dialog, Cancel is the default button, so Enter pressed on a radio
  // button leaves the definition unchanged.
  cancel_->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(Buttons(ok_, cancel_));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TMForm* TMForm::Shown() { return OpenWindowOf<TMForm>(); }

bool ExecuteMeasIntervalChoice(TMeasurementDefinition& def, QWidget* parent) {
  TMForm dialog(parent);
  (def.NmsMultiInterval ? dialog.MRbtn() : dialog.SRbtn())->setChecked(true);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (!ok) return false;
  // Both radio buttons have the group box as parent, which makes them exclusive, so reading one of
  // them is enough.
  def.NmsMultiInterval = dialog.MRbtn()->isChecked();
  return true;
}

}  // namespace velmora
