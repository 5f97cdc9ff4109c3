#pragma once
#include <QDialog>

class QLayout;
class QScrollArea;

namespace velmora {

// Base of the program's dialogs: the controls sit in a scroll area, whose
// scroll bars come on when the dialog is shown modally, so a dialog larger
// than the screen can still be worked through. A dialog's OK and Cancel row goes
// below the scroll area (PlaceButtons), where it stays in view however far the
// controls reach.
class TMasterForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMasterForm(QWidget* parent = nullptr);

  // The widget that holds the form's controls.
  QWidget* content() const { return content_; }
  QScrollArea* scrollArea() const { return scroll_; }
  // Puts `row` (the dialog's buttons) under the scroll area.
  void PlaceButtons(QLayout* row);

  // Switches the automatic scroll bars on, then shows the form modally.
  virtual int ShowModal();
  int exec() override;
  // The controls' own size while it fits the screen: a scroll area alone would
  // propose a fixed size and cut off what lies below it.
  QSize sizeHint() const override;

 private:
  QScrollArea* scroll_;
  QWidget* content_;
  QWidget* footer_;
};

}  // namespace velmora
