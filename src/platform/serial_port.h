#pragma once
#include "platform/unique_fd.h"
#include "platform/wake_event.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>

namespace velmora {

// Opening, configuring or closing the port failed; the text names the device and why.
class SerialPortError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Read and write time-outs in the style of a COM port: a read of k bytes gives up
// after readTotalMultiplierMs * k + readTotalConstantMs in total, or after
// readIntervalMs without a new byte once one has come (0 switches a limit off).
struct SerialTimeouts {
  int readIntervalMs = 4000;
  int readTotalMultiplierMs = 20;
  int readTotalConstantMs = 2000;
  int writeTotalMultiplierMs = 20;
  int writeTotalConstantMs = 2000;
};

// The text of a failed open: the device and the reason; lack of rights names
// the group that grants access to serial ports.
std::string serialOpenFailureText(const std::string& device, int error);

enum class SerialLineError { Overrun, InputOverflow };

enum class ModemLine { Dtr, Rts };

// A serial port on termios: 8 data bits, no parity, 1 stop bit, no flow control,
// any baud rate, DTR and RTS under program control.
class SerialPort {
 public:
  using ErrorHandler = std::function<void(SerialLineError)>;

  SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort();

  // Throws SerialPortError naming the device and the reason.
  void open(const std::string& device, std::uint32_t baud);
  // Throws SerialPortError when the system reports an error on close.
  void close();
  bool isOpen() const { return fd_.valid(); }
  const std::string& device() const { return device_; }
  std::uint32_t baud() const { return baud_; }
  // Changes the rate of an open port (or the one used at the next open).
  void setBaud(std::uint32_t baud);

  void setTimeouts(const SerialTimeouts& timeouts) { timeouts_ = timeouts; }
  const SerialTimeouts& timeouts() const { return timeouts_; }

  // A pseudo-terminal has no modem lines: there these only tell the line handler.
  void setDtr(bool on);
  void setRts(bool on);
  // Told of every line change the program asks for on an open port (power and
  // reset of the recorder hang on these lines).
  using LineHandler = std::function<void(ModemLine, bool on)>;
  void setLineHandler(LineHandler handler) { lineHandler_ = std::move(handler); }

  // Writes the bytes within the write time-outs; returns the count written.
  std::size_t write(std::span<const std::uint8_t> data);
  // Reads up to data.size() bytes within the read time-outs, or until aborted;
  // returns the count read. Never throws.
  std::size_t read(std::span<std::uint8_t> data);

  // Bytes waiting in the input buffer.
  std::size_t inputCount() const;
  // Drops pending input. Output already written still goes out: a last byte
  // such as the end of a transfer must reach the recorder before the next command.
  void clearBuffers();
  // Drops pending input only; bytes already written still go out.
  void clearInput();

  // Ends a running read or write at once (it returns short). Safe from any thread.
  void abortPendingIo();
  // True while a read runs, so that an abort now reaches it. Safe from any thread.
  bool readPending() const { return reading_.load(); }

  // Called from read() when the driver counts a new overrun or input overflow.
  void setErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

  // Asked on the reading thread each time a read has nothing left to take and is about to
  // wait for input; true ends the read as its time-out would. A simulated device answers it
  // from the counts below when it will send nothing until the program writes again, so a test
  // of a silent or half-silent device never waits a time-out out in wall time.
  using ReadWaitHook = std::function<bool()>;
  void setReadWaitHook(ReadWaitHook hook) { readWaitHook_ = std::move(hook); }
  // Bytes written to the line, and bytes taken from it (read, or dropped by a clear), since
  // the port was made.
  std::uint64_t bytesWritten() const { return written_.load(); }
  std::uint64_t bytesTaken() const { return taken_.load(); }

 private:
  void setModemLine(int line, bool on);
  void checkLineErrors();
  enum class InputWait { Readable, Interrupted, Stop };
  void watchInput();
  void openBlockingReader(const std::string& device);
  InputWait waitInput(int timeoutMs);
  class IoScope;

  UniqueFd fd_;
  std::string device_;
  std::uint32_t baud_ = 9600;
  SerialTimeouts timeouts_;
  ErrorHandler errorHandler_;
  LineHandler lineHandler_;
  ReadWaitHook readWaitHook_;
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> taken_{0};
  WakeEvent abort_;
  // The port and the abort event, watched together by one set made at open: a wait for input
  // then registers nothing, which a read of every packet would pay for with poll.
  UniqueFd inputWatch_;
  // A second, blocking description of the port for reads: the line's VTIME makes such a read
  // return the bytes as they come, or nothing after a tenth of a second of silence, so a packet
  // costs one call instead of a wait and a read. Without it (the open was refused) reads wait.
  UniqueFd blockingReader_;
  std::mutex ioMutex_;
  bool ioBusy_ = false;
  std::atomic<bool> reading_{false};
  // The event needs a reset once the running read or write ends; a blocking read looks at it
  // between its slices.
  std::atomic<bool> abortSignalled_{false};
  int lastOverrun_ = 0;
  int lastOverflow_ = 0;
  bool lineCounters_ = true;  // the driver keeps overrun and overflow counts
};

}  // namespace velmora
