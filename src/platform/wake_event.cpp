/*
 * Keeps an event in the counter of an eventfd: signal adds one, reset reads the counter back to
 * zero however many signals came, and wait polls for it without consuming it.
 */
#include "platform/wake_event.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace velmora {

// Non-blocking, so that reset returns at once when nothing was signalled.
WakeEvent::WakeEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!fd_) throw std::runtime_error(std::string("Unable to create an event: ") + std::strerror(errno));
}

void WakeEvent::signal() {
  std::uint64_t one = 1;
  // The counter cannot overflow in practice; a failed write leaves it readable anyway.
  [[maybe_unused]] auto n = ::write(fd_.get(), &one, sizeof one);
}

void WakeEvent::reset() {
  std::uint64_t value = 0;
  [[maybe_unused]] auto n = ::read(fd_.get(), &value, sizeof value);
}

bool WakeEvent::signalled() const { return wait(0); }

bool WakeEvent::wait(int timeoutMs) const {
  using Clock = std::chrono::steady_clock;
  // A fixed deadline keeps repeated EINTR wake-ups from stretching the wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p{fd_.get(), POLLIN, 0};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // poll takes a negative time-out as endless; zero makes it a plain check.
    if (left < 0) left = 0;
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace velmora
