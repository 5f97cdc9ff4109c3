#pragma once
// A Yes/No question with a "Remember this setting" box (the start-up connection
// and the retrieve-after-connect questions).
#include <QDialog>
#include <QString>

#include "shell/startup_connection.h"

class QCheckBox;

namespace velmora {

class TAskUserRememberSetting : public QDialog {
  Q_OBJECT

 public:
  TAskUserRememberSetting(QWidget* parent, const QString& caption, const QString& text);

  // Yes when the user pressed Yes. Closing the window (its close button or Escape)
  // answers neither, so the tick is remembered only with Yes or No.
  RememberAnswer Execute();

 private:
  QCheckBox* remember_;
};

}  // namespace velmora
