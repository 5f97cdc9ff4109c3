// The start action's questions, the setup-dialog table and the start run's results.
#include <gtest/gtest.h>

#include <memory>

#include "core/program_reset.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "shell/start_actions.h"

namespace velmora::test {
namespace {

// Stands in for the recorder and the main window during a start. The defaults describe a start
// that goes well: on-line, no data pending, retrieval and worker succeeding. A test changes just
// the field it is about, then reads the counters and the recorded texts.
class FakeStartHost : public StartActionHost {
 public:
  bool TestDataPath() override { return true; }
  bool Online() override { return online; }
  bool NoDataPending() override { return noDataPending; }
  bool DataRetrieved() override { return false; }
  // A retrieval that works also clears the pending data, as the next NoDataPending() call tells;
  // one that fails leaves it pending.
  bool RetrieveAndConvert(std::optional<bool>) override {
    ++retrievals;
    noDataPending = retrievalWorks;
    return retrievalWorks;
  }
  std::string StartTimeText(TDateTime) override { return "14.12.2026 10:40:00"; }
  // The flag is copied while the worker "runs", because the start switches it off again afterwards
  // and its final value alone could not show that it was ever on.
  bool RunStartWorker() override {
    ++starts;
    showComErrorsWhileRunning = showComErrors;
    return workerResult;
  }
  void SetShowComErrors(bool on) override { showComErrors = on; }
  bool showComErrors = false, showComErrorsWhileRunning = false;
  bool UserCancelled() override { return cancelled; }
  bool StartFailedQuietly() override { return quiet; }
  // Only the last text of each index is kept.
  void SetStatusBar(std::string_view text, int index) override { status[index] = std::string(text); }
  void MarkDisconnected() override { disconnected = true; }
  void ShowTextFile(const std::string& f) override { shown = f; }
  // The two bases differ so that a test can tell from the shown name which file was chosen:
  // "/d/V1234.RDT" after a good start, "/d/6V1234.MDT" after a failed one.
  std::string RecorderFileBase() override { return "/d/V1234"; }
  std::string SequenceFileBase() override { return "/d/6V1234"; }

  bool online = true, noDataPending = true, retrievalWorks = true, workerResult = true, cancelled = false,
       quiet = false, disconnected = false;
  int retrievals = 0, starts = 0;
  std::map<int, std::string> status;
  std::string shown;
};

class StartActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSession();
    // The current logger is built with every type number from 0 up to kLoggerTypeCount - 1, so a
    // test can switch to any model with SetTypeNr.
    RArrayOfLoggerType all;
    for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(all);
    CurrentLogger().SetTypeNr(QBXVessaNr);
    // The fixture shares ownership of the message box, so it can script answers and read the
    // presented boxes while the program uses the same object.
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
    def.gIntervalText = "00:02:00";
  }
  // The message box service and the current logger are global, so they are taken down here to keep
  // them from reaching the next test.
  void TearDown() override {
    SetMessageBoxService(nullptr);
    ProgramSession().gCurrentLogger.reset();
  }
  std::shared_ptr<HeadlessMessageBox> boxes;
  FakeStartHost host;
  TMeasurementDefinition def;
};

TEST_F(StartActionTest, ConfirmedSingleIntervalStartShowsTheIntervalAndStarts) {
  boxes->Script({IDOK});
  EXPECT_TRUE(DoStartNewSequence(host, def, true));
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].caption, "Start New Measurement Sequence Activation");
  // The text is compared whole, with its spaces and its lone carriage returns. \xC2\xB4 is the
  // UTF-8 form of the acute accent used as an apostrophe.
  EXPECT_EQ(boxes->Presented()[0].text,
            "The recorder\xC2\xB4s new measurement sequence settings are:   \r\rStart time: 14.12.2026 10:40:00\r"
            "Measurement interval [hms]: 00:02:00");
  EXPECT_EQ(host.starts, 1);
  // Together with the next line: communication errors are shown while the worker runs and are
  // switched off once it has returned.
  EXPECT_TRUE(host.showComErrorsWhileRunning);
  EXPECT_FALSE(host.showComErrors);
  EXPECT_TRUE(host.disconnected);
  EXPECT_EQ(host.shown, "/d/V1234.RDT");
}

TEST_F(StartActionTest, NothingStartsWhenAQuestionIsDeclined) {
  host.online = false;
  EXPECT_FALSE(DoStartNewSequence(host, def, true));
  EXPECT_EQ(boxes->Presented().back().text, "The recorder is not on-line!\rStart by connecting to the recorder");

  host.online = true;
  host.noDataPending = false;
  // The answer No to the question about data still in the logger ends the action without a
  // retrieval; the count at the end of the test confirms it.
  boxes->Script({IDNO});
  EXPECT_FALSE(DoStartNewSequence(host, def, true));
  EXPECT_EQ(boxes->Presented().back().caption, "Data in logger");

  // Yes lets the retrieval run, which clears the pending data, so the action goes on to the start
  // confirmation, where Cancel ends it.
  boxes->Script({IDYES, IDCANCEL});
  EXPECT_FALSE(DoStartNewSequence(host, def, true));
  // The counts cover all three calls: the one retrieval belongs to the last, and none of them
  // reached the worker.
  EXPECT_EQ(host.retrievals, 1);
  EXPECT_EQ(host.starts, 0);
}

TEST_F(StartActionTest, WithoutAFlagThereIsNoConfirmation) {
  // The missing flag drops the confirmation but not the start, which still succeeds. The host is
  // on-line with no data pending, so no other question comes up either.
  EXPECT_TRUE(DoStartNewSequence(host, def, std::nullopt));
  EXPECT_TRUE(boxes->Presented().empty());
}

TEST_F(StartActionTest, FailedStartsShowTheFailureTextAndTheStatus) {
  host.workerResult = false;
  // A quiet failure keeps the connection: the status at index 2 reads "On-line" and the host is
  // not marked disconnected.
  host.quiet = true;
  EXPECT_FALSE(StartRecorder(host));
  EXPECT_EQ(host.status[2], "On-line");
  EXPECT_EQ(host.shown, "/d/6V1234.MDT");
  EXPECT_FALSE(host.disconnected);

  // The same failure, no longer quiet, does mark the host disconnected. `disconnected` was still
  // false after the first call, so the change comes from this one.
  host.quiet = false;
  EXPECT_FALSE(StartRecorder(host));
  EXPECT_TRUE(host.disconnected);
}

TEST_F(StartActionTest, MultipleIntervalConfirmationListsTheIntervalTypes) {
  def.NmsMultiInterval = true;
  // The global definition is made equal to the one passed in, so the text is the same whichever of
  // them its parts are taken from.
  gMeasurementDefinition = def;
  const std::string text = StartConfirmationText(def, QBXVessaNr, "T");
  EXPECT_NE(text.find("  Recorder settings     :[hh:mm:ss] x  number\r"), std::string::npos);
  EXPECT_NE(text.find("  Measurement interval sequence: 1-1-1-1-1-1-1-1-1-1-1-1-1-1\r"), std::string::npos);
}

// The choice takes two steps: NmsDialogKind turns the model and two flags into a number, and
// NmsDialogClass turns that number and a flag into a form name, or into nothing where there is no
// form.
TEST_F(StartActionTest, DialogClassTable) {
  // A reference to the one global logger: each SetTypeNr below changes the model for the lines
  // that follow it.
  auto& l = CurrentLogger();
  l.SetTypeNr(QBXGPSNr);
  EXPECT_EQ(NmsDialogClass(NmsDialogKind(l, false, false), false), "TDefGPSForm");
  l.SetTypeNr(TarvikZellNr);
  EXPECT_EQ(NmsDialogKind(l, true, false), 4);
  EXPECT_EQ(NmsDialogClass(4, true), "TDefNMS2Form");
  // The flag counts in the second step too: kind 4 has a form with it and none without it.
  EXPECT_FALSE(NmsDialogClass(4, false).has_value());
  l.SetTypeNr(QBXLogicNr);
  EXPECT_EQ(NmsDialogClass(NmsDialogKind(l, true, false), true), "TDefDNMSLForm");
  l.SetTypeNr(PTHessalNr);
  EXPECT_EQ(NmsDialogKind(l, false, false), 5);
  // Kind 5 has no form even with the flag set. The last test of this file uses the same model for
  // a definition that has to be refused.
  EXPECT_FALSE(NmsDialogClass(5, true).has_value());
  l.SetTypeNr(KrestTxNr);
  EXPECT_EQ(NmsDialogClass(NmsDialogKind(l, true, false), true), "TDefNMSKrestForm");
  l.SetTypeNr(QbxWiskHRTNr);
  EXPECT_EQ(NmsDialogClass(NmsDialogKind(l, false, false), false), "TDefNMSTDPSForm");
}

// Stands in for the question and the dialog of a definition. The defaults are the answer 1 and a
// dialog closed with OK.
class FakeDefineHost : public DefineActionHost {
 public:
  int AskSingleOrMultiple() override { return choice; }
  // The class is noted before the result is returned, so a cancelled dialog is listed too and an
  // empty list means that no dialog was run.
  bool RunNmsDialog(std::string_view cls, bool show) override {
    dialogs.emplace_back(cls);
    shown = show;
    return dialogOk;
  }
  void WriteTypeIniFile() override { ++iniWrites; }
  std::string WriteNmsCalcReport() override { return "/nms/M1234.NMS"; }
  void ShowTextFile(const std::string& f) override { viewed = f; }
  int choice = 1;
  bool dialogOk = true, shown = false;
  int iniWrites = 0;
  std::vector<std::string> dialogs;
  std::string viewed;
};

TEST_F(StartActionTest, DefineRunsTheModelsDialogThenWritesAndShowsTheReport) {
  FakeDefineHost define;
  EXPECT_TRUE(DoDefineSequence(define, def, 1));
  EXPECT_TRUE(def.NmsMultiInterval);
  EXPECT_TRUE(define.shown);
  EXPECT_EQ(define.iniWrites, 1);
  EXPECT_EQ(define.viewed, "/nms/M1234.NMS");

  // A cancelled dialog puts the interval choice back; nothing is written.
  define.dialogOk = false;
  // The 0 would turn off the multiple interval which the first call turned on. As the dialog is
  // cancelled, the flag is true again afterwards and the count of ini writes stays at 1.
  EXPECT_FALSE(DoDefineSequence(define, def, 0));
  EXPECT_TRUE(def.NmsMultiInterval);
  EXPECT_EQ(define.iniWrites, 1);

  // From the battery dialog: a multi-mode definition stands; otherwise the question decides.
  def.NmsMultiMode = true;
  // `dialogOk` is still false from the step above, so the result true shows that a multi-mode
  // definition is accepted without depending on a dialog.
  EXPECT_TRUE(DoDefineSequence(define, def, std::nullopt));
  def.NmsMultiMode = false;
  define.choice = 0;
  EXPECT_FALSE(DoDefineSequence(define, def, std::nullopt));
}

TEST_F(StartActionTest, DefineRefusesACombinationWithoutADialog) {
  FakeDefineHost define;
  CurrentLogger().SetTypeNr(PTHessalNr);
  // The refusal comes before any dialog and before the definition changes: the 1 would have set
  // NmsMultiInterval, which is still false.
  EXPECT_FALSE(DoDefineSequence(define, def, 1));
  EXPECT_TRUE(define.dialogs.empty());
  EXPECT_FALSE(def.NmsMultiInterval);
}

}  // namespace
}  // namespace velmora::test
