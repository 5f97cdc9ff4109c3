/*
 * Runs the commands of the tag driver on a thread of their own and keeps the log they produce.
 * Callers set a command; the worker takes it in NextCommand, looks up its operation in the table,
 * runs it and then either repeats it or goes idle. The current command, its parameters and the
 * stop flag are guarded by one mutex, which is not held while an operation or an event handler
 * runs, so a command can be stopped or replaced meanwhile.
 */
#include "devices/argos_controller.h"

#include <array>
#include <exception>

namespace velmora {

namespace {

using C = TPtHessalCommand;
using A = TArgosAfterwards;

struct ArgosCommandParams {
  std::uint16_t receiveDelay;
  std::uint32_t txInterval;
};

using Operation = bool (*)(TPtHessal&, const ArgosCommandParams&);

// One command: the operation to run and whether it is repeated afterwards. The operation returns
// true for success, which matters only for commands that repeat.
struct ArgosCommandRow {
  C command;
  A afterwards;
  Operation run;  // none: nothing to run
};

// The driver operation of each command. The buffer commands have none: they end at once
// instead of keeping the worker busy with nothing.
const std::array<ArgosCommandRow, kPtHessalCommandCount> kCommands{{
    {C::phcDone, A::Done, nullptr},
    {C::phc82, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.Do82(); }},
    {C::phc84, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.Do84(); }},
    {C::phc87, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.Do87(); }},
    {C::phcSatelliteDetection, A::Done,
     [](TPtHessal& h, const ArgosCommandParams&) -> bool { h.DoSatelliteDetection(); }},
    {C::phcTxPackageToArticTxBuffer, A::Done,
     [](TPtHessal& h, const ArgosCommandParams&) { return h.TxPackageToArticTxBuffer(); }},
    {C::phcArticTransmitTxBufferAndSleep, A::Done,
     [](TPtHessal& h, const ArgosCommandParams&) { return h.ArticTransmitTxBufferAndSleep(); }},
    {C::phcFunctionalTest4, A::Done, [](TPtHessal& h, const ArgosCommandParams&) -> bool { h.FunctionalTest4(); }},
    {C::phcFunctionalTest4_5, A::Done, [](TPtHessal& h, const ArgosCommandParams&) -> bool { h.FunctionalTest4_5(); }},
    {C::phcFunctionalTest5, A::Done, [](TPtHessal& h, const ArgosCommandParams&) -> bool { h.FunctionalTest5(); }},
    {C::phcArticChipPowerOff, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.ArticChipPowerOff(); }},
    {C::phcArticChipPowerOn, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.ArticChipPowerOn(); }},
    {C::phcProgramArticChip, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.ProgramArticChip(); }},
    {C::phcPowerUpArticChipR1, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.StartArticR1(); }},
    {C::phcPowerUpArticChipR2, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.StartArticR2(); }},
    {C::phcWorkAround, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.WorkAround(); }},
    {C::phcReceiveDataFromSatellite, A::Repeats,
     [](TPtHessal& h, const ArgosCommandParams& p) { return h.ReceiveDataFromSatellite_(p.receiveDelay); }},
    {C::phcTransmitDataToArgos2_45, A::Repeats,
     [](TPtHessal& h, const ArgosCommandParams&) { return h.TransmitDataToArgos2_(45000); }},
    {C::phcTransmitDataToArgos2_Custom, A::Repeats,
     [](TPtHessal& h, const ArgosCommandParams& p) { return h.TransmitDataToArgos2_(p.txInterval * 1000); }},
    {C::phcTransmitDataToArgos3_45, A::Repeats,
     [](TPtHessal& h, const ArgosCommandParams&) { return h.TransmitDataToArgos3_(45000); }},
    {C::phcTransmitDataToArgos3_Custom2, A::Repeats,
     [](TPtHessal& h, const ArgosCommandParams& p) { return h.TransmitDataToArgos3_(p.txInterval * 1000); }},
    {C::phcBurnOn, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.BurnOn(); }},
    {C::phcBurnOff, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.BurnOff(); }},
    {C::phcBurnStatus, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.RequestBurnStatus(); }},
    {C::phcLomarMode, A::Repeats, [](TPtHessal& h, const ArgosCommandParams&) { return h.LomarMode(); }},
    {C::phcReadTxBuffer, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.TxPackageToPC(); }},
    {C::phcInteractiveTest, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.InteractiveTest(); }},
    {C::phcReadBufferConvertData, A::Done, nullptr},
    {C::phcReadBufferTestSurface, A::Done, nullptr},
    {C::phcReadBufferCalc2Min, A::Done, nullptr},
    {C::phcReadBufferCalcLight, A::Done, nullptr},
    {C::phcReadBufferCalcStat, A::Done, nullptr},
    {C::phcReadArticProgramVersion, A::Done,
     [](TPtHessal& h, const ArgosCommandParams&) { return h.ReadArticProgramVersion(); }},
    {C::phcReadSizeOfPXY, A::Done,
     [](TPtHessal& h, const ArgosCommandParams&) {
       std::vector<std::uint8_t> header(hessal::kProgramHeaderSize);
       return h.ReadArticProgramHeaderFromLogger(header);
     }},
    {C::phcArgos2TxMode, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.Argos2TxMode(); }},
    {C::phcArgos3TxMode, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.Argos3TxMode(); }},
    {C::phcSWReset, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.SWReset(); }},
    {C::phcArticChipIdleMode, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.ArticChipIdleMode(); }},
    {C::phcClearArticInterruptLines, A::Done,
     [](TPtHessal& h, const ArgosCommandParams&) { return h.ClearArticInterruptLines(); }},
    {C::phcReadRxBuffer, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.ReadRxBuffer(); }},
    {C::phcSetTransparentMode, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.SetTransparentMode(); }},
    {C::phcArgos3RxMode, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.Argos3RxMode(); }},
    {C::phcReadInterruptLines, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.ReadInterruptLines(); }},
    {C::phcSet1MesRx, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.Set1MesRx(); }},
    {C::phcReadINTReg, A::Done, [](TPtHessal& h, const ArgosCommandParams&) { return h.ReadINTReg(); }},
}};

// The command's value is used as the index, so the rows must stand in the order of the
// enumerators; the command field of a row is not compared. A value past the table makes at()
// throw.
const ArgosCommandRow& RowOf(C command) { return kCommands.at(std::size_t(command)); }

}  // namespace

TArgosAfterwards AfterwardsOf(TPtHessalCommand command) { return RowOf(command).afterwards; }

// --- log ---

ArgosControllerLog::ArgosControllerLog(std::function<void()> changed) : changed_(std::move(changed)) {}

void ArgosControllerLog::Changed() const {
  if (changed_) changed_();
}

// When the list is full the new message is counted instead of stored, so the oldest ones survive
// and memory stays bounded. Changed comes after the lock is released, so that its callback can
// call TakeBufferMessages.
void ArgosControllerLog::AddBufferMessage(const std::string& text) {
  {
    std::lock_guard lock(bufferMutex_);
    if (buffer_.size() < kMaxPendingBufferMessages)
      buffer_.push_back(text);
    else
      ++dropped_;
  }
  Changed();
}

// Indents by the depth before raising it, while EndStep lowers it first, so a result lines up with
// its step: an outer step and its True have no indent, a step inside it has two spaces.
void ArgosControllerLog::BeginStep(const std::string& text) {
  steps_.Add(std::string(std::size_t(2 * depth_), ' ') + text);
  ++depth_;
  Changed();
}

void ArgosControllerLog::EndStep(bool result) {
  if (depth_ > 0) --depth_;
  steps_.Add(std::string(std::size_t(2 * depth_), ' ') + (result ? "True" : "False"));
  Changed();
}

// Called before each round, because a step cut short by an exception may not reach its EndStep and
// would leave later lines indented.
void ArgosControllerLog::ResetDepth() { depth_ = 0; }

void ArgosControllerLog::AddLine(std::string text) {
  steps_.Add(std::move(text));
  Changed();
}

void ArgosControllerLog::AddDoneBanner() {
  for (std::string_view line : kDoneBanner) steps_.Add(std::string(line));
  Changed();
}

// The lost messages came after the stored ones, so their count goes last; it then starts again
// from 0 for the next batch.
std::vector<std::string> ArgosControllerLog::TakeBufferMessages() {
  std::lock_guard lock(bufferMutex_);
  std::vector<std::string> taken(std::make_move_iterator(buffer_.begin()), std::make_move_iterator(buffer_.end()));
  buffer_.clear();
  if (dropped_ > 0) {
    taken.push_back(std::to_string(dropped_) + " buffer messages were lost: they came faster than they were shown");
    dropped_ = 0;
  }
  return taken;
}

// --- worker ---

TArgosWorker::TArgosWorker(TPtHessal& hessal, ArgosControllerLog& log, ArgosWorkerEvents& events)
    : hessal_(hessal), log_(log), events_(events) {
  thread_ = std::thread([this] { Execute(); });
}

// Kill tells a running operation to give up, terminated_ makes NextCommand return, and the
// notification wakes an idle worker; the join relies on all three. The worker thread must not
// destroy its own object.
TArgosWorker::~TArgosWorker() {
  {
    std::lock_guard lock(mutex_);
    terminated_ = true;
    killed_ = true;
    hessal_.Kill();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// With last set, the change is made only if that command is still current: when phcBurnOn ends and
// phcBurnOff was set meanwhile, SetCommand(phcDone, phcBurnOn) changes nothing and phcBurnOff runs
// next. A running operation is not interrupted here; Stop does that.
void TArgosWorker::SetCommand(TPtHessalCommand command, TPtHessalCommand last) {
  {
    std::lock_guard lock(mutex_);
    if (command == C::phcDone && command_ == C::phcDone) return;
    if (last != C::phcDone && last != command_) return;
    command_ = command;
  }
  wake_.notify_all();
}

// Returns without waiting for the operation to end. The flag and Kill go together under the lock,
// so NextCommand cannot re-arm the driver between them.
void TArgosWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    command_ = C::phcDone;
    // The stop is remembered so that the driver is re-armed for the next command instead
    // of failing every later command.
    killed_ = true;
    hessal_.Kill();
  }
  wake_.notify_all();
}

// Tells whether a command is set, not whether the driver has returned: after Stop this is true at
// once, while the operation may still be unwinding.
bool TArgosWorker::IsDone() const {
  std::lock_guard lock(mutex_);
  return command_ == C::phcDone;
}

TPtHessalCommand TArgosWorker::Current() const {
  std::lock_guard lock(mutex_);
  return command_;
}

void TArgosWorker::SetReceiveDelay(std::uint16_t seconds) {
  std::lock_guard lock(mutex_);
  params_.receiveDelay = seconds;
}

void TArgosWorker::SetTxInterval(std::uint32_t seconds) {
  std::lock_guard lock(mutex_);
  params_.txInterval = seconds;
}

// Blocks until there is a command; phcDone comes back only on termination, which ends Execute. The
// command stays set, so a repeating one is returned again for its next round.
TPtHessalCommand TArgosWorker::NextCommand() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (terminated_) return C::phcDone;
    if (command_ != C::phcDone) {
      if (killed_) {
        hessal_.Rearm();
        killed_ = false;
      }
      idleReported_ = false;
      return command_;
    }
    if (!idleReported_) {
      idleReported_ = true;
      // The banner and the idle event are given without the lock, so a handler can call
      // SetCommand. A command may arrive in that time, so the state is checked again before
      // waiting.
      lock.unlock();
      log_.AddDoneBanner();
      events_.WentIdle();
      lock.lock();
      continue;
    }
    wake_.wait(lock);
  }
}

void TArgosWorker::Execute() {
  TPtHessalCommand last = C::phcDone;
  for (;;) {
    const TPtHessalCommand command = NextCommand();
    if (command == C::phcDone) return;
    if (command != last) failedRounds_ = 0;
    last = command;
    log_.ResetDepth();
    events_.CommandStarting(command);
    ArgosCommandParams params{};
    {
      // Read anew for each round, so a changed interval applies from the next round, and one set
      // by the CommandStarting handler still applies to this one.
      std::lock_guard lock(mutex_);
      params = {params_.receiveDelay, params_.txInterval};
    }
    try {
      const ArgosCommandRow& row = RowOf(command);
      const bool ok = row.run ? row.run(hessal_, params) : true;
      if (row.afterwards == A::Repeats) {
        // A repeating operation returns when its set-up failed: a few more rounds after a
        // pause, then it is given up instead of hammering a tag that does not answer.
        failedRounds_ = ok ? 0 : failedRounds_ + 1;
        // With a limit of 3, say, two failures in a row each pause and repeat and the third gives
        // up; a success in between sets the count back to 0.
        if (failedRounds_ < kMaxFailedRounds) {
          if (!ok) hessal_.WaitOrAbort(kRepeatPauseMs);
          continue;
        }
        log_.AddLine("Given up after " + std::to_string(kMaxFailedRounds) + " failed rounds");
        failedRounds_ = 0;
      }
      SetCommand(C::phcDone, command);
    } catch (const TPtHessalAbort&) {
      // Stopped: Stop has set the worker idle, or a new command follows.
      last = C::phcDone;
    } catch (const std::exception& e) {
      // An error is reported and ends the command: it is not run again and again.
      log_.AddLine(e.what());
      SetCommand(C::phcDone, command);
    }
  }
}

}  // namespace velmora
