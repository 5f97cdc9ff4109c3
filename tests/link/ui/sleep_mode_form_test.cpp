// The "Sleep Mode" window over both sleep sequences against the simulated
// recorder: the lines as they appear, the window closing on every exit, and the
// main window's calls arriving on the GUI thread.
#include <gmock/gmock.h>

#include <QThread>

#include <map>
#include <stdexcept>

#include "core/checksum.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "data/qt_app.h"
#include "link/erase_fixture.h"
#include "link/ui/sleep_mode_form.h"
#include "window_watch.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

// Stands in for the main window. Each call made from a thread other than the application's adds
// one to offGuiThread, so a test needs only to expect zero at the end.
class GuiSleepShellRecorder : public SleepShell {
 public:
  void SetStatusBar(std::string_view text, int index) override {
    status[index] = std::string(text);
    offGuiThread += QThread::currentThread() != App().thread();
  }
  TMBC_RES EstimateBatteryAndMemory(TDateTime) override {
    ++estimates;
    offGuiThread += QThread::currentThread() != App().thread();
    // The call is counted before it throws, and the exception has to travel back to the sequence
    // that asked for the estimate.
    if (estimateFails) throw std::runtime_error("No measurement definition");
    return estimate;
  }
  std::map<int, std::string> status;
  TMBC_RES estimate;
  int estimates = 0, offGuiThread = 0;
  bool estimateFails = false;
};

class SleepFormTest : public RecorderOnLine {
 protected:
  void StartOnLine(TLoggerType type, std::uint8_t firmware = 0, std::uint16_t serial = 1234) {
    Start(type, firmware, serial);
    ProgramSession().gConnected = true;
  }
  // A request runs the settings update, while nullopt runs the whole-image sequence. The clock
  // handed over always gives the same moment, so no result depends on the time of the test run.
  bool Run(const std::optional<SleepRequest>& request) {
    return form.Run(*link, ProgramSession(), shell, request, [] {
      return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0});
    });
  }

  // Members are built in this order and destroyed in reverse: the application must exist before
  // the form, which is a widget, and the watch refers to the form and its log, so it must come
  // after the form and go before it.
  QtAppFirst app;
  TESMForm form;
  LogWatch watch{*form.log(), form};
  GuiSleepShellRecorder shell;
};

TEST_F(SleepFormTest, SettingsUpdateShowsEachStepThenItsResultAndCloses) {
  StartOnLine(QBXVessaNr);
  SleepRequest request;
  request.pssm = 2;
  ASSERT_TRUE(Run(request));

  // Worked out after the run, from the image the sequence left in the session, so the expected
  // line follows the settings instead of a fixed number.
  const std::string crc =
      "The CRC number is = \t" + std::to_string(SettingsImageCrc(ProgramSession().gSettingsImage, QBXVessaNr));
  EXPECT_THAT(Std(form.Lines()),
              ElementsAre("Retrieving recorder ID..\tOK", "Testing ID..\t\tOK", crc, "Update settings in recorder",
                          "Update settings in recorder..\tOK", "IND -> RAM..\tOK", "Set Pic in PC-mode..\tOK",
                          "Trim-value -> CLK..\tOK"));
  // Each step's name shows before its result replaces it.
  EXPECT_THAT(watch.LastLines(),
              ElementsAre("Retrieving recorder ID", "Retrieving recorder ID..\tOK", "Testing ID", "Testing ID..\t\tOK",
                          crc, "Update settings in recorder", "Update settings in recorder..\tOK", "IND -> RAM..",
                          "IND -> RAM..\tOK", "Set Pic in PC-mode..", "Set Pic in PC-mode..\tOK", "Trim-value -> CLK..",
                          "Trim-value -> CLK..\tOK"));
  // A log line changed while the window was hidden would never be seen by the user, and one
  // changed off the GUI thread would break Qt's rule for widgets.
  EXPECT_EQ(watch.changesWhileHidden, 0);
  EXPECT_EQ(watch.changesOffGuiThread, 0);
  EXPECT_EQ(form.windowTitle(), "Sleep Mode");
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(shell.status[2], "PowOff");
  EXPECT_EQ(shell.offGuiThread, 0);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Sleep mode activation"});
}

TEST_F(SleepFormTest, AnotherRecorderClosesTheWindowWithTheIdentityError) {
  StartOnLine(QBXVessaNr);
  // The session now expects a name the simulated recorder does not report, so the sequence ends at
  // its second step and no settings line follows.
  CurrentLogger().RecorderName = "Q9999";
  EXPECT_FALSE(Run(SleepRequest{}));
  EXPECT_THAT(Std(form.Lines()), ElementsAre("Retrieving recorder ID..\tOK", "Testing ID..\t\tFault"));
  EXPECT_FALSE(form.isVisible());
  // Reading a missing map entry creates an empty string, so this holds when the status was never
  // set.
  EXPECT_EQ(shell.status[2], "");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Recorder ID Error"});
}

// The old model-0 sequence asks the main window for its estimate from the worker.
TEST_F(SleepFormTest, WholeImageSequenceTakesTheEstimateFromTheGuiThread) {
  StartOnLine(TarvikZellNr, 0, 500);
  ProgramSession().gType0OldSerial = true;
  // The estimate travels as two bytes, low byte first: 0x1234 is split into 0x34 and 0x12, which
  // must land in image bytes 16 and 17.
  shell.estimate.BLN_L = 0x34;
  shell.estimate.BLN_H = 0x12;
  ASSERT_TRUE(Run(std::nullopt));
  EXPECT_EQ(shell.estimates, 1);
  EXPECT_EQ(shell.offGuiThread, 0);
  EXPECT_EQ(ProgramSession().gSettingsImage[16], 0x34);
  EXPECT_EQ(ProgramSession().gSettingsImage[17], 0x12);
  EXPECT_EQ(form.Lines().back(), "Initiating sleep mode..\tOK");
  EXPECT_EQ(form.Lines().size(), 10);
  EXPECT_FALSE(form.isVisible());
}

// An error the sequence did not expect is told, fails the sequence and still closes the window.
TEST_F(SleepFormTest, AnErrorInsideTheSequenceIsShownAndTheWindowCloses) {
  StartOnLine(TarvikZellNr, 0, 500);
  ProgramSession().gType0OldSerial = true;
  shell.estimateFails = true;
  EXPECT_FALSE(Run(std::nullopt));
  // The estimate is asked for after the ID test and before the next line is logged, so the log
  // ends with these two lines.
  EXPECT_THAT(Std(form.Lines()), ElementsAre("Retrieving recorder ID..\tOK", "Testing ID..\t\tOK"));
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].caption, "Unhandled error occured");
  EXPECT_EQ(boxes->Presented()[0].text, "No measurement definition");
  EXPECT_FALSE(form.isVisible());
}

// Escape or the title bar's close do not end the window while the sequence runs.
TEST_F(SleepFormTest, TheUserCannotCloseTheWindowWhileTheSequenceRuns) {
  form.Show();
  // Show only takes effect once the form's posted events are delivered. No event loop runs here,
  // so the test delivers them itself, and does so again after Close.
  QCoreApplication::sendPostedEvents(&form);
  ASSERT_TRUE(form.isVisible());
  // This is the widget's own close, the route a title bar click takes, and it is refused. Close
  // with a capital C is the program's call and does hide the window.
  form.close();
  EXPECT_TRUE(form.isVisible());
  form.Close();
  QCoreApplication::sendPostedEvents(&form);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace velmora::test
