#pragma once
#include "platform/wake_event.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace velmora {

// The cancellable waiter through which every protocol wait runs. Cancel ends
// running and later waits at once (until Reset) and aborts a blocked serial read.
class TDelay {
 public:
  TDelay() = default;
  TDelay(const TDelay&) = delete;
  TDelay& operator=(const TDelay&) = delete;

  // Waits D ms, ending early on Cancel. Skipped while a USB device is attached
  // unless AForceDelay is set.
  void Delay(std::uint16_t D, bool AForceDelay = false);
  // Sets Canceled, signals the event and aborts pending serial I/O.
  void Cancel();
  // Un-signals the event; Canceled keeps its value.
  void Reset();

  bool Canceled() const { return canceled_.load(); }
  void ClearCanceled() { canceled_.store(false); }

  // The link tells the waiter whether a USB device is attached.
  void SetUsbActive(bool on) { usbActive_.store(on); }
  bool UsbActive() const { return usbActive_.load(); }

  // Scales every wait (1 normal, 0 none); tests shorten the protocol's pauses
  // with it, the bytes on the wire stay the same.
  void SetWaitScale(double factor) { waitScale_.store(factor < 0 ? 0 : factor); }
  double WaitScale() const { return waitScale_.load(); }

  // Called by Cancel to abort the serial port's running read or write.
  void SetAbortHandler(std::function<void()> handler) { abortHandler_ = std::move(handler); }
  // Told the length of each wait (after scaling) as it begins, on the waiting thread: a
  // watcher of the protocol's pauses learns when one runs without timing it. Set it before
  // the waits it watches.
  void SetWaitObserver(std::function<void(int ms)> observer) { waitObserver_ = std::move(observer); }

 private:
  WakeEvent event_;
  std::atomic<bool> canceled_{false};
  std::atomic<bool> usbActive_{false};
  std::atomic<double> waitScale_{1.0};
  std::function<void()> abortHandler_;
  std::function<void(int ms)> waitObserver_;
};

}  // namespace velmora
