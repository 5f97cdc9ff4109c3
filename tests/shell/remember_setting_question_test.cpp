// The questions with "Remember this setting": closing the box answers neither.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTimer>

#include "core/global_variables.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"
#include "shell/startup_connection.h"

namespace velmora {
namespace {

// The two ways to leave the question without pressing one of its answers: a key press sent to the
// dialog, or a call to its close().
enum class Closing { Escape, CloseButton };

// When the question with the remember box shows: ticks the box, then closes the window
// without answering. `shown` counts the questions; the watch ends with `owner`.
void CloseRememberQuestion(QObject* owner, Closing how, int& shown) {
  // Has to be armed before the question opens: the call that shows it does not return until it is
  // closed, so only a timer running in the dialog's event loop can act on it.
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, [timer, how, &shown] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    QCheckBox* remember = nullptr;
    for (QCheckBox* box : modal->findChildren<QCheckBox*>())
      if (box->text() == QString::fromUtf8(kRememberSetting)) remember = box;
    if (!remember) return;  // another modal window (the connect progress)
    // Stopped before the window closes, so that one question is counted once. deleteLater is
    // needed because this code runs inside the timer's own signal.
    timer->stop();
    timer->deleteLater();
    ++shown;
    remember->setChecked(true);
    if (how == Closing::Escape) {
      // sendEvent delivers at once and does not take ownership, so the event can live on the
      // stack.
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(modal, &escape);
    } else {
      modal->close();
    }
  });
  timer->start(1);
}

class RememberQuestionTest : public ::testing::TestWithParam<Closing>, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }
};

TEST_P(RememberQuestionTest, ClosingTheStartUpQuestionOpensNothingAndRemembersNothing) {
  int opened = 0, shown = 0;
  window->onOpenPort = [&] { ++opened; };
  window->connectionWizardBuilt = true;
  CloseRememberQuestion(window.get(), GetParam(), shown);
  window->WMStartupConnection();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(opened, 0) << "closed is not No";
  // The last argument is the default, so 0 is also what comes back when nothing was stored.
  EXPECT_EQ(registry.ReadInteger("Connection Wizard", "Startup", 0), 0) << "the tick is not remembered";
}

TEST_P(RememberQuestionTest, ClosingTheRetrieveQuestionRetrievesNothingAndKeepsAsking) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 2;  // ask
  int retrievals = 0, shown = 0;
  window->onRetrieveAfterConnect = [&] { ++retrievals; };
  CloseRememberQuestion(window.get(), GetParam(), shown);
  window->action(MenuId::RecorderConnect)->trigger();
  // Makes sure the connection itself succeeded; otherwise zero retrievals would prove nothing
  // about the question.
  ASSERT_TRUE(ProgramSession().gConnected);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(retrievals, 0);
  // The box was ticked, yet the setting must still be 2 and not a remembered yes or no.
  EXPECT_EQ(window->mainForm()->typeIni.gAutoDataRetrieve, 2) << "the question is asked again next time";
}

// Runs both tests once for each way of closing.
INSTANTIATE_TEST_SUITE_P(Closings, RememberQuestionTest, ::testing::Values(Closing::Escape, Closing::CloseButton));

}  // namespace
}  // namespace velmora
