#pragma once
#include <QString>

#include "core/logger_type.h"
#include "core/ui/master_form.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace velmora {

// "Select Recorder Type": the valid models under their display names; the
// chosen one is returned.
class TNewRecForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TNewRecForm(QWidget* parent = nullptr);

  // The item text of a model.
  static QString ItemText(TLoggerType type);

  // With the current recorder's valid models.
  static bool GetRecorderType(TLoggerType& type, QWidget* owner = nullptr);
  // True on OK, and then `type` is the chosen model; Cancel leaves it unchanged.
  static bool GetRecorderType(const RArrayOfLoggerType& validTypes, TLoggerType& type, QWidget* owner = nullptr);

  // The one dialog, created on first use and kept by its owner (the main window).
  static TNewRecForm& Instance(QWidget* owner);
  static TNewRecForm* Existing();
  QComboBox* recorderCombo() const { return RecorderCombo; }
  QPushButton* okButton() const { return Button1; }

 private:
  QLabel* Label1;
  QComboBox* RecorderCombo;
  QPushButton* Button1;
  QPushButton* Button2;
};

}  // namespace velmora
