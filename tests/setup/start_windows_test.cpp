// The start's windows, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <atomic>
#include <thread>

#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/restore_backup_window.h"
#include "setup/ui/sequence_number_dialog.h"
#include "setup/ui/start_progress_window.h"
#include "setup/qt_test_app.h"

namespace velmora::test {
namespace {

// Handles GUI events in slices of up to 5 ms until the condition holds or the time is up. A
// timeout is not reported, so callers check the condition again themselves.
void ProcessUntil(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(RemoveRecorderPrompt, CountsDownAndCannotBeClosedBefore) {
  App();
  TRemoveLogger prompt;
  prompt.Timer()->setInterval(20);  // a second in the program
  std::vector<QString> captions;
  // Qt calls slots in the order of their connection, so this one sees the caption after the
  // prompt's own slot has changed it. The first tick therefore records 4, not 5.
  QObject::connect(prompt.Timer(), &QTimer::timeout, &prompt, [&] { captions.push_back(prompt.CloseBtn()->text()); });
  prompt.Open(false, 5);
  EXPECT_EQ(prompt.CloseBtn()->text(), "OK [5]");
  EXPECT_FALSE(prompt.CloseBtn()->isEnabled());
  EXPECT_FALSE(prompt.BoxPanelShown());
  EXPECT_FALSE(prompt.close()) << "closing before the count-down ends is refused";
  EXPECT_TRUE(prompt.isVisible());
  ProcessUntil([&] { return prompt.CloseBtn()->isEnabled(); });
  // Five ticks for a start value of 5: four show the remaining count, and the fifth drops the
  // number and enables the button.
  EXPECT_EQ(captions, (std::vector<QString>{"OK [4]", "OK [3]", "OK [2]", "OK [1]", "OK"}));
  EXPECT_EQ(prompt.CloseBtn()->text(), "OK");
  prompt.CloseBtn()->click();
  EXPECT_FALSE(prompt.isVisible());
  EXPECT_EQ(prompt.result(), QDialog::Accepted);
}

TEST(RemoveRecorderPrompt, WorkerWaitsUntilTheUserPressesOk) {
  App();
  TRemoveLogger prompt;
  prompt.Timer()->setInterval(10);
  // Written by the worker and read by the GUI thread, hence atomic.
  std::atomic<bool> returned{false};
  bool boxPanel = false, returnedBeforeOk = true;
  // The user: presses OK once it is enabled (the prompt's own modal loop is running then).
  QObject::connect(prompt.Timer(), &QTimer::timeout, &prompt, [&] {
    if (!prompt.CloseBtn()->isEnabled()) return;
    boxPanel = prompt.BoxPanelShown();
    // Read before the click is even queued. The variable starts as true, so the test also fails if
    // this point is never reached.
    returnedBeforeOk = returned;
    // A zero timer leaves the click to the event loop, so the prompt is not closed from within its
    // own timer's tick.
    QTimer::singleShot(0, prompt.CloseBtn(), &QPushButton::click);
  });
  std::thread worker([&] {
    prompt.Execute(true, 2);
    returned = true;
  });
  // Execute is called off the GUI thread but its prompt lives on this one, so events must be
  // handled here until the worker returns; joining at once would block both.
  ProcessUntil([&] { return returned.load(); });
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(returnedBeforeOk);
  EXPECT_TRUE(boxPanel);
}

TEST(StartProgressWindow, WorkerLinesArriveQueuedAndCloseFollowsTheButton) {
  App();
  TNMSForm window;
  window.show();
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    window.stopEnabled(false, false);
    window.cancelVisible(true);
    window.addLine("Retrieving recorder ID");
    window.replaceLastLine("Retrieving recorder ID..\tOK");
    window.addLine("Synchronizing delay [sec]:");
    window.replaceLastLine("Synchronizing delay [sec]:\t12");
    window.stopEnabled(false, true);  // waits for the GUI thread
    returned = true;
  });
  // Wait for the worker's return, not for a line: its last call waits for this thread, so
  // joining as soon as the line shows could block both threads.
  while (!returned) QApplication::processEvents(QEventLoop::AllEvents, 5);
  worker.join();
  // One more pass delivers calls that may still be queued after the worker has returned.
  QApplication::processEvents();
  EXPECT_EQ(window.LogText(), "Retrieving recorder ID..\tOK\nSynchronizing delay [sec]:\t12");
  EXPECT_TRUE(window.CancelBtn()->isVisible());
  EXPECT_FALSE(window.close()) << "Close is disabled while the worker runs";
  bool cancelled = false;
  window.setCancelHandler([&] { cancelled = true; });
  // Pressing Cancel runs the handler, records the user's wish and enables the Close button, which
  // is why the window refused to close before and accepts it below.
  window.CancelBtn()->click();
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(window.UserCancelled());
  EXPECT_TRUE(window.StopBtn()->isEnabled());
  EXPECT_TRUE(window.close());
}

// Load fills the dialog from the values and Values reads them back. The battery percentage and
// pressure limit are not set here, so 100 and 500 are the defaults.
TEST(SequenceNumberDialog, ShowsTheBackupsNumberAndThePressureLimitForLogicModels) {
  App();
  TDefSeqNrForm dialog;
  SequenceNumberValues v;
  v.fromFile = 300;
  v.sequenceNumber = 300;
  v.pressureLimitOffered = true;
  dialog.Load(v);
  EXPECT_EQ(dialog.Snr()->value(), 300);
  EXPECT_EQ(dialog.Lrbd()->text(), "Seq. number from RBD file: 300");
  EXPECT_EQ(dialog.Bl()->value(), 100);
  EXPECT_TRUE(dialog.ChangePLRef()->isEnabled());
  EXPECT_FALSE(dialog.PLimit()->isEnabled());
  // The limit can be edited only after its check box is set, and the same box comes back as
  // changePressureLimit.
  dialog.ChangePLRef()->click();
  EXPECT_TRUE(dialog.PLimit()->isEnabled());
  dialog.Snr()->setValue(1);
  dialog.Bl()->setValue(50);
  const SequenceNumberValues out = dialog.Values();
  EXPECT_EQ(out.sequenceNumber, 1);
  EXPECT_EQ(out.batteryPercent, 50);
  EXPECT_TRUE(out.changePressureLimit);
  EXPECT_EQ(out.pressureLimit, 500);
}

TEST(RestoreBackupWindow, StepLinesAreReplacedByTheirResult) {
  App();
  TRbdf window;
  TDefSeqNrForm dialog;
  // The host's two functions write to the window's log: one adds a line, the other overwrites the
  // last one, so two steps leave two lines and not four.
  RestoreHost host = RestoreHostFor(window, dialog);
  host.addLine("Connecting to recorder");
  host.replaceLastLine("Connecting to recorder..\tOK");
  host.addLine("Testing ID");
  host.replaceLastLine("Testing ID..\t\tOK");
  EXPECT_EQ(window.LogText(), "Connecting to recorder..\tOK\nTesting ID..\t\tOK");
}

}  // namespace
}  // namespace velmora::test
