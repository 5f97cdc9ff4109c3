#pragma once
// The one-key test run of the production line (F9, and F8 keeping the
// sequence number): connect, read a test block of the memory, erase the
// flash of the recorders that need it, update the settings and put the
// recorder to sleep, with one production-log entry for the recorder.
#include <cstdint>

#include "core/recorder_session.h"
#include "shell/production_log.h"

namespace velmora {

// What the run needs of the main window and the recorder link.
class ProductionTestActions {
 public:
  virtual ~ProductionTestActions() = default;
  virtual bool ProductionMode() const = 0;
  // A recorder operation is running (the busy flag); setting it marks the run's own.
  virtual bool Busy() const = 0;
  virtual void SetBusy(bool on) = 0;
  // The data-echo checks of the settings writes, as the link holds them.
  virtual void GetEchoChecks(bool& snms, bool& update) const = 0;
  virtual void SetEchoChecks(bool snms, bool update) = 0;
  virtual bool Connected() const = 0;
  // The current model; the connection may have switched to the model the recorder named.
  virtual int RecorderType() const = 0;
  // The connect worker in its production variant; true when on-line.
  virtual bool ConnectForProduction() = 0;
  // The test retrieval of a fixed block; the bytes received.
  virtual int TestRetrieval() = 0;
  // The total flash erase behind its window; true when every page and sector was erased.
  virtual bool EraseTotalFlash() = 0;
  // The settings update and sleep with the clock test, power-saving mode 1,
  // the sequence number cleared unless kept; true when asleep.
  virtual bool SleepWithClockTest(bool keepSequenceNumber) = 0;
  // Writes the log entry; the counters are those of the last erase.
  virtual void WriteLog(bool success, int fault) = 0;
  // After every run: the connection options back on, the port shown powered,
  // the recorder marked disconnected and the window repainted.
  virtual void EndRun() = 0;
};

// The models whose test run erases the whole flash before sleep.
bool TestRunErasesFlash(int type);

// Runs the test on the model the connection found. Does nothing outside the
// production mode or while another recorder operation runs, except noting
// in `session` that the flash erase wants its post test.
void RunProductionTest(ProductionTestActions& actions, bool keepSequenceNumber, RecorderSession& session);

}  // namespace velmora
