// The whole-chip erase, the page-and-sector erase of the start sequence and the
// total flash erase worker of the production test, against simulated recorders.
#include <stdexcept>

#include "erase_fixture.h"
#include "link/erase_procedures.h"
#include "link/erase_progress.h"
#include "link/total_flash_erase.h"

namespace velmora {
namespace {

using test::RecorderOnLine;
using test::RecordingEraseLog;

// Counts the recorder's data writes for one command byte, which shows what really arrived rather
// than what the log claims.
int CommandCount(const sim::SimRecorder& recorder, std::uint8_t command) {
  int n = 0;
  for (const auto& w : recorder.DataWrites())
    if (w.command == command) ++n;
  return n;
}

class TotalEraseFlashTest : public RecorderOnLine {};

// The progress line is replaced in place, so thirteen progress bytes leave one line reading 13 /
// 13.
TEST_F(TotalEraseFlashTest, CountsTheRecordersProgressBytesUpToItsAcknowledge) {
  Start(QbxUlvoHrtNr);
  EXPECT_EQ(TotalEraseFlash(*link, log, 1, 42, "13"), kEraseDone);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "Total Erasing Flash-1:     13 / 13");
  EXPECT_TRUE(log.codes().empty());
  // The data-echo options are the user's again.
  EXPECT_TRUE(link->settings.gCheckDataEchoUpdate);
}

TEST_F(TotalEraseFlashTest, ARefusalOrSilenceFailsWithTheChipsCode) {
  Start(TarvikCTDnr);
  // The refused command is the one passed to the erase below; the chip number 2 selects the error
  // code that is reported.
  recorder->faults.refuseCommand = 34;
  EXPECT_EQ(TotalEraseFlash(*link, log, 2, 34, "45"), kEraseFailed);
  EXPECT_EQ(log.lines().back(), "Total Erasing Flash-2:     1 / 45..\tFault");
  EXPECT_EQ(log.codes(), std::vector<int>{kStartErrorTotalEraseChip2});

  // The recorder acknowledges the command and then says nothing more.
  recorder->faults.refuseCommand = -1;
  // The limit counts from the first byte ever received, so the bytes so far are added in, plus one
  // for the command itself. The recorder therefore still acknowledges it and then goes quiet.
  recorder->faults.stallAfterBytes = static_cast<int>(recorder->ReceivedBytes().size()) + 1;
  // A fresh log, because the first one already holds the lines and the code of the refusal.
  RecordingEraseLog silent;
  // The last argument shortens the wait for progress to 50 ms; no progress byte comes, so the
  // count stays at 0 / 45.
  EXPECT_EQ(TotalEraseFlash(*link, silent, 1, 33, "45", std::chrono::milliseconds(50)), kEraseFailed);
  EXPECT_EQ(silent.lines().back(), "Total Erasing Flash-1:     0 / 45..\tFault");
  EXPECT_EQ(silent.codes(), std::vector<int>{kStartErrorTotalEraseChip1});
}

// A wrong echo of the command is reported by its code alone; this erase opens no box of its own.
TEST_F(TotalEraseFlashTest, NoEchoToTheCommandFailsWithoutReplayBox) {
  Start(QbxUlvoHrtNr);
  recorder->faults.corruptEchoOf = 42;
  EXPECT_EQ(TotalEraseFlash(*link, log, 1, 42, "13"), kEraseFailed);
  EXPECT_EQ(log.codes(), std::vector<int>{kStartErrorTotalEraseChip1});
  EXPECT_TRUE(boxes->Presented().empty());
}

class PageSectorEraseTest : public RecorderOnLine {};

TEST_F(PageSectorEraseTest, ErasesEveryPageAndThenEverySector) {
  for (std::uint8_t firmware : {std::uint8_t(13), std::uint8_t(14)}) {
    SCOPED_TRACE(int(firmware));
    // Start builds a new recorder, link and box service, so the second firmware does not inherit
    // the state of the first.
    Start(QBXVessaFNr, firmware);
    // Used in place of the fixture's log, which would carry the lines of both rounds.
    RecordingEraseLog lines;
    ResetEraseProgress();
    EXPECT_EQ(PageSectorErase(*link, ProgramSession(), lines, 5, 5, 2, 1), kEraseDone);
    // The sector count depends on the firmware: 15 up to version 13, 31 from version 14 on.
    const int sectors = firmware >= 14 ? 31 : 15;
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{"Erasing page:\t255  Finished OK",
                                        "Erasing sector:\t" + std::to_string(sectors) + "  Finished OK"}));
    // The total is the 254 page writes plus the sectors: 269 for firmware 13 and 285 for 14. Pages
    // run from 2 to 255, which is why there are 254 and not 255.
    recorder->DataWrites(254 + sectors);
    EXPECT_EQ(CommandCount(*recorder, 14), 254);
    EXPECT_EQ(CommandCount(*recorder, 18), sectors);
    EXPECT_TRUE(ProgramSession().gErasePagesDone && ProgramSession().gEraseSectorsDone);
  }
}

// A wrong data echo is a fault shown with its boxes, never taken for a cancel.
TEST_F(PageSectorEraseTest, AWrongDataEchoIsAFaultAfterTheRetries) {
  Start(QBXVessaFNr);
  // Without this a late answer to a failed write could still arrive during the next try and be
  // taken for its echo.
  PausesWaitForTheRecorder();
  ResetEraseProgress();
  recorder->faults.corruptDataEchoAt = 1;
  EXPECT_EQ(PageSectorErase(*link, ProgramSession(), log, 1, 1, 2, 1), kEraseDataEchoError);
  // A second run with both counts at 0 must not come back as a cancel either; it adds the second
  // entry to the codes checked below.
  EXPECT_NE(PageSectorErase(*link, ProgramSession(), log, 0, 0, 2, 1), kEraseCancelled);
  const auto lines = log.lines();
  EXPECT_EQ(lines[0], "Erasing page:\tFault");
  EXPECT_EQ(log.codes(), (std::vector<int>{kStartErrorPageErase, kStartErrorPageErase}));
  const auto presented = boxes->Presented();
  // At least two, not exactly two: the first two boxes belong to the first run, and the second run
  // may add its own.
  ASSERT_GE(presented.size(), 2u);
  EXPECT_EQ(presented[0].caption, "Communication Fault!");
  EXPECT_EQ(presented[1].caption, "Page Erase: Replay error");
  EXPECT_FALSE(ProgramSession().gErasePagesDone);
  // The page counter stays at the page that failed, here the starting page 2, and does not move
  // on.
  EXPECT_EQ(ProgramSession().gErasePage, 2);
}

// The production test's erase window, recorded.
class RecordingTotalEraseProgress : public TotalFlashEraseProgress {
 public:
  void addLine(std::string text) override {
    // The hook runs before the line is stored and inside the worker's own call, so whatever it
    // throws has to be caught by the worker.
    if (throwOnLine) throwOnLine();
    log.addLine(std::move(text));
  }
  void replaceLastLine(std::string text) override { log.replaceLastLine(std::move(text)); }
  void WriteStartErrorReport(int code) override { log.WriteStartErrorReport(code); }
  // Results are collected in a list, so comparing with a one-element vector also proves that the
  // window was told exactly once.
  void finished(int result) override { results.push_back(result); }
  RecordingEraseLog log;
  std::vector<int> results;
  std::function<void()> throwOnLine;
};

class TotalFlashEraseWorkerTest : public RecorderOnLine {
 protected:
  // Join waits for the worker, so progress is complete and no longer being written when a test
  // looks at it. The return value says whether the erase succeeded.
  bool Run() {
    TotalFlashEraseThread thread(*link, ProgramSession(), progress);
    return thread.Join();
  }
  RecordingTotalEraseProgress progress;
};

TEST_F(TotalFlashEraseWorkerTest, ErasesPagesAndSectorsAndClosesTheWindow) {
  Start(QBXVessaFNr, 13);
  EXPECT_TRUE(Run());
  EXPECT_EQ(progress.log.lines(),
            (std::vector<std::string>{"Erasing page:\t255  Finished OK", "Erasing sector:\t15  Finished OK"}));
  EXPECT_EQ(progress.results, std::vector<int>{kTotalFlashEraseOk});
}

TEST_F(TotalFlashEraseWorkerTest, FiveWrongEchoesStopWithAReplayErrorAndTheWindowOpen) {
  Start(QBXVessaFNr);
  PausesWaitForTheRecorder();
  recorder->faults.corruptDataEchoAt = 1;
  EXPECT_FALSE(Run());
  // The retries leave no lines of their own: one Fault line and one code stand for the whole
  // failed page.
  EXPECT_EQ(progress.log.lines(), std::vector<std::string>{"Erasing page:\tFault"});
  EXPECT_EQ(progress.log.codes(), std::vector<int>{kStartErrorPageErase});
  EXPECT_EQ(progress.results, std::vector<int>{kTotalFlashEraseFailed});
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Communication Fault!", "Page Erase: Replay error"}));
  EXPECT_EQ(recorder->ReceivedBytes().front(), 14);
}

// Here the echo of the command byte is wrong, not that of the data. The link fault is shown alone,
// without the replay box that follows wrong data echoes.
TEST_F(TotalFlashEraseWorkerTest, ALinkFailureEndsTheConversation) {
  Start(QBXVessaFNr);
  recorder->faults.corruptEchoOf = 14;
  EXPECT_FALSE(Run());
  EXPECT_EQ(Captions(), std::vector<std::string>{"Communication Fault!"});
  EXPECT_EQ(progress.results, std::vector<int>{kTotalFlashEraseFailed});
}

// Whatever the worker throws, it tells the user and hands the window its result.
TEST_F(TotalFlashEraseWorkerTest, AnExceptionEndsTheWorkerWithAMessageAndTheCloseButtonBack) {
  Start(QBXVessaFNr);
  progress.throwOnLine = [] { throw std::runtime_error("Disk full"); };
  EXPECT_FALSE(Run());
  EXPECT_EQ(progress.results, std::vector<int>{kTotalFlashEraseFailed});
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].caption, "Unhandled error occured");
  EXPECT_EQ(boxes->Presented()[0].text, "Disk full");

  // A new progress object, so its results start empty; Run uses the fixture's own, so the thread
  // is built by hand here.
  RecordingTotalEraseProgress other;
  // An int has no what() text, so the box falls back to "Unknown error"; the window still gets its
  // result.
  other.throwOnLine = [] { throw 42; };
  TotalFlashEraseThread thread(*link, ProgramSession(), other);
  EXPECT_FALSE(thread.Join());
  EXPECT_EQ(other.results, std::vector<int>{kTotalFlashEraseFailed});
  EXPECT_EQ(boxes->Presented().back().text, "Unknown error");
}

}  // namespace
}  // namespace velmora
