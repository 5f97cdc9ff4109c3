#pragma once
#include "platform/unique_fd.h"

namespace velmora {

// A manual-reset event on an eventfd: once signalled it stays readable until
// reset, so it can sit in the same poll() as a serial port.
class WakeEvent {
 public:
  WakeEvent();
  void signal();
  void reset();
  bool signalled() const;
  // Waits up to timeoutMs for the event; true when it is signalled.
  bool wait(int timeoutMs) const;
  int fd() const { return fd_.get(); }

 private:
  UniqueFd fd_;
};

}  // namespace velmora
