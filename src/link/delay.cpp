/*
 * Runs the link's pauses on an event that a cancel can signal.
 */
#include "link/delay.h"

#include <cmath>

namespace velmora {

void TDelay::Delay(std::uint16_t D, bool AForceDelay) {
  if (!AForceDelay && usbActive_.load()) return;
  const auto ms = static_cast<int>(std::lround(D * waitScale_.load()));
  if (ms <= 0) return;
  if (waitObserver_) waitObserver_(ms);
  event_.wait(ms);
}

void TDelay::Cancel() {
  // Stored before the signal, so a woken waiter already finds Canceled true.
  canceled_.store(true);
  event_.signal();
  if (abortHandler_) abortHandler_();
}

void TDelay::Reset() { event_.reset(); }

}  // namespace velmora
