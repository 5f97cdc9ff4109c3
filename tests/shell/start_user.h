// The user at the windows a start opens, for the offscreen start tests.
#pragma once
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/start_progress_window.h"

namespace velmora::test {

// The remove prompt's count-down runs fast and its OK is pressed, and a start window that shows
// a fault is closed once it can be.
class StartUser {
 public:
  StartUser() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* prompt = qobject_cast<TRemoveLogger*>(w)) {
          if (prompt->Timer()->interval() > 5) prompt->Timer()->setInterval(5);
          if (prompt->CloseBtn()->isEnabled()) prompt->CloseBtn()->click();
        } else if (auto* start = qobject_cast<TNMSForm*>(w)) {
          if (start->LogText().contains("\tFault") && start->StopBtn()->isEnabled()) start->StopBtn()->click();
        }
      }
    });
    timer_.start(10);
  }

 private:
  QTimer timer_;
};

}  // namespace velmora::test
