/*
 * Carries a measurement start from the first identity command to the files saved afterwards, on a
 * thread that StartThread owns. A step that can stop the start reports its failure and returns
 * false, and StartMeasurementSequence ends at the first false. The steps share the session's
 * settings image: it is built, completed with start time, battery and group registers, given its
 * CRC and then sent, so nothing may change it between the CRC and the write. Cancel comes from
 * outside the worker's thread and reaches the steps through a flag and the link's delay.
 */
#include "setup/start_sequence.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "core/setup_model_rows.h"
#include "core/link_model_rows.h"
#include "core/model_set.h"
#include "core/application_type.h"
#include "core/byte_files.h"
#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/register_operations.h"
#include "core/time_arithmetic.h"
#include "core/utc.h"
#include "link/clock_write_read.h"
#include "link/erase_log.h"
#include "setup/battery_estimate.h"
#include "setup/encoder_context.h"
#include "setup/settings_dump.h"
#include "setup/settings_encoder.h"
#include "setup/start_registers.h"
#include "link/recorder_commands.h"

namespace velmora {

namespace {

constexpr int kEditionWithoutGroups = 10;
constexpr uint8_t kCmdSimulationData = 95;
constexpr std::size_t kSimulationBlock = 256;
constexpr uint8_t kRunNormal = 0;
constexpr uint8_t kRunSimulation = 2;
constexpr std::size_t kRegArticHeader = 285;
constexpr std::size_t kRegArticCrc = 291;

constexpr uint32_t kErrorBox = MB_ICONERROR | MB_SETFOREGROUND;

}  // namespace

StartWorker::StartWorker(LinkSession& link, RecorderSession& session, StartProgress& progress, StartShell& shell,
                         StartEraseSteps& erase, TMeasurementDefinition& def, StartOptions options)
    : link_(link),
      session_(session),
      progress_(progress),
      shell_(shell),
      erase_(erase),
      def_(def),
      options_(std::move(options)) {}

int StartWorker::type() const { return CurrentLogger(session_).TypeNr(); }
int StartWorker::firmware() const { return CurrentLogger(session_).RecVersion(); }
TDateTime StartWorker::now() const { return options_.now ? options_.now() : Now(); }
// The PC clock in the recorder's time base: UTC for the recorder that keeps UTC, whose
// definition holds its start in UTC too.
TDateTime StartWorker::recorderNow() const { return TUtc::Supported(type()) ? TUtc::LocalTimeToUtcTime(now()) : now(); }
bool StartWorker::oldProtocol() const { return UsesOldSerialProtocol(type(), session_.gType0OldSerial); }

// The flag is set before the delay is cancelled, so a wait that ends because of this call already
// finds it true. Run clears the delay's cancel state but not this flag, so a Cancel pressed very
// early still counts in Erase and in the waits.
void StartWorker::Cancel() {
  userCancelled_.store(true);
  link_.gDelay.Cancel();
}

// Catches whatever the sequence throws, because an exception that left the thread function would
// end the program through std::terminate. The delay and the buttons are put back after success and
// failure alike, but the window is closed only after success.
void StartWorker::Run() {
  link_.gDelay.ClearCanceled();
  progress_.stopEnabled(false, false);
  progress_.cancelVisible(true);
  try {
    success_ = StartMeasurementSequence();
  } catch (const std::exception& e) {
    success_ = false;
    RegisterEvent(std::string("EXCEPTION NMS thread\r\n") + e.what() + "\r\nEND EXCEPTION");
    // The log stays open after a failure, so the user reads why.
    line(e.what());
  } catch (...) {
    success_ = false;
    RegisterEvent("EXCEPTION NMS thread\r\nunknown error\r\nEND EXCEPTION");
  }
  // The link outlives this run, so a late Cancel must not stay behind and cut short the next delay
  // on it.
  link_.gDelay.Reset();
  link_.gDelay.ClearCanceled();
  progress_.cancelVisible(false);
  if (success_) {
    progress_.stopEnabled(true, true);
    progress_.closeOk();
  } else {
    progress_.stopEnabled(true, false);
  }
}

// Built anew for each entry, so the time is that of the entry and not of the start's beginning.
// The erase counters stay at their defaults here; reportErase fills them in.
StartLogContext StartWorker::logContext() const {
  StartLogContext c;
  c.programDir = shell_.ProgramDir();
  c.typeFileName = std::string(gTypeFileNames[CurrentLogger(session_).TypeNr()]);
  c.recorderName = CurrentLogger(session_).RecorderName;
  c.sequenceNumber = session_.gNewSequenceNumber;
  c.now = now();
  c.formats = options_.formats;
  c.mddFileBase = session_.gMddFileBase;
  c.recorderFileBase = session_.gRecorderFileBase;
  return c;
}

void StartWorker::report(int code) { reportErase(code, {}); }

void StartWorker::reportErase(int code, const EraseProgressCounters& where) {
  // Erase looks at this code to learn whether the erase routine has already reported its failure,
  // so it is stored even if the report file cannot be written.
  failureCode_ = code;
  StartLogContext c = logContext();
  c.erase = where;
  const StartReportResult r = WriteStartErrorReport(c, code);
  if (!r.error.empty()) {
    reportError_ = r.error;
    RegisterEvent(r.error);
    ShowMessageBox("File handle error", r.error, MB_ICONWARNING | MB_SETFOREGROUND);
  }
}

void StartWorker::endSession() { link_.EndSession(type()); }

void StartWorker::failComError() {
  RegisterEvent("Failed to start recorder (" + CurrentLogger(session_).RecorderName + ") in measurement mode");
  endSession();
  TComHost::ComErrorInfo(link_.gComError, "");
}

// The link session is ended before the box appears, so it does not stay open while the user reads.
void StartWorker::fail(std::string_view caption, std::string_view text) {
  RegisterEvent("Failed to start recorder (" + CurrentLogger(session_).RecorderName + ") in measurement mode");
  endSession();
  ShowMessageBox(caption, text, kErrorBox);
}

// The callbacks hold this worker's pointer, so the host must not outlive it. The cancel state is
// asked afresh at each call.
StartEraseHost StartWorker::eraseHost() {
  return {link_,
          session_,
          [this](std::string s) { line(std::move(s)); },
          [this](std::string s) { last(std::move(s)); },
          [this] { return userCancelled_.load(); },
          [this](int code, const EraseProgressCounters& where) { reportErase(code, where); }};
}

// The order of the steps is binding. BuildImage starts from the registers read back and would wipe
// out anything set in the image earlier. The start time comes after the slow tests and the erase,
// so that its delay is still right when the settings are written. BatteryRegisters copies
// registers that the start time fills, and StoreCrc must see the finished image.
bool StartWorker::StartMeasurementSequence() {
  session_.gRecorderOpFailed = false;
  session_.gNmsAborted = false;
  link_.gDelay.Reset();
  // The sequence files are named first, so that the failure report of any step
  // goes to this start's files and never to those of an earlier one.
  const unsigned lastKnown = shell_.LastUplMeasNr();
  // The numbers run from 1 to 65535: 41 is followed by 42, and 65535 by 1, so 0 is not given out.
  session_.gNewSequenceNumber = lastKnown >= 65535 ? 1 : uint16_t(lastKnown + 1);
  session_.gMddFileBase =
      (shell_.DataPath() / (std::to_string(session_.gNewSequenceNumber) + CurrentLogger(session_).RecorderName)).string();
  if (!Identity() || !IdentityTest() || !ClockTest() || !InterruptTest() || !Erase()) return false;
  BuildImage();
  if (!ArticProgramStep()) return false;
  if (!StartTime() || !SynchronizationWait()) return false;
  BatteryRegisters();
  if (!Group()) return false;
  StoreCrc();
  if (!WriteSettings()) return false;
  TrimClock();
  if (!WritePcClock() || !CompareReadBack() || !ClearRam() || !StartCommand()) return false;
  SaveFiles();
  Finish();
  return true;
}

// The reply stays in the link's I/O buffer, where IdentityTest reads it, so no other command may
// come between the two steps.
bool StartWorker::Identity() {
  line("Retrieving recorder ID");
  const bool ok = gMultiIntervalTypes[TLoggerType(type())] ? link_.SendCommand(kCmdIdentity, 4)
                                                           : link_.SendCommandNoAck(kCmdIdentity, 4);
  if (!ok) {
    last("Retrieving recorder ID..\tFault");
    report(sfIdentity);
    failComError();
    return false;
  }
  last("Retrieving recorder ID..\tOK");
  return true;
}

bool StartWorker::IdentityTest() {
  line("Testing recorder ID");
  if (!CheckRecorderId(link_.gIoBuffer, session_)) {
    last("Testing recorder ID..\t\tFault");
    shell_.SetStatusBar("", 2);
    ShowMessageBox("Recorder ID Error", "The ID does not match", kErrorBox);
    report(sfIdentityTest);
    endSession();
    return false;
  }
  last("Testing recorder ID..\t\tOK");
  return true;
}

// Result 0 means that the clock comparison failed and 1 that the link failed; other values pass.
// The two failures get different codes, and only the link failure shows the communication error.
bool StartWorker::ClockTest() {
  const uint8_t result = TestClockWriteRead(
      link_, [this](const std::string& s) { last(s); }, [this](const std::string& s) { line(s); },
      options_.clockCommandDelay, session_);
  if (result == 0) {
    session_.gRecorderOpFailed = true;
    shell_.SetStatusBar("", 2);
    ShowMessageBox("CLK Write/Read Error",
                   "The CLK test failed!\rPlease try the \"Start new measurement sequence\" operation again",
                   kErrorBox);
    report(sfClockCompare);
    return false;
  }
  if (result == 1) {
    report(sfClockFault);
    failComError();
    return false;
  }
  return true;
}

bool StartWorker::InterruptTest() {
  if (!TestsInterrupt(type(), firmware())) return true;
  line("Testing Interrupt in MCU");
  if (!link_.SendCommandAckStatus(kCmdInterrupt)) {
    last("Testing Interrupt in MCU..\tFault");
    report(sfInterrupt);
    failComError();
    return false;
  }
  last("Testing Interrupt in MCU..\tOK");
  link_.gDelay.Delay(1000);
  return true;
}

// Reduces the erase routine's results to done, cancelled or failed, and makes sure that a report
// exists before the user is told. The report comes first because fail ends the link session and
// opens a box.
bool StartWorker::Erase() {
  StartEraseHost host = eraseHost();
  uint8_t result = erase_.SmartErase(host);
  // A data-echo error is a fault, not a cancel; so is a 0 the user did not ask for.
  if (result == kEraseDataEchoError || (result == kEraseCancelled && !userCancelled_.load())) result = kEraseFailed;
  // Only the chip erases name their failure; a failed block erase or memory probe still leaves
  // this attempt's report and start-log line, so no earlier attempt's report stands for it.
  if (result != kEraseDone && failureCode_ == sfNone) report(sfUnnamed);
  if (result == kEraseCancelled) {
    fail("NMS operation terminated", "The Erase operation was cancelled by user");
    return false;
  }
  if (result == kEraseFailed) {
    fail("Erase operation failed", "Please reconnect with the recorder and try again");
    return false;
  }
  return true;
}

// Registers that the encoder does not set keep the values read back from the recorder, apart from
// the status registers cleared here. The heart filter is chosen before the encoder context is
// taken from the session, so the context can reflect that choice.
void StartWorker::BuildImage() {
  CopyReadBackToSettings(session_);
  ClearSettingsStatusRegisters(session_);
  ChooseCorrectionHeartFilter(
      CurrentLogger(session_), def_.gNmsCalcType, [this] { return shell_.LoadCorrectionHeartFilter(); }, session_);
  EncoderContext context = ProgramEncoderContext(session_);
  // These two values replace what the context took from the session, so the image carries this
  // start's number and the group size the shell gives.
  context.newSequenceNumber = session_.gNewSequenceNumber;
  context.groupMemberCount = shell_.GroupMemberCount();
  EncodeMeasurementSetup(session_.gSettingsImage, def_, CurrentLogger(session_), context);
  // Written after the general encoding, so that it cannot overwrite the GPS registers.
  if (IsGpsModel(type())) WriteGpsSettingsToImage(def_.gGpsSettings, session_);
}

// Passes at once unless the recorder is a satellite tag in run mode 0 or 2. The registers it fills
// must be set after BuildImage and before StoreCrc. The header begins at 285 and the CRC at 291,
// so a header longer than 6 bytes would run into the CRC.
bool StartWorker::ArticProgramStep() {
  const uint8_t mode = def_.NmsSatTagSettings.RunMode;
  if (!IsSatelliteTagModel(type()) || (mode != kRunNormal && mode != kRunSimulation)) return true;
  line("Write artic program to recorder");
  std::string error;
  const std::optional<ArticProgram> program = shell_.WriteArticProgram(link_, error);
  if (!program) {
    // The load's own message, as a line. The attempt still leaves its report and start-log
    // line, so no earlier attempt's report stands for it.
    last("Write artic program to recorder..\t\tFault");
    if (!error.empty()) line(error);
    report(sfUnnamed);
    return false;
  }
  for (std::size_t i = 0; i < program->header.size(); ++i)
    session_.gSettingsImage[kRegArticHeader + i] = program->header[i];
  for (std::size_t i = 0; i < program->crc.size(); ++i) session_.gSettingsImage[kRegArticCrc + i] = program->crc[i];
  session_.gSettingsImage[317] = program->major;
  session_.gSettingsImage[318] = program->minor;
  last("Write artic program to recorder..\t\tOK");
  return true;
}

bool StartWorker::UploadSimulationData() {
  std::vector<uint8_t> data;
  if (!ReadByteListFile(shell_.SimulationDataFile(), data)) return false;
  // The integer division cuts the data down to whole blocks of 256 bytes: 1000 bytes become 768,
  // and a file shorter than one block leaves nothing.
  data.resize(data.size() / kSimulationBlock * kSimulationBlock);
  return link_.SendDataBlocks(kCmdSimulationData, data);
}

// Chooses between the two forms of start time and leaves relativeStart_ and syncTarget_ for
// SynchronizationWait. The absolute form needs no target, because its wait already takes place
// inside CheckAbsoluteStartTime.
bool StartWorker::StartTime() {
  relativeStart_ = UsesRelativeStart(CurrentLogger(session_), session_);
  if (relativeStart_) {
    const RelativeStartResult r = EncodeRelativeStartTime(
        session_.gSettingsImage, CurrentLogger(session_), {def_.StartDateTime(), recorderNow(), session_.NmsExtraDelay});
    if (!r.accepted) {
      if (!r.refusal.caption.empty())
        ShowMessageBox(r.refusal.caption, r.refusal.text, kErrorBox);
      else
        ShowMessageBox("Synchronizing error",
                       "Start time is invalid!\rPlease set the start time again, to at least 3min future time",
                       kErrorBox);
      def_.NmsMultiMode = false;
      session_.gNmsAborted = true;
      report(sfStartTime);
      return false;
    }
    syncTarget_ = r.syncTarget;
    return true;
  }
  StartTimeServices services;
  services.now = [this] { return recorderNow(); };
  // The cast to 16 bits loses nothing: the longest wait asked for is 70 - 51 = 19 seconds, or
  // 19000 ms.
  services.delay = [this](int ms) { link_.gDelay.Delay(uint16_t(ms)); };
  services.showBox = [](const std::string& caption, const std::string& text) {
    ShowMessageBox(caption, text, kErrorBox);
  };
  services.fail = [this](int code) {
    session_.gNmsAborted = true;
    report(code);
  };
  // Both sources are asked, since a Cancel sets the worker's flag as well as the delay's own
  // state.
  services.cancelled = [this] { return link_.gDelay.Canceled() || userCancelled_.load(); };
  const uint8_t result =
      CheckAbsoluteStartTime(session_.gSettingsImage, def_, CurrentLogger(session_), session_.NmsExtraDelay, services);
  // A Cancel in the wait for the delay seconds ends the start as one in the synchronisation wait does.
  if (result == kStartTimeWaitCancelled) report(sfStartDelay);
  return result == kStartTimeWritten;
}

// Waits for the full date-time of the target, so a target after midnight ends
// the wait too; Cancel ends it at once.
bool StartWorker::SynchronizationWait() {
  if (!relativeStart_) return true;
  const std::string head = "Synchronizing delay [sec]:";
  line(head);
  link_.gDelay.Reset();
  // The target lies less than a minute ahead, so a first value of 200 makes the first pass print
  // the remaining time.
  long shown = 200;
  for (;;) {
    if (link_.gDelay.Canceled() || userCancelled_.load()) {
      report(sfStartDelay);
      return false;
    }
    const TDateTime t = recorderNow();
    if (t >= syncTarget_) {
      last(head + "\t0");
      return true;
    }
    // Rounding down shows 34 while 34.9 seconds remain. The line is rewritten only when this
    // number drops, not on each pass of the loop.
    const long remaining = std::lround(std::floor((syncTarget_ - t) * 86400.0));
    if (remaining < shown) {
      shown = remaining;
      last(head + "\t" + std::to_string(remaining % 60));
    }
    // A short pause keeps the wait precise without holding a processor.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

// A rechargeable recorder that is fully charged gets 255 in registers 16 and 17, and the word at
// 33 goes up by one, from 65535 back to 0. Registers 18 to 20, the day, month and year of the
// programming moment, are copied to 35 to 37, so StartTime must have run before. In other cases
// registers 16 and 17 take the shell's estimate.
void StartWorker::BatteryRegisters() {
  RegisterImage& image = session_.gSettingsImage;
  const TMBC_RES charged = session_.MBCalcResult.get();
  if (CurrentLogger(session_).IsReChargeableType() && session_.gRechargeable && charged.BatteryFullyCharged) {
    image[16] = 255;
    image[17] = 255;
    image.setWordAt(33, uint16_t(image.wordAt(33) + 1));
    image[35] = image[18];
    image[36] = image[19];
    image[37] = image[20];
    return;
  }
  const TMBC_RES estimate = shell_.EstimateBatteryAndMemory();
  image[16] = estimate.BLN_L;
  image[17] = estimate.BLN_H;
}

// Recorders that are not radio models pass without a group, and so does the edition named by the
// constant. ApplyGroup gets the image itself and may change it, which is why this step comes
// before StoreCrc.
bool StartWorker::Group() {
  if (!IsRadioModel(type()) || int(gApplicationType) == kEditionWithoutGroups) return true;
  std::string caption, text;
  if (shell_.ApplyGroup(session_.gSettingsImage, def_, session_.gNewSequenceNumber, caption, text)) return true;
  ShowMessageBox(caption, text, kErrorBox);
  report(sfSettingsWrite);
  return false;
}

void StartWorker::StoreCrc() {
  const TLoggerType t = CurrentLogger(session_).TypeNr();
  const uint16_t crc = SettingsImageCrc(session_.gSettingsImage, t, session_);
  StoreImageCrc(session_.gSettingsImage, crc, gTypeTable[t].CRCA);
  line("The CRC number is = \t" + std::to_string(crc));
}

bool StartWorker::WriteSettings() {
  // MeasureProgrammingDelay counts from this moment, so it must be taken before the first byte
  // goes out.
  writeStart_ = now();
  line("New settings to recorder");
  const auto& logger = CurrentLogger(session_);
  const int maxInd = logger.GetMaxIndSize(session_);
  bool ok;
  // There are three routes. The old protocol sends the whole image and checks its echo, firmware
  // that takes whole settings gets the same image with an acknowledgement, and the others get only
  // the header under their model's own command. Each route fills the I/O buffer just before its
  // send, because the send works from that buffer.
  if (oldProtocol()) {
    CopySettingsToIoBuffer(link_.gIoBuffer, session_);
    ok = link_.SendCommandEchoedData(kCmdSettings, maxInd, 2, false);
  } else if (TakesWholeSettings(type(), firmware())) {
    CopySettingsToIoBuffer(link_.gIoBuffer, session_);
    ok = link_.SendCommandAckedData(kCmdSettings, maxInd, 1);
  } else {
    CopySettingsHeaderToIoBuffer(link_.gIoBuffer, session_);
    const uint8_t cmd = gTypeTable[logger.TypeNr()].CmHNr;
    const int header = logger.GetHIndSize();
    if (HasOldSerialHeader(type()) && session_.gType2OldSerial)
      ok = link_.SendCommandEchoedData(cmd, header, 2, true);
    else if (firmware() >= gLayoutMinVersion[logger.TypeNr()])
      ok = link_.SendCommandAckedData(
          cmd, HoldsOldHeartFirmwareFlag(type()) && session_.gOldFwType19 ? gHrWriteLen : header, 1);
    else
      ok = link_.SendCommandAckedData(cmd, header, 2);
  }
  // For these recorders the outcome of the send does not decide. CompareReadBack makes the same
  // exception for its comparison.
  if (HasUncheckedSettingsWrite(type(), firmware())) ok = true;
  if (!ok) {
    last("New settings to recorder..\tFault");
    if (link_.gComError == ceWrongData) {
      TComHost::ComErrorInfo(link_.gComError, "");
      ShowMessageBox("Data echo error",
                     "Starting the recorder failed!\rPlease retry the \"Recorder\\Start new measurement sequence\" "
                     "operation",
                     kErrorBox);
      report(sfSettingsWrite);
    } else {
      report(sfSettingsWrite);
      failComError();
    }
    return false;
  }
  last("New settings to recorder..\tOK");
  return true;
}

// Tries three times at most. Failure is reported and the user is warned about drift, but the start
// goes on, which is why this step returns nothing. If the remaining steps succeed, Finish sets the
// failure code back to 0.
void StartWorker::TrimClock() {
  if (HasFixedClock(type())) return;
  line("Trim settings to CLK");
  StartEraseHost host = eraseHost();
  const uint8_t trim = gClockTrimValues[CurrentLogger(session_).TypeNr()];
  for (int attempt = 0; attempt < 3; ++attempt)
    if (erase_.WriteClockTrim(host, trim, !oldProtocol())) {
      last("Trim settings to CLK..\tOK");
      return;
    }
  last("Trim settings to CLK..\tFault");
  report(sfClock);
  RegisterEvent("Trim test failed (" + CurrentLogger(session_).RecorderName + ")");
  ShowMessageBox("Trim test failed", "Recorder can drift more than defined in specification",
                 MB_ICONWARNING | MB_SETFOREGROUND);
}

// The clock is read after the settings and the trim have been sent, so the time those steps took
// does not make the recorder's clock late.
bool StartWorker::WritePcClock() {
  PutPcClockInIoBuffer(link_.gIoBuffer, now(), session_);
  line("PC-clock settings to recorder");
  if (!link_.SendCommandEchoedData(kCmdPcClock, 6, 1, !oldProtocol())) {
    last("PC-clock settings to recorder..\tFault");
    report(sfClock);
    failComError();
    return false;
  }
  last("PC-clock settings to recorder..\tOK");
  return true;
}

// Reads the registers back over the link and compares them with the image that was sent. It passes
// unread when the option is off or the recorder skips this step.
bool StartWorker::CompareReadBack() {
  if (!options_.compareRidInSnms || SkipsSettingsReadBack(type(), firmware())) return true;
  line("Testing recorder settings:");
  line("  Retrieving RID");
  const int maxInd = CurrentLogger(session_).GetMaxIndSize(session_);
  const bool ok = oldProtocol() ? link_.SendCommandNoAck(kCmdReadRid, maxInd) : link_.SendCommand(kCmdReadRid, maxInd);
  if (!ok) {
    last("  Retrieving RID..\t\tFault");
    report(sfRidRead);
    failComError();
    return false;
  }
  last("  Retrieving RID..\t\tOK");
  // The reply has to leave the shared I/O buffer before the comparison, which works on the
  // session's read-back image.
  CopyIoBufferToImage(link_.gIoBuffer, session_.gRidReadBack, session_);
  line("  Making a comparison test");
  const bool same = CompareSettingsWithReadBack(session_) || HasUncheckedSettingsWrite(type(), firmware());
  if (!same) {
    session_.gRecorderOpFailed = true;
    last("  Making a comparison test..\tFault");
    ShowMessageBox("Comparison Error",
                   "The comparison test failed!\rRegister nr: " + std::to_string(session_.gFirstDifferentRegister) +
                       "  \rPlease try the \"Start new measurement sequence\" operation again",
                   kErrorBox);
    report(sfRidCompare);
    return false;
  }
  last("  Making a comparison test..\tOK");
  return true;
}

bool StartWorker::ClearRam() {
  line("Clearing RAM in recorder");
  const bool ok = oldProtocol() ? link_.SendCommandGetStatus(kCmdClearRam) : link_.SendCommandAckStatus(kCmdClearRam);
  if (!ok) {
    last("Clearing RAM in recorder..\tFault");
    report(sfClearRam);
    failComError();
    return false;
  }
  last("Clearing RAM in recorder..\tOK");
  return true;
}

bool StartWorker::StartCommand() {
  line("Initiating new meas. seq.");
  bool ok;
  if (oldProtocol()) {
    ok = link_.SendCommandGetStatus(kCmdStart);
  } else {
    if (PausesAfterStartStatus(type())) link_.gDelay.Delay(100);
    const bool simulation = IsSatelliteTagModel(type()) && def_.NmsSatTagSettings.RunMode == kRunSimulation;
    // The simulation data must be in the recorder before the start command. If the upload fails,
    // the && keeps the command from being sent.
    ok = (!simulation || UploadSimulationData()) && link_.SendCommandAckStatus(kCmdStart);
  }
  // Measured before the result is looked at, so that the time the user spends on the error box is
  // not counted as programming delay.
  MeasureProgrammingDelay();
  if (!ok) {
    last("Initiating new meas. seq...\tFault");
    ShowMessageBox("Initiation Error",
                   "The recorder was unable to start the measurement sequence\rPlease try the \"Start new "
                   "measurement sequence\" operation again",
                   kErrorBox);
    report(sfStartCommand);
    return false;
  }
  // Power stays on for bird models below firmware 6, and for models that keep cable power while
  // the cable is in use.
  const bool keepPower =
      (IsBirdModel(type()) && firmware() < 6) || (KeepsCablePower(type()) && link_.settings.gUseCable);
  if (gPowOnTypes[CurrentLogger(session_).TypeNr()] && !keepPower) link_.PowerOffComPort();
  last("Initiating new meas. seq...\tOK");
  return true;
}

// Takes the time since writeStart_ as the programming delay, which a later StartTime on this
// session subtracts. 3400 ms gives NmsMeasDD 3400 and an extra delay of 3 s; 400 ms gives 1000 and
// 0 s. A result of zero or less, or of 50 s and more, as after a change of the PC clock during the
// write, is dropped for a fixed value that depends on the protocol and model.
void StartWorker::MeasureProgrammingDelay() {
  const double d = std::round((now() - writeStart_) * kMsPerDay);
  if (d > 0 && d < 50000) {
    session_.NmsMeasDD = std::max<int32_t>(int32_t(d), 1000);
    session_.NmsExtraDelay = uint8_t(std::lround(d / 1000));
  } else {
    session_.NmsMeasDD = 0;
    if (oldProtocol())
      session_.NmsExtraDelay = 5;
    else if (HasShortDelayAbove12(type(), session_.gFwAbove12))
      session_.NmsExtraDelay = 1;
    else
      session_.NmsExtraDelay = gTypeTable[CurrentLogger(session_).TypeNr()].DT;
  }
}

void StartWorker::SaveFiles() {
  line("Saving the MDT,RDT files");
  const std::size_t registers = CurrentLogger(session_).GetMaxIndSize(session_);
  const std::string rdd = session_.gRecorderFileBase + ".RDD";
  const std::string mdd = session_.gMddFileBase + ".MDD";
  // The recorder is already measuring: each file is tried on its own, and what could not be
  // made is told below the step's line; the start stands.
  std::vector<std::string> problems;
  // Keeps the text of an exception and returns normally, so that one failed write does not prevent
  // the next.
  const auto attempt = [&problems](const auto& write) {
    try {
      write();
    } catch (const std::exception& e) {
      problems.emplace_back(e.what());
    }
  };
  attempt([&] { WriteSettingsDump(rdd, session_.gSettingsImage, registers); });
  attempt([&] { WriteSettingsDump(mdd, session_.gSettingsImage, registers); });
  FormatIntervalText(def_);
  session_.gNmsRunFlag = true;
  std::string nmsError;
  if (!shell_.WriteNmsReport(nmsError) && !nmsError.empty()) problems.push_back(nmsError);
  const bool summaries = shell_.WriteSetupSummary(session_.gRecorderFileBase + ".RDT") &&
                         shell_.WriteSetupSummary(session_.gMddFileBase + ".MDT");
  session_.gNmsRunFlag = false;
  last(summaries ? "Saving the MDT,RDT files..\tOK" : "Saving the MDT,RDT files..\tFault");
  // The listings are given the names of the dump files, so they come after the dumps written
  // above.
  attempt([&] { shell_.WriteRddListing(rdd, session_.gNewSequenceNumber); });
  attempt([&] { shell_.WriteMddListing(mdd); });
  // Held back until now, since a line added earlier would come between the step's line and the
  // call that completes it.
  for (std::string& problem : problems) line(std::move(problem));
}

void StartWorker::Finish() {
  if (int(gApplicationType) != kEditionWithoutGroups)
    shell_.RemoveRecorderPrompt(gPowOnTypes[CurrentLogger(session_).TypeNr()], 5);
  link_.KeepRecorderPowered();
  // TrimClock may have left its code here although the start succeeded, so the code is cleared
  // before the log gets its OK line.
  failureCode_ = 0;
  AppendStartLog(logContext(), 0);
  RegisterEvent("Recorder (" + CurrentLogger(session_).RecorderName + ") disconnected in measurement mode");
}

// The thread starts while the object is still being built, so worker_ and done_ must be declared
// before thread_. done_ is set only after Run has returned, when the result is final.
StartThread::StartThread(StartWorker& worker)
    : worker_(worker), thread_([this] {
        worker_.Run();
        done_.store(true);
      }) {}

// Destroying a std::thread that is still joinable ends the program, so this waits for the run to
// finish. It does not cancel the run, so the wait can last as long as the start does.
StartThread::~StartThread() {
  if (thread_.joinable()) thread_.join();
}

// The result is read only after the thread has ended. A second call skips the join and returns the
// same result.
bool StartThread::Join() {
  if (thread_.joinable()) thread_.join();
  return worker_.Success();
}

}  // namespace velmora
