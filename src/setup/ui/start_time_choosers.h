#pragma once
// The small dialogs around a definition: "Recorder Start Date & Time", which
// asks only for the start of a restart with the stored definition, and
// "Measurement intervals ", which sets whether the definition uses one
// interval or several.
#include <QDialog>

#include "core/date_time.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace velmora {

class TDateTimeConfigFrame;
struct TMeasurementDefinition;

class TNMSDateTime : public QDialog {
  Q_OBJECT
 public:
  explicit TNMSDateTime(QWidget* parent = nullptr);
  static TNMSDateTime* Shown();

  // Shows `startTime` (in the recorder's time base) in local time; on OK
  // stores the chosen start back in the recorder's time base.
  static bool Execute(TDateTime& startTime, QWidget* parent = nullptr);

  TDateTimeConfigFrame* Frame() const { return frame_; }
  QLabel* UtcLbl() const { return utc_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  TDateTimeConfigFrame* frame_;
  QLabel* utc_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class TMForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMForm(QWidget* parent = nullptr);
  static TMForm* Shown();

  QRadioButton* SRbtn() const { return single_; }
  QRadioButton* MRbtn() const { return multiple_; }
  QPushButton* OkBtn() const { return ok_; }
  QPushButton* CBtn() const { return cancel_; }

 private:
  QRadioButton* single_;
  QRadioButton* multiple_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Shows "Measurement intervals " with the definition's choice; on OK stores
// whether several intervals are used and returns true.
bool ExecuteMeasIntervalChoice(TMeasurementDefinition& def, QWidget* parent = nullptr);

}  // namespace velmora
