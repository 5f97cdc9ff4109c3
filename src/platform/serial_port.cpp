#include "platform/serial_port.h"

#include "platform/serial_baud.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

std::string reasonText(int error) {
  if (error == EACCES || error == EPERM)
    return std::string(std::strerror(error)) +
           ". Your user needs to be in the 'dialout' group to use serial ports"
           " (sudo usermod -aG dialout $USER, then log in again)";
  if (error == EWOULDBLOCK) return "the port is in use by another program";
  return std::strerror(error);
}

[[noreturn]] void fail(const std::string& what, const std::string& device, int error) {
  throw SerialPortError(what + " " + device + ": " + reasonText(error));
}

// A pseudo-terminal or a driver without modem lines refuses these requests.
bool isMissingFeature(int error) { return error == ENOTTY || error == EINVAL; }

// A blocking read returns after at most the line's VTIME (a tenth of a second) of silence; it is
// used only while the time left holds that slice with room to spare.
constexpr int kSliceRoomMs = 250;

int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

std::string serialOpenFailureText(const std::string& device, int error) {
  return "Unable to open " + device + ": " + reasonText(error);
}

// Marks a read or write as running, so that an abort reaches it and only it.
class SerialPort::IoScope {
 public:
  IoScope(SerialPort& port, bool reading) : port_(port) {
    std::lock_guard lock(port_.ioMutex_);
    port_.ioBusy_ = true;
    port_.reading_ = reading;
  }
  ~IoScope() {
    std::lock_guard lock(port_.ioMutex_);
    port_.reading_ = false;
    port_.ioBusy_ = false;
    // Only a signalled event is reset: an empty read of it on every transfer costs a call.
    if (port_.abortSignalled_) port_.abort_.reset();
    port_.abortSignalled_ = false;
  }

 private:
  SerialPort& port_;
};

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() { fd_.reset(); }

void SerialPort::open(const std::string& device, std::uint32_t baud) {
  if (isOpen()) close();
  UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) fail("Unable to open", device, errno);
  // One program at a time on a port, as on a COM port.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) fail("Unable to open", device, errno);
  if (!::isatty(fd.get())) fail("Unable to open", device, ENOTTY);
  if (int error = setRawLineWithBaud(fd.get(), baud)) fail("Unable to set the line of", device, error);
  // Stale input goes; output the device has not taken yet (the last byte
  // written before a close) still reaches it.
  int stale = 0;
  if (::ioctl(fd.get(), FIONREAD, &stale) == 0 && stale > 0) taken_ += static_cast<std::uint64_t>(stale);
  ::tcflush(fd.get(), TCIFLUSH);
  fd_ = std::move(fd);
  watchInput();
  openBlockingReader(device);
  device_ = device;
  baud_ = baud;
  lastOverrun_ = lastOverflow_ = 0;
  lineCounters_ = true;
  serial_icounter_struct counts{};
  if (::ioctl(fd_.get(), TIOCGICOUNT, &counts) == 0) {
    lastOverrun_ = counts.overrun;
    lastOverflow_ = counts.buf_overrun;
  }
}

void SerialPort::close() {
  if (!isOpen()) return;
  inputWatch_.reset();
  blockingReader_.reset();
  if (int error = fd_.reset()) fail("Unable to close", device_, error);
}

// Without the set (the kernel refused it) reads wait with poll.
void SerialPort::watchInput() {
  inputWatch_ = UniqueFd(::epoll_create1(EPOLL_CLOEXEC));
  if (!inputWatch_) return;
  for (int fd : {fd_.get(), abort_.fd()}) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    if (::epoll_ctl(inputWatch_.get(), EPOLL_CTL_ADD, fd, &e) != 0) {
      inputWatch_.reset();
      return;
    }
  }
}

// Opened after the line is set, on the same line (the modem lines stay as the first open left
// them); opened without waiting for a carrier, then made blocking.
void SerialPort::openBlockingReader(const std::string& device) {
  blockingReader_ = UniqueFd(::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!blockingReader_) return;
  const int flags = ::fcntl(blockingReader_.get(), F_GETFL);
  if (flags < 0 || ::fcntl(blockingReader_.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) blockingReader_.reset();
}

// Waits up to `timeoutMs` (-1: no limit) for input; Stop on a time-out, an abort, a hung-up
// line with nothing to read, or an error.
SerialPort::InputWait SerialPort::waitInput(int timeoutMs) {
  if (inputWatch_) {
    epoll_event events[2];
    const int r = ::epoll_wait(inputWatch_.get(), events, 2, timeoutMs);
    if (r < 0 && errno == EINTR) return InputWait::Interrupted;
    bool readable = false;
    for (int i = 0; i < r; ++i) {
      if (events[i].data.fd == abort_.fd()) return InputWait::Stop;
      if (events[i].events & EPOLLIN) readable = true;
    }
    return readable ? InputWait::Readable : InputWait::Stop;
  }
  pollfd p[2] = {{fd_.get(), POLLIN, 0}, {abort_.fd(), POLLIN, 0}};
  const int r = ::poll(p, 2, timeoutMs);
  if (r < 0 && errno == EINTR) return InputWait::Interrupted;
  if (r <= 0 || (p[1].revents & POLLIN)) return InputWait::Stop;
  return (p[0].revents & POLLIN) ? InputWait::Readable : InputWait::Stop;
}

void SerialPort::setBaud(std::uint32_t baud) {
  baud_ = baud;
  if (!isOpen()) return;
  if (int error = setRawLineWithBaud(fd_.get(), baud)) fail("Unable to set the line of", device_, error);
}

void SerialPort::setModemLine(int line, bool on) {
  if (!isOpen()) return;
  if (::ioctl(fd_.get(), on ? TIOCMBIS : TIOCMBIC, &line) == 0) return;
  int error = errno;
  if (isMissingFeature(error)) return;
  fail("Unable to set the modem lines of", device_, error);
}

void SerialPort::setDtr(bool on) {
  setModemLine(TIOCM_DTR, on);
  if (isOpen() && lineHandler_) lineHandler_(ModemLine::Dtr, on);
}

void SerialPort::setRts(bool on) {
  setModemLine(TIOCM_RTS, on);
  if (isOpen() && lineHandler_) lineHandler_(ModemLine::Rts, on);
}

std::size_t SerialPort::write(std::span<const std::uint8_t> data) {
  if (!isOpen() || data.empty()) return 0;
  IoScope scope(*this, false);
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(timeouts_.writeTotalMultiplierMs * static_cast<long>(data.size()) +
                                               timeouts_.writeTotalConstantMs);
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd_.get(), data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      written_ += static_cast<std::uint64_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    pollfd p[2] = {{fd_.get(), POLLOUT, 0}, {abort_.fd(), POLLIN, 0}};
    int r = ::poll(p, 2, msLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p[1].revents & POLLIN) || (p[0].revents & (POLLERR | POLLHUP | POLLNVAL))) break;
  }
  return done;
}

std::size_t SerialPort::read(std::span<std::uint8_t> data) {
  if (!isOpen() || data.empty()) return 0;
  IoScope scope(*this, true);
  const auto start = Clock::now();
  const auto total = timeouts_.readTotalMultiplierMs * static_cast<long>(data.size()) + timeouts_.readTotalConstantMs;
  const bool hasTotal = timeouts_.readTotalMultiplierMs > 0 || timeouts_.readTotalConstantMs > 0;
  const auto totalDeadline = start + std::chrono::milliseconds(total);
  auto intervalDeadline = Clock::time_point::max();
  std::size_t done = 0;
  auto took = [&](ssize_t n) {
    done += static_cast<std::size_t>(n);
    taken_ += static_cast<std::uint64_t>(n);
    if (timeouts_.readIntervalMs > 0)
      intervalDeadline = Clock::now() + std::chrono::milliseconds(timeouts_.readIntervalMs);
  };
  // While the recorder answers, reads block in the driver one slice at a time. Once a slice
  // passes in silence (or ends in an error), an abort is asked for, or too little time is left
  // for a whole slice, the exact wait below takes over: time-outs and aborts end as before, an
  // abort at the latest one slice later.
  bool sliced = blockingReader_.valid();
  // Wait for bytes first, then take all that are there: a read never comes back empty, and
  // at the deadline bytes already waiting are still taken.
  while (done < data.size()) {
    if (readWaitHook_ && readWaitHook_()) break;  // the device sends nothing more: as at the time-out
    auto deadline = std::min(hasTotal ? totalDeadline : Clock::time_point::max(), intervalDeadline);
    int timeout = deadline == Clock::time_point::max() ? -1 : msLeft(deadline);
    if (sliced && !abortSignalled_.load() && (timeout < 0 || timeout >= kSliceRoomMs)) {
      const ssize_t n = ::read(blockingReader_.get(), data.data() + done, data.size() - done);
      if (n > 0)
        took(n);
      else if (n == 0 || errno != EINTR)
        sliced = false;
      continue;
    }
    const InputWait wait = waitInput(timeout);
    if (wait == InputWait::Interrupted) continue;
    // A time-out, an abort or a hung-up line with nothing left to read ends the read.
    if (wait == InputWait::Stop) break;
    ssize_t n = ::read(fd_.get(), data.data() + done, data.size() - done);
    if (n > 0) {
      took(n);
      continue;
    }
    // Nothing after the line said it was readable: it hung up (an adapter pulled out).
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  checkLineErrors();
  return done;
}

void SerialPort::checkLineErrors() {
  // A pseudo-terminal counts nothing; once it said so, reads skip the request.
  if (!lineCounters_) return;
  serial_icounter_struct counts{};
  if (::ioctl(fd_.get(), TIOCGICOUNT, &counts) != 0) {
    if (isMissingFeature(errno)) lineCounters_ = false;
    return;
  }
  bool overrun = counts.overrun != lastOverrun_;
  bool overflow = counts.buf_overrun != lastOverflow_;
  lastOverrun_ = counts.overrun;
  lastOverflow_ = counts.buf_overrun;
  if (!errorHandler_) return;
  if (overrun) errorHandler_(SerialLineError::Overrun);
  if (overflow) errorHandler_(SerialLineError::InputOverflow);
}

std::size_t SerialPort::inputCount() const {
  int count = 0;
  if (!isOpen() || ::ioctl(fd_.get(), FIONREAD, &count) != 0) return 0;
  return static_cast<std::size_t>(count);
}

void SerialPort::clearBuffers() { clearInput(); }

void SerialPort::clearInput() {
  if (!isOpen()) return;
  // What goes counts as taken; a byte landing between the count and the flush is missed, which
  // only keeps a read-wait hook from ending a wait early.
  taken_ += inputCount();
  ::tcflush(fd_.get(), TCIFLUSH);
}

void SerialPort::abortPendingIo() {
  std::lock_guard lock(ioMutex_);
  if (!ioBusy_) return;
  abort_.signal();
  abortSignalled_ = true;
}

}  // namespace velmora
