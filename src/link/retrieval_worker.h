#pragma once
// The data retrieval: checks the recorder's identity, keeps an earlier raw
// file as a numbered backup, transfers the memory into the raw data file,
// writes the retrieval report, converts, and writes the recorder's status
// back. Runs on a thread of its own behind the modal retrieval window.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/recorder_session.h"
#include "link/link_session.h"
#include "link/packet_retrieval.h"
#include "link/retrieval_progress.h"
#include "link/retrieval_shell.h"
#include "link/retrieval_status_bridge.h"

namespace velmora {

// Shared by the caller and the worker.
struct RRetrieveData {
  bool F9ON = false;   // test retrieval of exactly 1200 bytes, nothing after the transfer
  bool Recon = false;  // the main window's retrieve action: the user's byte count may apply
  int Result = 0;      // bytes received, as the transfer last reported them
  int ResultMax = 0;   // bytes requested
};

struct RetrievalOptions {
  FormatSettings formats = FormatSettings::Invariant();
  int datDecimalPoint = 1;
  std::function<TDateTime()> now;  // the local time; the PC clock when empty
  TRetrievalLimits limits;
  TDateTime transmissionTime = 0;  // the telemetry transmitter's defined transmission start
};

class RetrievalWorker {
 public:
  enum class Outcome { Succeeded, Stopped, Faulty, TooManyCrcErrors };

  // Writes what the retrieval finds out into `session`, which nothing else writes while it runs.
  RetrievalWorker(LinkSession& link, RecorderSession& session, RetrievalProgress& window, RetrievalShell& shell,
                  RRetrieveData& data, RetrievalOptions options = {});

  // The thread's work: runs the retrieval, reports an unexpected error, sets
  // the result and closes the window.
  void Run();
  Outcome outcome() const { return outcome_; }

 private:
  void DoExecute();
  bool CheckIdentity();
  bool DumpsMemory() const;
  int64_t StartPage() const;
  bool StartPageInData();
  void Transfer(const std::filesystem::path& rawFile);
  void AfterFailedTransfer();
  void IgnoreLateCancel();
  void ComputeCounts();
  bool WriteReport();
  void ReportLine(const std::string& step);
  bool Convert(const std::filesystem::path& dataFile);
  void CopyAxisStatistics();
  bool Reconnect();
  void WriteStatusBack();
  bool SendStatus(uint8_t status);
  void SaveMidWhenMissing();

  void line(std::string text) { window_.AddLine(std::move(text)); }
  void last(std::string text) { window_.LastLine(std::move(text)); }
  void wait(uint16_t ms) { link_.gDelay.Delay(ms); }
  void EndSession() { link_.EndSession(type()); }
  TDateTime now() const;
  int type() const;
  int firmware() const;

  LinkSession& link_;
  RecorderSession& session_;
  RetrievalProgress& window_;
  RetrievalShell& shell_;
  RRetrieveData& data_;
  RetrievalOptions options_;
  RetrievalStatusBridge status_;
  TRetrievalStats stats_;
  Outcome outcome_ = Outcome::Faulty;
  std::string context_;
};

// Runs a worker on a thread of its own; Join waits for it.
class RetrievalThread {
 public:
  RetrievalThread(LinkSession& link, RecorderSession& session, RetrievalProgress& window, RetrievalShell& shell,
                  RRetrieveData& data, RetrievalOptions options = {});
  ~RetrievalThread();
  RetrievalThread(const RetrievalThread&) = delete;
  RetrievalThread& operator=(const RetrievalThread&) = delete;
  void Join();
  RetrievalWorker::Outcome Outcome() const { return worker_.outcome(); }

 private:
  RetrievalWorker worker_;
  std::thread thread_;
};

// The retrieve action (GUI thread): resets the window, runs the worker while
// the window shows modally, shows the out-of-range warning, logs the outcome
// and returns the bytes received (0 or less: failure).
int RetrieveRecorderData(LinkSession& link, RecorderSession& session, RetrievalProgress& window, RetrievalShell& shell,
                         bool recon, bool f9on, RetrievalOptions options = {});

}  // namespace velmora
