#pragma once
// "Please wait": shown, without waiting for the user, while a finished conversion
// writes its derived files, reports and copies; it goes with the object.
#include <QDialog>

namespace velmora {

class TFormCreatingFilesInformation : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCreatingFilesInformation(QWidget* parent);

 protected:
  void reject() override {}  // the files are being written: nothing to cancel
};

}  // namespace velmora
