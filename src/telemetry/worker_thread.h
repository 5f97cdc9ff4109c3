#pragma once
// The thread under a telemetry controller: it sleeps until activated, runs its
// cycle until deactivated, and lets the window know when its port exchange has
// ended, so that only one thread talks to the port at a time.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velmora {

class LinkSession;

class TelemetryWorkerThread {
 public:
  // `cycle` runs once per pass while active; `onWake` runs before the first cycle of each activation.
  TelemetryWorkerThread(LinkSession& link, std::function<void()> cycle, std::function<void()> onWake = {});
  ~TelemetryWorkerThread();
  TelemetryWorkerThread(const TelemetryWorkerThread&) = delete;
  TelemetryWorkerThread& operator=(const TelemetryWorkerThread&) = delete;

  // Wakes the thread into its active state.
  void Activate();
  // Puts the thread to sleep after its current cycle; a port exchange in progress is aborted
  // and has ended when this returns.
  void DeActivate();
  // Ends the thread (before the owner's members it uses go away).
  void Terminate();
  bool Active() const { return !deactivate_.load(); }
  bool Terminating() const { return terminate_.load(); }

  // Waits up to `ms` or until woken; false when the wait was cut short.
  bool WaitFor(int64_t ms);
  // Held by the cycle for the length of each port exchange.
  std::mutex& ExchangeLock() { return exchange_; }

 private:
  void Run();
  void Signal();

  LinkSession& link_;
  std::function<void()> cycle_, onWake_;
  std::atomic<bool> deactivate_{true};
  std::atomic<bool> terminate_{false};
  // Counts activations, so that a new one is taken up even when it comes before the thread sleeps.
  std::atomic<unsigned> activation_{0};
  unsigned seen_ = 0;
  std::mutex mutex_;
  std::condition_variable event_;
  bool signalled_ = false;  // auto-reset
  std::mutex exchange_;
  std::thread thread_;
};

}  // namespace velmora
