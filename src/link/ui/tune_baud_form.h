#pragma once
#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace velmora {

// The step of the baud trim the dialog edits: 0..6, 3 the nominal rate.
struct TxObject {
  uint16_t BaudIndex = 3;
};

// "Tune Baud": one of seven steps of 100 baud around the model's nominal rate.
class TFormTuneBaudrate : public QDialog {
  Q_OBJECT
 public:
  // Bound to `object`, which it does not own; the object's step is selected.
  TFormTuneBaudrate(QWidget* owner, TxObject& object);

  QRadioButton* Item(int index) const;
  int ItemIndex() const;

  QGroupBox* RadioGroupBaudrateOptions;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  void ButtonOKClick();

  QButtonGroup* items_;
  TxObject& FxObject;
};

}  // namespace velmora
