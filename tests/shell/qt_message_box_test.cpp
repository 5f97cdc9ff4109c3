#include "core/ui/qt_message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <thread>

#include "qt_app.h"

namespace velmora {
namespace {

// Presses `button` on the next program box that shows.
void Press(QMessageBox::StandardButton button, QString* text = nullptr) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, button, text] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      if (text) *text = box->text();
      box->button(button)->click();
      timer->deleteLater();
      return;
    }
  });
  timer->start(10);
}

TEST(QtMessageBoxTest, WorkerWaitsForTheAnswerGivenOnTheGuiThread) {
  test::App();
  QtMessageBox service;
  QString shown;
  Press(QMessageBox::No, &shown);
  std::atomic<int> answer = -1;
  std::thread worker([&] { answer = service.ShowMessageBox("Wizard", "Retrieve\rdata?", MB_YESNO | MB_ICONQUESTION); });
  while (answer == -1) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(shown, "Retrieve\ndata?");
}

TEST(QtMessageBoxTest, GuiThreadBoxAnswersWithThePressedButton) {
  test::App();
  QtMessageBox service;
  Press(QMessageBox::Cancel);
  EXPECT_EQ(service.ShowMessageBox("Exit Velmora", "Quit Velmora?", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
}

}  // namespace
}  // namespace velmora
