#pragma once
#include <QString>

#include <functional>
#include <optional>

#include "core/format_settings.h"
#include "core/ui/master_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// What the axis dialog edits of one axis.
struct AxisSettings {
  QString title;  // the prefix of a date-time axis, else the axis title
  bool isDateTime = false;
  bool offerGrid = false;
  bool grid = false;
  bool automatic = true, autoMax = true, autoMin = true;
  double min = 0, max = 1;
};

// "Axis Settings": title, automatic or fixed ends, grid lines of one chart axis.
class TAxisSettingsDlg : public TMasterForm {
  Q_OBJECT
 public:
  TAxisSettingsDlg(FormatSettings settings, QWidget* parent = nullptr);

  // Sets the boxes from the axis.
  void ShowDialog(const AxisSettings& axis);
  // The settings as the boxes leave them; a limit whose text does not convert stays as it was.
  AxisSettings Result() const;

  void ChangeMinClick();
  void ChangeMaxClick();
  // The input box and the messages; tests answer them without a dialog.
  std::function<QString(const QString& caption, const QString& prompt, const QString& value)> inputBox;
  std::function<void(const QString& text)> showMessage;

  QLineEdit* TitleEdit;
  QCheckBox* GridlinesChk;
  QCheckBox* AutomaticCheck;
  QCheckBox* AutoMaxCheck;
  QCheckBox* AutoMinCheck;
  QPushButton* ChangeMaxButton;
  QPushButton* ChangeMinButton;
  QLabel* MaxLabel;
  QLabel* MinLabel;
  QPushButton* OkBtn;
  QPushButton* CancelBtn;

 private:
  QString Text(double value) const;
  std::optional<double> Value(const QString& text) const;
  QString NotValid(const QString& text) const;
  void AutomaticClick();
  void AutoMaxClick();
  void AutoMinClick();
  void CheckLimits(bool minimum);

  FormatSettings settings_;
  AxisSettings axis_;
  // The limits' texts as shown: a limit whose text the user left alone keeps its exact value.
  QString shownMin_, shownMax_;
};

}  // namespace velmora
