#pragma once
#include <QDialog>

class QScrollArea;

namespace velmora {

// Base of the program's dialogs: the controls sit in a scroll area, whose
// scroll bars come on when the dialog is shown modally, so a dialog larger
// than the screen can still be worked through.
class TMasterForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMasterForm(QWidget* parent = nullptr);

  // The widget that holds the form's controls.
  QWidget* content() const { return content_; }
  QScrollArea* scrollArea() const { return scroll_; }

  // Switches the automatic scroll bars on, then shows the form modally.
  virtual int ShowModal();
  // The controls' own size while it fits the screen: a scroll area alone would
  // propose a fixed size and cut off what lies below it.
  QSize sizeHint() const override;

 private:
  QScrollArea* scroll_;
  QWidget* content_;
};

}  // namespace velmora
