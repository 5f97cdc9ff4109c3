#pragma once
// The total flash erase of model 12 for the production test: every page and then
// every sector, each tried up to five times, on a worker thread behind a window
// that lists the progress and that only the worker's result closes.
#include <atomic>
#include <thread>

#include "core/recorder_session.h"
#include "link/erase_log.h"
#include "link/link_session.h"

namespace velmora {

// The window of the erase. Calls come on the worker's thread; the window queues
// them onto the GUI thread.
class TotalFlashEraseProgress : public EraseLog {
 public:
  // The worker has ended: 1 closes the window (erased); 0 leaves it open with its
  // Close button enabled.
  virtual void finished(int result) = 0;
};

inline constexpr int kTotalFlashEraseFailed = 0;
inline constexpr int kTotalFlashEraseOk = 1;

class TotalFlashEraseWorker {
 public:
  // Keeps its progress in `session`, which nothing else writes while it runs.
  TotalFlashEraseWorker(LinkSession& link, RecorderSession& session, TotalFlashEraseProgress& progress);

  // The thread's work: erases, shows an unexpected error, and always reports the result.
  void Run();
  int Result() const { return result_.load(); }

 private:
  void EraseFlashPagesAndSectors();
  struct Loop;
  bool EraseUnits(const Loop& loop);
  void ReportEraseComFault();

  LinkSession& link_;
  RecorderSession& session_;
  TotalFlashEraseProgress& progress_;
  std::atomic<int> result_{kTotalFlashEraseFailed};
};

// Runs the worker on a thread of its own; Join waits and gives whether it erased.
class TotalFlashEraseThread {
 public:
  TotalFlashEraseThread(LinkSession& link, RecorderSession& session, TotalFlashEraseProgress& progress);
  ~TotalFlashEraseThread();
  TotalFlashEraseThread(const TotalFlashEraseThread&) = delete;
  TotalFlashEraseThread& operator=(const TotalFlashEraseThread&) = delete;
  bool Join();

 private:
  TotalFlashEraseWorker worker_;
  std::thread thread_;
};

}  // namespace velmora
