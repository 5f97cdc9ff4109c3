/*
 * Checks that ShowMessageBox holds its caller until the box is answered, on the GUI thread and
 * from a worker. Timers on the GUI thread play the user: they search the top-level widgets for a
 * visible QMessageBox and click a button. A worker's box needs a running event loop, so the tests
 * pump events or run a modal dialog until the answer is in, and join the worker after that.
 */
#include "core/ui/qt_message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <thread>

#include "qt_app.h"

namespace velmora {
namespace {

// Presses `button` on the next program box that shows.
void Press(QMessageBox::StandardButton button, QString* text = nullptr) {
  // Polls, because the box does not exist yet when Press is called. The timer deletes itself after
  // one click, and only by deleteLater, since its own signal is still being handled.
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
  // -1 is no button's id, so it means that no answer has come yet.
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

// A box asked for while a modal wait window runs (a conversion's "Please Wait!") and a
// window that stays on top is shown opens over both: owned by the modal window and on top.
TEST(QtMessageBoxTest, ABoxOpensOverTheModalWindowAndAWindowThatStaysOnTop) {
  test::App();
  QWidget program;
  QtMessageBox service(&program);
  QWidget onTop(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  onTop.show();
  QDialog wait(&program);
  wait.setWindowTitle("Please Wait!");
  QWidget* owner = nullptr;
  bool staysOnTop = false;
  std::atomic<int> answer = -1;
  std::thread worker;
  // Fires once wait.exec() runs its event loop, so the worker asks while the wait window is
  // already modal.
  QTimer::singleShot(0, &wait, [&] {
    worker = std::thread([&] { answer = service.ShowMessageBox("Corrupt raw data", "Line 3", MB_OK); });
  });
  auto* timer = new QTimer(&wait);
  QObject::connect(timer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      owner = box->parentWidget();
      staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box->button(QMessageBox::Ok)->click();
    }
    // The wait window may close only after the answer: it owns the box and its loop keeps the box
    // served.
    if (answer != -1) {
      timer->stop();
      wait.accept();
    }
  });
  timer->start(10);
  wait.exec();
  worker.join();
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(owner, &wait);
  EXPECT_TRUE(staysOnTop);
}

}  // namespace
}  // namespace velmora
