// The Argos controller's worker against the simulated tag: commands replaced while one
// runs, a stop met at a hold of the tag, repeating commands that fail, errors that end a
// command, and the step log and buffer messages the window takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "devices/argos_controller.h"
#include "sat_tag_fixture.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

using C = TPtHessalCommand;

class NoStatus : public IPtHessalStatus {
 public:
  void InterruptLinesChanged() override {}
  void Register1Changed(int, bool) override {}
  void RegisterINTChanged(int, std::uint8_t) override {}
  void RxFilterModeChanged(int, std::uint8_t) override {}
};

// Counts the worker's idle reports; a test waits for the next one.
class IdleWaiter : public ArgosWorkerEvents {
 public:
  void CommandStarting(TPtHessalCommand command) override {
    std::lock_guard lock(mutex_);
    started_.push_back(command);
  }
  void WentIdle() override {
    {
      std::lock_guard lock(mutex_);
      ++idle_;
    }
    changed_.notify_all();
  }
  int Idle() const {
    std::lock_guard lock(mutex_);
    return idle_;
  }
  // Waits for idle report number `n` (a generous bound keeps a broken worker from hanging the run).
  bool WaitIdle(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return idle_ >= n; });
  }
  std::vector<TPtHessalCommand> Started() const {
    std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int idle_ = 0;
  std::vector<TPtHessalCommand> started_;
};

class ArgosWorkerTest : public ::testing::Test, protected test::SatTagLink {
 protected:
  void SetUp() override {
    Connect();
    hessal = std::make_unique<TPtHessalReport>(link, layout, programDir.path(), log, status);
    hessal->timeText = [] { return std::string("T"); };
    worker = std::make_unique<TArgosWorker>(*hessal, log, events);
    ASSERT_TRUE(events.WaitIdle(1)) << "the worker starts idle";
  }
  void TearDown() override {
    recorder.hold.Shutdown();
    worker.reset();
  }
  // Gives `command` and waits until the worker is idle again.
  void Run(C command) {
    const int idle = events.Idle();
    worker->SetCommand(command);
    ASSERT_TRUE(events.WaitIdle(idle + 1));
  }
  std::vector<std::string> Steps() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < log.Steps().Count(); ++i) lines.push_back(log.Steps().Get(i));
    return lines;
  }
  int Count(const std::string& line) {
    const auto steps = Steps();
    return int(std::count(steps.begin(), steps.end(), line));
  }

  test::TempDir programDir;
  ArgosControllerLog log;
  NoStatus status;
  IdleWaiter events;
  std::unique_ptr<TPtHessalReport> hessal;
  std::unique_ptr<TArgosWorker> worker;
};

TEST_F(ArgosWorkerTest, TheLogBeginsWithTheBannerAndEachCommandEndsWithIt) {
  Run(C::phcReadINTReg);
  const std::vector<std::string> expected{
      "********************", "********Done********", "********************", "ReadINTReg", "True",
      "********************", "********Done********", "********************"};
  EXPECT_EQ(Steps(), expected);
  EXPECT_EQ(hessal->RegisterINT(0), 0x01);
}

TEST_F(ArgosWorkerTest, ACommandGivenWhileAnotherRunsReplacesItAndTheSameOneTwiceRunsOnce) {
  recorder.hold.BeforeAnswerTo(hessal::kReadINTReg);
  worker->SetCommand(C::phcReadINTReg);
  ASSERT_TRUE(recorder.hold.WaitHolding());
  worker->SetCommand(C::phcReadINTReg);  // the same again: still one command
  EXPECT_EQ(worker->Current(), C::phcReadINTReg);
  worker->SetCommand(C::phcSWReset);  // replaces it; the finishing command does not reset it
  const int idle = events.Idle();
  recorder.hold.Release();
  ASSERT_TRUE(events.WaitIdle(idle + 1));
  EXPECT_EQ(events.Started(), (std::vector<C>{C::phcReadINTReg, C::phcSWReset}));
  EXPECT_EQ(Count("ReadINTReg"), 1);
  EXPECT_EQ(Count("SWReset"), 1);
  EXPECT_TRUE(worker->IsDone());
}

TEST_F(ArgosWorkerTest, AStoppedCommandLeavesTheDriverReadyForTheNextOne) {
  // The receive command runs until it is stopped; the stop is met while the tag holds.
  recorder.hold.BeforeAnswerTo(hessal::kSet1MesRx);
  const int idle = events.Idle();
  worker->SetCommand(C::phcReceiveDataFromSatellite);
  ASSERT_TRUE(recorder.hold.WaitHolding());
  worker->Stop();
  EXPECT_TRUE(worker->IsDone());
  recorder.hold.Release();
  ASSERT_TRUE(events.WaitIdle(idle + 1));

  // A command with pauses of its own runs to its end after the stop.
  Run(C::phcWorkAround);
  const auto steps = Steps();
  const auto at = std::find(steps.rbegin(), steps.rend(), "WorkAround");
  ASSERT_NE(at, steps.rend());
  EXPECT_EQ(*std::find_if(steps.rbegin(), at, [](const std::string& s) { return s == "True" || s == "False"; }),
            "True");
}

TEST_F(ArgosWorkerTest, ARepeatingCommandThatKeepsFailingIsGivenUp) {
  tag.refused.insert(hessal::kClearArticInterruptLines);  // the receive set-up fails at once
  Run(C::phcReceiveDataFromSatellite);
  EXPECT_EQ(Count("ReceiveDataFromSatellite"), TArgosWorker::kMaxFailedRounds);
  EXPECT_EQ(Count("Given up after 3 failed rounds"), 1);
  EXPECT_TRUE(worker->IsDone());
}

TEST_F(ArgosWorkerTest, AnErrorEndsTheCommandWithItsTextAndNothingIsErased) {
  Run(C::phcProgramArticChip);  // no radio program files in the program folder
  const auto steps = Steps();
  EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
                          [](const std::string& s) { return s.find("is missing") != std::string::npos; }));
  EXPECT_EQ(Count("  StoreArticProgramInPtHessal"), 1) << "not run again and again";
  EXPECT_TRUE(tag.ErasedBlocks().empty());
}

TEST_F(ArgosWorkerTest, TheBufferCommandsEndAtOnce) {
  for (C command : {C::phcReadBufferConvertData, C::phcReadBufferTestSurface, C::phcReadBufferCalc2Min,
                    C::phcReadBufferCalcLight, C::phcReadBufferCalcStat})
    Run(command);
  EXPECT_TRUE(worker->IsDone());
}

TEST(ArgosControllerLog, StepsAndTheirResultsStandAtTheSameDepth) {
  ArgosControllerLog log;
  log.BeginStep("A");
  log.BeginStep("B");
  log.EndStep(true);
  log.BeginStep("C");  // cut short: no result
  log.ResetDepth();
  log.BeginStep("D");
  log.EndStep(false);
  log.EndStep(false);  // a result too many stays at depth 0
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < log.Steps().Count(); ++i) lines.push_back(log.Steps().Get(i));
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "  B", "  True", "  C", "D", "False", "False"}));
}

TEST(ArgosControllerLog, BufferMessagesAreTakenOnceAndTheStoreIsBounded) {
  int changes = 0;
  ArgosControllerLog log([&] { ++changes; });
  for (const char* text : {"one", "two", "three"}) log.AddBufferMessage(text);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(log.TakeBufferMessages(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(log.TakeBufferMessages().empty()) << "a later take adds nothing";

  for (std::size_t i = 0; i < ArgosControllerLog::kMaxPendingBufferMessages + 2; ++i) log.AddBufferMessage("m");
  const auto taken = log.TakeBufferMessages();
  ASSERT_EQ(taken.size(), ArgosControllerLog::kMaxPendingBufferMessages + 1);
  EXPECT_EQ(taken.back(), "2 buffer messages were lost: they came faster than they were shown");
  log.AddBufferMessage("after");
  EXPECT_EQ(log.TakeBufferMessages(), std::vector<std::string>{"after"});
}

TEST(ArgosCommands, TheReceiveTransmitAndRxCommandsRepeat) {
  for (int i = 0; i < kPtHessalCommandCount; ++i) {
    const auto command = C(i);
    const bool repeats = command == C::phcReceiveDataFromSatellite || command == C::phcTransmitDataToArgos2_45 ||
                         command == C::phcTransmitDataToArgos2_Custom || command == C::phcTransmitDataToArgos3_45 ||
                         command == C::phcTransmitDataToArgos3_Custom2 || command == C::phcLomarMode;
    EXPECT_EQ(AfterwardsOf(command), repeats ? TArgosAfterwards::Repeats : TArgosAfterwards::Done) << i;
  }
}

}  // namespace
}  // namespace velmora
