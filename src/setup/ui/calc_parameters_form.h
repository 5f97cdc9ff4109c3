#pragma once
// "Set NMS Batt. Calc.  parameters ": the recorder the battery and memory report assumes
// when it cannot read one, and the usage figure of the GPS and logic models. One window
// for the whole run; every call prepares it again from the program's values.
#include <vector>

#include "core/ui/master_form.h"
#include "setup/calc_parameters.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace velmora {

class TDefCalcForm : public TMasterForm {
  Q_OBJECT
 public:
  // Shows the window (made on first use, owned by `owner`); `online` asks only the
  // usage figure. OK writes the values of `session` and the user's `settings` and `session`'s recorder variants; Cancel leaves them.
  static void Execute(bool online, QWidget* owner, UserSettings& settings, RecorderSession& session);
  static TDefCalcForm* Instance();

  explicit TDefCalcForm(QWidget* parent = nullptr);

  QGroupBox* RG() const { return rg_; }
  std::vector<QRadioButton*> MemoryItems() const { return items_; }
  QWidget* GBPnl() const { return gbPnl_; }
  QSpinBox* NGPS() const { return ngps_; }
  QSpinBox* NLogic() const { return nlogic_; }
  QCheckBox* CT() const { return ct_; }
  QWidget* TempOnlyPnl() const { return tempOnlyPnl_; }
  QCheckBox* TempOnlyChk() const { return tempOnlyChk_; }
  QCheckBox* BurstChk() const { return burstChk_; }
  QWidget* DremoTempPnl() const { return dremoPnl_; }
  QSpinBox* DremoTemp() const { return dremoTemp_; }
  QPushButton* OKBtn() const { return okBtn_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }

 private:
  void ShowDialog(bool online, UserSettings& settings, RecorderSession& session);
  void LoadView();
  void ReadView();
  void FillMemoryItems(int selected);
  void RGClick();

  QWidget* rgPnl_;
  QGroupBox* rg_;
  QVBoxLayout* rgLayout_;
  QButtonGroup* itemGroup_;
  std::vector<QRadioButton*> items_;
  QWidget* gbPnl_;
  QLabel* lgps_;
  QSpinBox* ngps_;
  QLabel* llogic_;
  QSpinBox* nlogic_;
  QCheckBox* ct_;
  QWidget* tempOnlyPnl_;
  QCheckBox* tempOnlyChk_;
  QCheckBox* burstChk_;
  QWidget* dremoPnl_;
  QSpinBox* dremoTemp_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  TCalcParamsGlobals globals_;
  TCalcParamsView view_;
};

}  // namespace velmora
