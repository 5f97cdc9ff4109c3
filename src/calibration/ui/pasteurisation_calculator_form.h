#pragma once
#include <QPushButton>
#include <QSpinBox>

#include "calibration/ui/radio_group.h"
#include "core/ui/master_form.h"

namespace velmora {

// "Pasteurization Calculator": two of holding time, temperature and PU give the third.
class TCalcForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TCalcForm(QWidget* parent = nullptr);
  // Creates the form on first use and shows it modally.
  static void Execute(QWidget* owner);

  TRadioGroup* Crg;
  QSpinBox *Time, *Temp, *PU;
  QPushButton *CalcBtn, *OkBtn;

 private:
  void Calculate();
  void MarkRoles(int result);
};

}  // namespace velmora
