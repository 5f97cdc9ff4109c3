#pragma once
// Start a new measurement sequence: the worker that programs the connected
// recorder with the measurement definition and sets it running. It reports
// through StartProgress only (the window queues the calls onto the GUI
// thread) and asks the main window through StartShell.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <string_view>
#include <thread>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/recorder_session.h"
#include "core/register_image.h"
#include "core/shared_records.h"
#include "link/link_session.h"
#include "setup/measurement_definition.h"
#include "setup/start_log.h"

namespace velmora {

// What the worker tells its progress window.
class StartProgress {
 public:
  virtual ~StartProgress() = default;
  virtual void addLine(std::string text) = 0;
  // Replaces the last line; appends when the window holds no line yet.
  virtual void replaceLastLine(std::string text) = 0;
  // Enables or disables "Close"; with `wait` the call returns once the window has done it.
  virtual void stopEnabled(bool enabled, bool wait) = 0;
  // Whether the window offers Cancel (only while the worker runs).
  virtual void cancelVisible(bool visible) { (void)visible; }
  // Closes the window with the OK result.
  virtual void closeOk() = 0;
};

// The satellite tag's transmitter-chip program, as written to the recorder.
struct ArticProgram {
  std::vector<uint8_t> header;  // copied into the image from register 285 on
  std::vector<uint8_t> crc;     // from register 291 on
  uint8_t major = 0, minor = 0;
};

// What the worker needs of the main window; calls block the worker until done.
class StartShell {
 public:
  virtual ~StartShell() = default;
  virtual void SetStatusBar(std::string_view text, int index) = 0;
  // The last sequence number the main window knows of the recorder.
  virtual unsigned LastUplMeasNr() = 0;
  // The recorder's data folder; the sequence files go there.
  virtual std::filesystem::path DataPath() = 0;
  // The program folder; the start logs go to its "log" folder.
  virtual std::filesystem::path ProgramDir() = 0;
  // The battery and memory estimate of the recorder as it is now.
  virtual TMBC_RES EstimateBatteryAndMemory() = 0;
  // The group step of the RF recorders with the definition `def` and the new sequence
  // number: false with the box's caption and text when the recorder does not fit its
  // group (code 7); otherwise the member's slot is written into `image`.
  virtual bool ApplyGroup(RegisterImage& image, const TMeasurementDefinition& def, uint32_t newSequence,
                          std::string& caption, std::string& text) = 0;
  // The recorders of the open group; -1 with no group open (the transmitter tells its
  // receiver how many recorders to listen for).
  virtual int GroupMemberCount() = 0;
  // Loads the satellite tag's transmitter program and writes it to the recorder; none with
  // the reason in `error` when either failed.
  virtual std::optional<ArticProgram> WriteArticProgram(LinkSession& link, std::string& error) {
    (void)link;
    error = "The transmitter program of the satellite tag is not available";
    return std::nullopt;
  }
  // The simulation data a satellite tag in simulation mode receives before its start.
  virtual std::filesystem::path SimulationDataFile() { return ProgramDir() / "SimulationTest.DAD"; }
  // The correction filter of the heart-rate recorders; true when one was loaded.
  virtual bool LoadCorrectionHeartFilter() = 0;
  // The battery and memory report (.NMS) of the definition; false with the reason.
  virtual bool WriteNmsReport(std::string& error) {
    (void)error;
    return true;
  }
  // The measurement-setup summary (.RDT/.MDT); true when written.
  virtual bool WriteSetupSummary(const std::string& fileName) {
    (void)fileName;
    return false;
  }
  // Register listings of the new dumps: the recorder's with the new sequence number, the sequence's.
  virtual void WriteRddListing(const std::string& rddFile, unsigned sequence) { (void)rddFile, (void)sequence; }
  virtual void WriteMddListing(const std::string& mddFile) { (void)mddFile; }
  // "Remove Recorder": returns when the user has closed it.
  virtual void RemoveRecorderPrompt(bool boxType, int timeoutSeconds) = 0;
};

// Where the erase and clock-trim routines report.
struct StartEraseHost {
  LinkSession& link;
  RecorderSession& session;
  std::function<void(std::string)> addLine;
  std::function<void(std::string)> lastLine;
  std::function<bool()> userCancelled;
  // Writes the failure report of an erase step with where it stopped.
  std::function<void(int code, const EraseProgressCounters& where)> fail;
};

// The memory erase and the clock trim of a start.
class StartEraseSteps {
 public:
  virtual ~StartEraseSteps() = default;
  // kEraseCancelled, kEraseFailed, kEraseDone or kEraseDataEchoError (a fault already shown).
  virtual uint8_t SmartErase(StartEraseHost& host) = 0;
  virtual bool WriteClockTrim(StartEraseHost& host, uint8_t trim, bool ack) = 0;
};

struct StartOptions {
  bool compareRidInSnms = true;
  std::uint16_t clockCommandDelay = 500;
  FormatSettings formats = FormatSettings::Invariant();
  std::function<TDateTime()> now;  // the local time; the PC clock when empty
};

class StartWorker {
 public:
  // Writes the recorder's new settings into `session`, which nothing else writes while it runs.
  StartWorker(LinkSession& link, RecorderSession& session, StartProgress& progress, StartShell& shell,
              StartEraseSteps& erase, TMeasurementDefinition& def, StartOptions options = {});

  // The thread body: runs the sequence, logs an unexpected error, then
  // closes the window on success or leaves it open with Close enabled.
  void Run();
  // The sequence itself.
  bool StartMeasurementSequence();
  // Cancel in the progress window.
  void Cancel();
  bool Success() const { return success_; }
  bool UserCancelled() const { return userCancelled_.load(); }
  int FailureCode() const { return failureCode_; }
  // Problems with the failure report or the start log, for the user.
  const std::string& ReportError() const { return reportError_; }

 private:
  bool Identity();
  bool IdentityTest();
  bool ClockTest();
  bool InterruptTest();
  bool Erase();
  void BuildImage();
  bool ArticProgramStep();
  bool UploadSimulationData();
  bool StartTime();
  bool SynchronizationWait();
  void BatteryRegisters();
  bool Group();
  void StoreCrc();
  bool WriteSettings();
  void TrimClock();
  bool WritePcClock();
  bool CompareReadBack();
  bool ClearRam();
  bool StartCommand();
  void MeasureProgrammingDelay();
  void SaveFiles();
  void Finish();

  void line(std::string text) { progress_.addLine(std::move(text)); }
  void last(std::string text) { progress_.replaceLastLine(std::move(text)); }
  void report(int code);
  void reportErase(int code, const EraseProgressCounters& where);
  StartLogContext logContext() const;
  void failComError();
  void fail(std::string_view caption, std::string_view text);
  void endSession();
  TDateTime now() const;
  TDateTime recorderNow() const;
  int type() const;
  int firmware() const;
  bool oldProtocol() const;
  StartEraseHost eraseHost();

  LinkSession& link_;
  RecorderSession& session_;
  StartProgress& progress_;
  StartShell& shell_;
  StartEraseSteps& erase_;
  TMeasurementDefinition& def_;
  StartOptions options_;
  std::atomic<bool> userCancelled_{false};
  bool success_ = false;
  int failureCode_ = 0;
  std::string reportError_;
  TDateTime syncTarget_ = 0;
  bool relativeStart_ = false;
  TDateTime writeStart_ = 0;
};

// Runs a worker on a thread of its own; Join waits and gives its result.
class StartThread {
 public:
  explicit StartThread(StartWorker& worker);
  ~StartThread();
  StartThread(const StartThread&) = delete;
  StartThread& operator=(const StartThread&) = delete;
  bool Join();
  // True once the worker has returned.
  bool Done() const { return done_.load(); }

 private:
  StartWorker& worker_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace velmora
