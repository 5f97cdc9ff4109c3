#pragma once
// The start date and time editor of every setup dialog: a date and the
// hour and minute of the start; it holds no seconds, so a start edited in it
// is always on a whole minute.
#include <QWidget>

#include "core/date_time.h"

class QDateEdit;
class QSpinBox;

namespace velmora {

class TDateTimeConfigFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TDateTimeConfigFrame(QWidget* parent = nullptr);

  TDateTime Date() const;  // whole days
  void SetDate(TDateTime value);
  TDateTime Time() const;  // hour and minute, no seconds
  void SetTime(TDateTime value);
  TDateTime DateTime() const { return Date() + Time(); }
  void SetDateTime(TDateTime value);

  QDateEdit* StartDatePck() const { return date_; }
  QSpinBox* StartTimeHourSpn() const { return hour_; }
  QSpinBox* StartTimeMinSpn() const { return minute_; }

 private:
  QDateEdit* date_;
  QSpinBox* hour_;
  QSpinBox* minute_;
};

}  // namespace velmora
