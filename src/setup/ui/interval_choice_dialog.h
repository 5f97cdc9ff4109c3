#pragma once
// "Interval Definition": one recording interval or several, asked before a
// measurement sequence is defined.
#include <QDialog>

#include "core/logger_type.h"

class QRadioButton;
class QPushButton;

namespace velmora {

enum TNMSInterval { nmsAbort = 0, nmsSingle = 1, nmsMultiple = 2 };

class TSingleOrMultipleInterval : public QDialog {
  Q_OBJECT
 public:
  explicit TSingleOrMultipleInterval(QWidget* parent = nullptr);

  // The choice for a model: single at once for the models that have one interval only,
  // otherwise the dialog (first item selected); nmsAbort on Cancel.
  static TNMSInterval Execute(TLoggerType type, QWidget* parent = nullptr);
  // Whether the model is asked at all.
  static bool Asks(TLoggerType type);

  QRadioButton* SingleItem() const { return single_; }
  QRadioButton* MultipleItem() const { return multiple_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  // The dialog while it is shown.
  static TSingleOrMultipleInterval* Existing();

 private:
  QRadioButton* single_;
  QRadioButton* multiple_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace velmora
