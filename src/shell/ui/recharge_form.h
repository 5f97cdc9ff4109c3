#pragma once
// "Recharge battery info": before a rechargeable recorder starts, the estimated
// energy left and whether the battery has just been fully charged.
#include <QColor>
#include <QString>

#include "core/ui/master_form.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora {

class TRechargeForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TRechargeForm(QWidget* parent = nullptr);

  // Shows the estimate of `percent`; true on OK, and then `fullyCharged` is the box's state.
  bool Execute(int percent, bool& fullyCharged);
  // Fills the dialog as Execute shows it.
  void Load(int percent, bool fullyCharged);

  QLabel* BattLeftLb() const { return battLeftLb_; }
  QCheckBox* IsFullyRechargedChk() const { return chargedChk_; }
  QPushButton* OkBt() const { return okBt_; }
  QPushButton* CancelBt() const { return cancelBt_; }
  QColor PanelColor() const;

 private:
  void ShowPanel(const QColor& color, const QString& text);
  void IsFullyRechargedChkClick();

  QWidget* battPanel_;
  QLabel* battLeftLb_;
  QCheckBox* chargedChk_;
  QPushButton* okBt_;
  QPushButton* cancelBt_;
  QColor estimateColor_;
  QString estimateText_;
};

// The panel colour of an estimate in percent.
QColor BatteryPanelColor(int percent);

}  // namespace velmora
