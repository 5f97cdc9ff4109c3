/*
 * Runs a cycle on a thread of its own that sleeps until activated. Control passes through atomic
 * flags, and a signal kept under the mutex wakes either the sleep in the loop or a wait inside the
 * cycle. Stopping also aborts pending port I/O, so a blocked exchange can end early.
 */
#include "telemetry/worker_thread.h"

#include <chrono>

#include "link/link_session.h"

namespace velmora {

TelemetryWorkerThread::TelemetryWorkerThread(LinkSession& link, std::function<void()> cycle,
                                             std::function<void()> onWake)
    : link_(link), cycle_(std::move(cycle)), onWake_(std::move(onWake)) {
  thread_ = std::thread([this] { Run(); });
}

TelemetryWorkerThread::~TelemetryWorkerThread() { Terminate(); }

void TelemetryWorkerThread::Terminate() {
  if (!thread_.joinable()) return;
  terminate_ = true;
  deactivate_ = true;
  link_.Form2.ComPort.abortPendingIo();
  Signal();
  thread_.join();
}

void TelemetryWorkerThread::Signal() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  event_.notify_all();
}

void TelemetryWorkerThread::Activate() {
  // Counted before the flag is cleared: a thread that sees itself active then also sees the new
  // activation, and runs onWake_ before cycle_.
  ++activation_;
  deactivate_ = false;
  Signal();
}

void TelemetryWorkerThread::DeActivate() {
  deactivate_ = true;
  link_.Form2.ComPort.abortPendingIo();
  // The exchange under way has ended once its lock is free.
  std::lock_guard wait(exchange_);
}

bool TelemetryWorkerThread::WaitFor(int64_t ms) {
  std::unique_lock lock(mutex_);
  const bool woken = event_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return signalled_; });
  signalled_ = false;
  return !woken;
}

void TelemetryWorkerThread::Run() {
  for (;;) {
    if (deactivate_) {
      std::unique_lock lock(mutex_);
      // A wake-up may have been taken by the cycle's own wait: the end is seen by its flag too.
      event_.wait(lock, [this] { return signalled_ || terminate_.load(); });
      signalled_ = false;
      lock.unlock();
      if (terminate_) return;
      // A signal that comes without an activation only leads back to sleep.
      if (deactivate_) continue;
    }
    if (terminate_) return;
    if (const unsigned activation = activation_; activation != seen_) {
      seen_ = activation;
      if (onWake_) onWake_();
    }
    cycle_();
  }
}

}  // namespace velmora
