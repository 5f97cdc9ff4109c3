/*
 * Splits a TDateTime over a date, an hour and a minute editor and joins their contents again when
 * read. SetDate and SetTime each touch only their own editors, so either half can change without
 * the other.
 */
#include "setup/ui/date_time_frame.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

namespace velmora {

TDateTimeConfigFrame::TDateTimeConfigFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StartTimeConfigFrame"));
  date_ = new QDateEdit(this);
  date_->setObjectName(QStringLiteral("StartDatePck"));
  date_->setCalendarPopup(true);
  // QDateEdit bounds what it is given, so SetDate with an earlier day shows 2001-07-03, and Date()
  // then returns that day.
  date_->setMinimumDate(QDate(2001, 7, 3));
  date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  hour_ = new QSpinBox(this);
  hour_->setObjectName(QStringLiteral("StartTimeHourSpn"));
  hour_->setRange(0, 23);
  minute_ = new QSpinBox(this);
  minute_->setObjectName(QStringLiteral("StartTimeMinSpn"));
  minute_->setRange(0, 59);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("Start date:"), this));
  layout->addWidget(date_);
  layout->addWidget(new QLabel(QStringLiteral("Start time:  Hour"), this));
  layout->addWidget(hour_);
  layout->addWidget(new QLabel(QStringLiteral("Min"), this));
  layout->addWidget(minute_);
  layout->addStretch();
}

TDateTime TDateTimeConfigFrame::Date() const {
  const QDate d = date_->date();
  return EncodeDate(d.year(), d.month(), d.day());
}

void TDateTimeConfigFrame::SetDate(TDateTime value) {
  const DateParts d = DecodeDate(value);
  date_->setDate(QDate(d.year, d.month, d.day));
}

TDateTime TDateTimeConfigFrame::Time() const { return EncodeTime(hour_->value(), minute_->value(), 0, 0); }

// Seconds are dropped here and Time() fills in zero: 12:34:56 sets 12 and 34 and reads back as
// 12:34:00.
void TDateTimeConfigFrame::SetTime(TDateTime value) {
  const TimeParts t = DecodeTime(value);
  hour_->setValue(t.hour);
  minute_->setValue(t.minute);
}

void TDateTimeConfigFrame::SetDateTime(TDateTime value) {
  SetDate(value);
  SetTime(value);
}

}  // namespace velmora
