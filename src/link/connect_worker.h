#pragma once
// Connect and identify: wakes the recorder, reads its identity, makes its
// model the current one, reads its register image with checksum tests, its
// RAM and clock, and writes the recorder's files and reports.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/logger_type.h"
#include "link/connect_progress.h"
#include "link/connect_shell.h"
#include "link/link_session.h"
#include "core/recorder_session.h"

namespace velmora {

struct ConnectOptions {
  bool productionTest = false;
  bool baudTrimOn = false;
  std::uint32_t preferredBaud = 4800;
  std::uint16_t clockCommandDelay = 500;
  FormatSettings formats = FormatSettings::Invariant();
  int datDecimalPoint = 1;         // data-file decimal point choice: 1 point, else comma
  std::function<TDateTime()> now;  // the local time; the PC clock when empty
};

// The other baud rate tried for the models that answer at two rates.
std::uint32_t AlternativeBaudRate(int type);
bool IsDualBaudType(int type);

class ConnectWorker {
 public:
  // Writes what it finds out into `session`, which nothing else writes while it runs.
  ConnectWorker(LinkSession& link, RecorderSession& session, ConnectProgress& progress, ConnectShell& shell,
                ConnectOptions options = {});

  // The thread's work: runs the connection, shows an unexpected error, and
  // ends the progress window with 1 (connected) or 3.
  void Run();
  bool Success() const { return success_; }

 private:
  void ConnectAndRetrieveId();
  bool Connect(int& attempt);
  bool ReadIdentity(TLoggerType& found);
  bool ConfirmType(TLoggerType found);
  bool ConfirmRecorderType(TLoggerType found);
  bool ReadRid();
  void PrepareFiles();
  bool ReadRam();
  void TestPowerDown();
  void ComputeMemoryInUse();
  void EvaluateState();
  void ReadClock();
  void WriteFilesAndReports();
  void ShowStateMessages();
  void UpdateSettings();
  void LoadCalibrationOfRid();
  void CheckMemoryBytesUsed();

  bool sendOld(std::uint8_t cmd, int n);
  void wait(std::uint16_t ms) { link_.gDelay.Delay(ms); }
  void line(std::string text) { progress_.addLine(std::move(text)); }
  void publish() { progress_.sessionChanged(session_); }
  void last(std::string text) { progress_.replaceLastLine(std::move(text)); }
  void ReportConnectFault();
  void EndSessionAndReportConnectFault();
  void EndSession();
  TDateTime now() const;
  std::span<const std::uint8_t> ram() const { return link_.gIoBuffer; }
  int type() const;
  int firmware() const;

  LinkSession& link_;
  RecorderSession& session_;
  ConnectProgress& progress_;
  ConnectShell& shell_;
  ConnectOptions options_;
  bool success_ = false;
  bool rerunDone_ = false;
  std::string savedConnectionTime_;
  std::uint8_t pssm_ = 0;
  std::int64_t memoryBytes_ = 0;
  TDateTime transmissionTime_ = 0;  // as the recorder INI left the program's definition
};

// Runs a worker on a thread of its own; Join waits for it and gives whether the
// recorder was connected.
class ConnectThread {
 public:
  ConnectThread(LinkSession& link, RecorderSession& session, ConnectProgress& progress, ConnectShell& shell,
                ConnectOptions options = {});
  ~ConnectThread();
  ConnectThread(const ConnectThread&) = delete;
  ConnectThread& operator=(const ConnectThread&) = delete;
  bool Join();

 private:
  ConnectWorker worker_;
  std::thread thread_;
};

}  // namespace velmora
