#pragma once
// The Argos controller's engine: one command of the satellite tag's radio at a time on a
// worker thread of its own, the step log and the buffer messages its driver reports, kept
// under locks so that the window can read them from its own thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/synced_string_list.h"
#include "devices/sat_tag_report.h"

namespace velmora {

enum class TPtHessalCommand : std::uint8_t {
  phcDone,
  phc82,
  phc84,
  phc87,
  phcSatelliteDetection,
  phcTxPackageToArticTxBuffer,
  phcArticTransmitTxBufferAndSleep,
  phcFunctionalTest4,
  phcFunctionalTest4_5,
  phcFunctionalTest5,
  phcArticChipPowerOff,
  phcArticChipPowerOn,
  phcProgramArticChip,
  phcPowerUpArticChipR1,
  phcPowerUpArticChipR2,
  phcWorkAround,
  phcReceiveDataFromSatellite,
  phcTransmitDataToArgos2_45,
  phcTransmitDataToArgos2_Custom,
  phcTransmitDataToArgos3_45,
  phcTransmitDataToArgos3_Custom2,
  phcBurnOn,
  phcBurnOff,
  phcBurnStatus,
  phcLomarMode,
  phcReadTxBuffer,
  phcInteractiveTest,
  phcReadBufferConvertData,
  phcReadBufferTestSurface,
  phcReadBufferCalc2Min,
  phcReadBufferCalcLight,
  phcReadBufferCalcStat,
  phcReadArticProgramVersion,
  phcReadSizeOfPXY,
  phcArgos2TxMode,
  phcArgos3TxMode,
  phcSWReset,
  phcArticChipIdleMode,
  phcClearArticInterruptLines,
  phcReadRxBuffer,
  phcSetTransparentMode,
  phcArgos3RxMode,
  phcReadInterruptLines,
  phcSet1MesRx,
  phcReadINTReg,
};
inline constexpr int kPtHessalCommandCount = 45;

// Whether a command goes back to idle when its operation returns, or runs again until the
// user gives another command.
enum class TArgosAfterwards : std::uint8_t { Done, Repeats };
TArgosAfterwards AfterwardsOf(TPtHessalCommand command);

// The step log and the buffer messages of the driver. The driver calls it on the worker
// thread; the window takes what is new on its own thread.
class ArgosControllerLog : public IPtHessalReportLog {
 public:
  // Buffer messages not yet taken by the window are held up to this many.
  static constexpr std::size_t kMaxPendingBufferMessages = 204701;
  static constexpr std::string_view kDoneBanner[3] = {"********************", "********Done********",
                                                      "********************"};

  // `changed` is called (on the calling thread) after each new step line or buffer message.
  explicit ArgosControllerLog(std::function<void()> changed = {});

  void AddBufferMessage(const std::string& text) override;
  void BeginStep(const std::string& text) override;
  void EndStep(bool result) override;

  void ResetDepth();
  void AddLine(std::string text);
  void AddDoneBanner();

  TSyncedStringList& Steps() { return steps_; }
  // The buffer messages that came since the last call, in arrival order; when more came
  // than the store holds, a line says how many were dropped.
  std::vector<std::string> TakeBufferMessages();

 private:
  void Changed() const;

  std::function<void()> changed_;
  TSyncedStringList steps_{1024};
  int depth_ = 0;  // worker thread only
  std::mutex bufferMutex_;
  std::deque<std::string> buffer_;
  std::size_t dropped_ = 0;
};

// What the worker tells its window, on the worker thread.
class ArgosWorkerEvents {
 public:
  virtual ~ArgosWorkerEvents() = default;
  // A command is about to run.
  virtual void CommandStarting(TPtHessalCommand command) = 0;
  // The worker has finished what it was given and waits.
  virtual void WentIdle() = 0;
};

// Runs the driver's operations one command at a time. A command given while another runs
// replaces it once the running operation returns; Stop returns to idle and cuts the running
// operation short at its next pause.
class TArgosWorker {
 public:
  // A repeating command whose operation keeps failing is given up after this many rounds.
  static constexpr int kMaxFailedRounds = 3;
  static constexpr int kRepeatPauseMs = 1000;

  TArgosWorker(TPtHessal& hessal, ArgosControllerLog& log, ArgosWorkerEvents& events);
  ~TArgosWorker();
  TArgosWorker(const TArgosWorker&) = delete;
  TArgosWorker& operator=(const TArgosWorker&) = delete;

  // Takes `command` when `last` is phcDone or still the current command.
  void SetCommand(TPtHessalCommand command, TPtHessalCommand last = TPtHessalCommand::phcDone);
  void Stop();
  bool IsDone() const;
  TPtHessalCommand Current() const;

  void SetReceiveDelay(std::uint16_t seconds);
  void SetTxInterval(std::uint32_t seconds);

 private:
  struct Params {
    std::uint16_t receiveDelay;
    std::uint32_t txInterval;
  };
  void Execute();
  // Waits while idle; the next command to run, or phcDone when the worker is to end.
  TPtHessalCommand NextCommand();

  TPtHessal& hessal_;
  ArgosControllerLog& log_;
  ArgosWorkerEvents& events_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  TPtHessalCommand command_ = TPtHessalCommand::phcDone;
  bool terminated_ = false;
  bool killed_ = false;  // the driver was stopped and must be re-armed before it runs again
  bool idleReported_ = false;
  int failedRounds_ = 0;
  Params params_{60, 60};
  std::thread thread_;
};

}  // namespace velmora
