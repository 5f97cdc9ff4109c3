// A start run behind its progress window.
#include "setup/start_fixture.h"

#include <QPushButton>
#include <QTimer>

#include "setup/qt_test_app.h"
#include "setup/ui/start_progress_window.h"

namespace velmora::test {
namespace {

using StartWindowTest = StartTest;

// RunStartMeasurementSequence returns only when the run is over, so the window can be checked
// directly afterwards. The last log line proves that the run got as far as saving its files.
TEST_F(StartWindowTest, SuccessfulStartClosesTheWindowByItself) {
  App();
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  TNMSForm window;
  StartOptions o;
  o.now = options.now;
  o.clockCommandDelay = 0;
  StartWorker w(link, ProgramSession(), window, start, erase, gMeasurementDefinition, o);
  EXPECT_TRUE(RunStartMeasurementSequence(window, w));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.LogText().contains("Initiating new meas. seq...\tOK"));
  EXPECT_TRUE(window.LogText().endsWith("Saving the MDT,RDT files..\tOK"));
  EXPECT_FALSE(window.CancelBtn()->isVisible());
}

TEST_F(StartWindowTest, CancelInTheWindowEndsTheSynchronisationWait) {
  App();
  // The clock stands still: the wait lasts until Cancel.
  ConnectTo({.type = TarvikZellNr, .firmware = 13, .pssm = 2});
  TNMSForm window;
  StartOptions o;
  o.now = options.now;
  o.clockCommandDelay = 0;
  StartWorker w(link, ProgramSession(), window, start, erase, gMeasurementDefinition, o);
  // The user: Cancel once the wait shows, Close once it is enabled again.
  QTimer user;
  bool cancelled = false;
  // The flag splits the user's part in two: Cancel is pressed once, and Close only after the
  // worker has reported the start-delay failure and its button is enabled.
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!cancelled && window.LogText().contains("Synchronizing delay [sec]:\t") && window.CancelBtn()->isVisible()) {
      window.CancelBtn()->click();
      cancelled = true;
    } else if (cancelled && w.FailureCode() == sfStartDelay && window.StopBtn()->isEnabled()) {
      window.StopBtn()->click();
    }
  });
  // The timer has to run before the sequence starts, because that call holds this thread until the
  // window closes and the ticks are delivered from inside it.
  user.start(20);
  EXPECT_FALSE(RunStartMeasurementSequence(window, w));
  EXPECT_TRUE(window.UserCancelled());
  EXPECT_EQ(w.FailureCode(), sfStartDelay);
  // The cancelled wait comes before the settings are written, so the recorder must not have
  // received them.
  EXPECT_FALSE(SettingsWritten());
}

}  // namespace
}  // namespace velmora::test
