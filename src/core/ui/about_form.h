#pragma once
#include <QString>

#include "core/ui/master_form.h"

class QEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace velmora {

// The about box: shown without blocking at start-up, it closes itself when its
// timer runs out; "About..." in the Help menu shows it again modally.
class TAboutForm : public TMasterForm {
  Q_OBJECT
 public:
  static constexpr int kShowMilliseconds = 3000;

  // `helpMenu` gets the "About..." item; without one (an edition without a main
  // window) the item is left out.
  TAboutForm(const QString& application, const QString& title, QMenu* helpMenu, QWidget* parent = nullptr);

  QTimer* timer() const { return Timer1; }
  QLabel* productName() const { return ProductName; }
  QLabel* version() const { return Version; }

 public slots:
  void HelpAbout1Execute();
  void OKButtonClick();
  void Timer1Timer();

 protected:
  // A click on the version line closes the box.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Copyright;
  QPushButton* OKButton;
  QTimer* Timer1;
};

}  // namespace velmora
