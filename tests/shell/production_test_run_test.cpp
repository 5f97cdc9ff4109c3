// The production test run's steps and its log, with the window and the link faked.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/logger_type.h"
#include "link/start_erase.h"
#include "shell/production_test_run.h"
#include "temp_dir.h"
#include "read_file.h"

namespace velmora {
namespace {

// Records the run's calls; each step succeeds unless told otherwise.
struct FakeProductionActions : ProductionTestActions {
  bool production = true, busy = false, connected = false;
  int type = QBXVessaNr;
  bool connectOk = true, eraseOk = true, sleepOk = true;
  // A count of 1200 passes as a successful retrieval, while 0 makes the run log
  // kProductionRetrievalFault.
  int retrieved = 1200;
  bool snms = false, update = false;  // the user's echo choices
  std::vector<std::string> calls;
  // Sampled inside TestRetrieval, because the run puts the echo choices and the busy state back
  // before it returns and nothing of them could be seen afterwards.
  bool echoOnDuringRun = false;
  // Stays empty until the sleep step is called, so a run that never got there differs from one
  // that passed false.
  std::optional<bool> keptSequence;
  std::optional<std::pair<bool, int>> logged;
  int ends = 0;

  bool ProductionMode() const override { return production; }
  bool Busy() const override { return busy; }
  void SetBusy(bool on) override { busy = on; }
  void GetEchoChecks(bool& s, bool& u) const override { s = snms, u = update; }
  void SetEchoChecks(bool s, bool u) override { snms = s, update = u; }
  bool Connected() const override { return connected; }
  int RecorderType() const override { return type; }
  // Leaves `connected` as it was, so the run has to go by the returned value to carry on after
  // connecting.
  bool ConnectForProduction() override {
    calls.push_back("connect");
    return connectOk;
  }
  int TestRetrieval() override {
    calls.push_back("retrieve");
    echoOnDuringRun = snms && update && busy;
    return retrieved;
  }
  bool EraseTotalFlash() override {
    calls.push_back("erase");
    return eraseOk;
  }
  bool SleepWithClockTest(bool keep) override {
    calls.push_back("sleep");
    keptSequence = keep;
    return sleepOk;
  }
  // Kept out of `calls`, as is EndRun, so that the expected sequences hold just the recorder
  // steps.
  void WriteLog(bool success, int fault) override { logged = {success, fault}; }
  void EndRun() override { ++ends; }
};

// The fields up to sleepOk preset the fake; calls, success and fault are what the run must
// produce. The rows fill them by position, so a change of field order has to be carried into each
// row.
struct RunCase {
  const char* name;
  int type;
  bool connected, connectOk;
  int retrieved;
  bool eraseOk, sleepOk;
  std::vector<std::string> calls;
  bool success;
  int fault;
};

TEST(ProductionTestRun, EachFailingStepEndsTheRunWithItsOwnEntry) {
  // The "already on-line" row sets connectOk to false on purpose: a needless connection attempt
  // would both add "connect" and fail the run. The "erase failed" row leaves sleepOk true, so the
  // missing "sleep" can only come from the erase result.
  const std::vector<RunCase> cases = {
      {"all well", QBXVessaNr, false, true, 1200, true, true, {"connect", "retrieve", "sleep"}, true, 0},
      {"already on-line", QBXVessaNr, true, false, 1200, true, true, {"retrieve", "sleep"}, true, 0},
      {"no connection", QBXVessaNr, false, false, 1200, true, true, {"connect"}, false, kProductionConnectFault},
      {"nothing read",
       QBXVessaNr,
       false,
       true,
       0,
       true,
       true,
       {"connect", "retrieve"},
       false,
       kProductionRetrievalFault},
      {"sleep failed",
       QBXVessaNr,
       false,
       true,
       1200,
       true,
       false,
       {"connect", "retrieve", "sleep"},
       false,
       kProductionSleepFault},
      {"flash erased", QBXVessaFNr, false, true, 1200, true, true, {"connect", "retrieve", "erase", "sleep"}, true, 0},
      {"erase failed: no sleep",
       QBXVessaFNr,
       false,
       true,
       1200,
       false,
       true,
       {"connect", "retrieve", "erase"},
       false,
       kProductionEraseFault},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProductionActions a;
    RecorderSession session;
    a.connected = c.connected, a.connectOk = c.connectOk, a.retrieved = c.retrieved;
    a.eraseOk = c.eraseOk, a.sleepOk = c.sleepOk, a.type = c.type;
    RunProductionTest(a, false, session);
    EXPECT_EQ(a.calls, c.calls);
    // Stops this test here when no entry was written, since the next line dereferences the
    // optional.
    ASSERT_TRUE(a.logged.has_value());
    EXPECT_EQ(*a.logged, std::make_pair(c.success, c.fault));
    // The run is closed exactly once on the failing paths too, not just after a success.
    EXPECT_EQ(a.ends, 1);
    EXPECT_FALSE(a.busy);
    // The fake starts with both choices off, so anything still on was left behind by the run.
    EXPECT_FALSE(a.snms || a.update) << "the user's echo choices come back";
  }
}

// The connection switched to the flash model the recorder named: that model's erase runs.
TEST(ProductionTestRun, TheModelTheConnectionFoundDecidesTheErase) {
  // The type is QBXVessaNr, which gets no erase, until the connection changes it. The "erase" in
  // the calls therefore proves that the run asks for the type after connecting, not before.
  struct SwitchingActions : FakeProductionActions {
    bool ConnectForProduction() override {
      type = QBXVessaFNr;
      return FakeProductionActions::ConnectForProduction();
    }
  } a;
  RecorderSession session;
  RunProductionTest(a, false, session);
  EXPECT_EQ(a.calls, (std::vector<std::string>{"connect", "retrieve", "erase", "sleep"}));
}

TEST(ProductionTestRun, ChecksEchoesWhileRunningAndKeepsTheSequenceNumberOnF8) {
  FakeProductionActions a;
  RecorderSession session;
  RunProductionTest(a, true, session);
  EXPECT_TRUE(a.echoOnDuringRun);
  // An empty optional is unequal to true, so this also proves that the sleep step was reached.
  EXPECT_EQ(a.keptSequence, true);
}

TEST(ProductionTestRun, OutsideProductionOrWhileBusyOnlyNotesThePostTest) {
  // Each pass breaks one condition alone: with false the fake is idle but outside production, with
  // true it is in production but busy.
  for (const bool production : {false, true}) {
    FakeProductionActions a;
    a.production = production;
    a.busy = production;  // busy with another operation
    RecorderSession session;
    // Cleared first, so that the true found afterwards must come from the call.
    session.gFlashErasePostTest = false;
    RunProductionTest(a, false, session);
    EXPECT_TRUE(session.gFlashErasePostTest);
    EXPECT_TRUE(a.calls.empty());
    EXPECT_FALSE(a.logged.has_value());
    EXPECT_EQ(a.ends, 0);
  }
}

using test::ReadAll;

TEST(ProductionLog, ANewLogStartsWithItsHeaderAndEntriesFollow) {
  test::TempDir dir;
  const auto file = ProductionLogPath(dir.path(), QBXVessaFNr);
  EXPECT_EQ(file.extension(), ".LF9");
  // The slash in the date format stands for dateSeparator, which is why the expected text has
  // 14.12.2026 and not 14/12/2026.
  FormatSettings fs;
  fs.shortDateFormat = "dd/mm/yyyy";
  fs.dateSeparator = '.';
  fs.longTimeFormat = "hh:nn:ss";
  const TDateTime time = EncodeDate(2026, 12, 14) + EncodeTime(9, 5, 0, 0);
  ProductionLogEntry ok{.recorderName = "F321",
                        .time = time,
                        .success = true,
                        .withEraseCounters = true,
                        .erasePage = 255,
                        .eraseSector = 15};
  ASSERT_TRUE(WriteProductionLog(file, ok, fs));
  // With success left at its default the entry counts as a failure.
  ProductionLogEntry noConnection{.recorderName = "F321", .time = time, .fault = kProductionConnectFault};
  ASSERT_TRUE(WriteProductionLog(file, noConnection, fs));
  // The header appears once although the file was written twice. The failed connection leaves the
  // recorder column blank even though its entry carries the name F321.
  EXPECT_EQ(ReadAll(file), "\tFilename: " + file.string() +
                               "\r\n\r\n"
                               "\tRecorder       Date    -&-   Time       Result   Description\r\n"
                               "\t------------------------------------------------------------\r\n"
                               "\t    F321      14.12.2026 09:05:00       OK Erased P= 255 S= 15\r\n\r\n"
                               "\t              14.12.2026 09:05:00       Error   F10 fault\r\n\r\n");
  EXPECT_FALSE(WriteProductionLog(dir.path() / "missing" / "X.LF9", ok, fs)) << "no folder: no entry";
}

}  // namespace
}  // namespace velmora
