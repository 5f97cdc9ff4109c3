#pragma once
// The scanner behind one serial-port tile of the connection wizard: a thread of its own
// that keeps probing its port at several line rates with the wake-ups the recorder models
// need until a recorder answers, then reads its identity (bringing it into PC mode when it
// refuses) and its register image.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_port.h"
#include "platform/wake_event.h"

namespace velmora {

enum class TScanResult : std::uint8_t {
  rUnknown,
  rOK,               // a recorder answered and was read
  rError,            // the port raised an error
  rFailed,           // no recorder answered, or it refused PC mode
  r12Ok10Error,      // PC mode answered, identity read failed
  r1210Ok4Error,     // command 4 failed
  r12104Ok6Error,    // register read failed
  r121046Ok11Error,  // command 11 failed
};

// What the scanner reads of the program: fixed when the tile is made.
struct ScanOptions {
  bool baudTrimOn = false;
  std::uint32_t preferredBaud = 0;
  int currentType = 0;    // the program's recorder model
  bool useCable = false;  // the cable option
  // Given the port before the scan starts (a test sets its read-wait hook there).
  std::function<void(SerialPort&)> preparePort;
};

// The rates tried, in order; with the baud trim on the preferred rate goes first.
std::vector<std::uint32_t> ScanBaudRates(const ScanOptions& options);

class TComScanner {
 public:
  // Starts scanning `device` at once.
  TComScanner(std::string device, ScanOptions options);
  // Ends every pause and running read, waits for the thread; the port is closed.
  ~TComScanner();
  TComScanner(const TComScanner&) = delete;
  TComScanner& operator=(const TComScanner&) = delete;

  TScanResult Status() const { return status_.load(); }
  std::uint8_t LoggerTypeNr() const { return typeCode_.load(); }
  std::uint16_t LoggerSerialNr() const { return serial_.load(); }
  // The rate at which the recorder answered; 0 until one did.
  std::uint32_t Baud() const { return baud_.load(); }
  const std::string& Device() const { return device_; }

 private:
  void Execute();
  TScanResult ScanPass();
  TScanResult ReadRecorder(TScanResult& reached);
  bool Wake(std::uint32_t rate);
  bool Test();
  bool Pause(int ms);
  bool ProbeOnce(std::uint8_t cmd, int n, bool ack);
  bool Probe(std::uint8_t cmd, int n, bool ack, bool repeat);
  std::uint8_t IdentityRead(bool firstTry);
  bool PcMode();
  void TakeIdentity();

  std::string device_;
  ScanOptions options_;
  std::vector<std::uint32_t> rates_;
  SerialPort port_;
  WakeEvent event_;
  std::atomic<bool> terminated_{false};
  std::atomic<TScanResult> status_{TScanResult::rUnknown};
  std::atomic<std::uint8_t> typeCode_{0};
  std::atomic<std::uint16_t> serial_{0};
  std::atomic<std::uint32_t> baud_{0};
  std::uint8_t result_ = 0;  // the last probe's result byte
  std::vector<std::uint8_t> data_;
  std::thread thread_;
};

}  // namespace velmora
