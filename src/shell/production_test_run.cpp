#include "shell/production_test_run.h"

#include "core/logger_type.h"
#include "core/shell_model_rows.h"
#include "core/recorder_session.h"

namespace velmora {

bool TestRunErasesFlash(int type) { return TestRunErasesFlashOf(type); }

namespace {

// The run's steps; the first that fails names the entry. The erase is the recorder's: a
// connection that met another model than the one chosen has switched to it.
void TestSteps(ProductionTestActions& a, bool keepSequenceNumber) {
  if (!a.Connected() && !a.ConnectForProduction()) return a.WriteLog(false, kProductionConnectFault);
  if (a.TestRetrieval() <= 0) return a.WriteLog(false, kProductionRetrievalFault);
  if (TestRunErasesFlash(a.RecorderType()) && !a.EraseTotalFlash()) return a.WriteLog(false, kProductionEraseFault);
  if (!a.SleepWithClockTest(keepSequenceNumber)) return a.WriteLog(false, kProductionSleepFault);
  a.WriteLog(true, 0);
}

// Puts the echo checks and the busy flag back and ends the run, also when a step throws.
class RunScope {
 public:
  explicit RunScope(ProductionTestActions& a) : a_(a) {
    a_.SetBusy(true);
    a_.GetEchoChecks(snms_, update_);
    a_.SetEchoChecks(true, true);
  }
  ~RunScope() {
    a_.SetEchoChecks(snms_, update_);
    a_.SetBusy(false);
    a_.EndRun();
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  ProductionTestActions& a_;
  bool snms_ = true, update_ = true;
};

}  // namespace

void RunProductionTest(ProductionTestActions& a, bool keepSequenceNumber, RecorderSession& session) {
  session.gFlashErasePostTest = true;
  if (!a.ProductionMode() || a.Busy()) return;
  RunScope scope(a);
  TestSteps(a, keepSequenceNumber);
}

}  // namespace velmora
