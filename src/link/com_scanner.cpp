/*
 * Probes a serial port from a background thread, one line rate after another, until a recorder
 * answers the test command, and then reads its identity and registers. The constructor starts the
 * thread, Execute repeats ScanPass until a pass ends in rOK or the destructor signals, and
 * ScanPass hands over to ReadRecorder once Wake gets an answer. Exchanges go through ProbeOnce,
 * which leaves its outcome in result_ and data_ for the caller to judge. Status, type, serial
 * number and rate are atomics, so other threads may read them during a scan.
 */
#include "link/com_scanner.h"

#include "core/current_logger.h"
#include "core/model_table.h"
#include "core/register_layout_rows.h"
#include "core/retrieval_model_rows.h"

namespace velmora {

namespace {

constexpr std::uint32_t kScanRates[] = {4800, 38400, 2400, 19200, 9600};
constexpr std::uint8_t kTest = 0, kVersion = 4, kRegisters = 6, kIdentity = 10, kPowerCheck = 11, kPcMode = 12;
constexpr std::uint8_t kAccept = 'U', kRefusal = '3', kNoIdentity = 0xCC;
constexpr int kLinePause = 75, kResetPause = 200, kAnsweredPause = 150, kIdentityPause = 500, kPassPause = 50;
constexpr int kTries = 5, kPowerCheckTries = 3;
constexpr std::uint16_t kOldType0Serial = 549;  // type 0 up to this serial: no command 4, no acknowledge
constexpr int kPssmRegister = 45;

// The scanner is being destroyed: the pass ends with what it has reached.
struct Stopped {};

SerialTimeouts ScannerTimeouts() {
  SerialTimeouts t;
  t.readIntervalMs = 4000;
  t.readTotalConstantMs = 200;
  t.readTotalMultiplierMs = 20;
  t.writeTotalConstantMs = 2000;
  t.writeTotalMultiplierMs = 20;
  return t;
}

// Registers of the image the recorder of `type` sends for its firmware `version`.
int RegisterCount(int type, std::uint8_t version) {
  if (SendsOldRegisterImage(type, version)) return OldRegisterCount(OldRegisterLayoutOf(type));
  return gTypeTable[type].MaxInd;
}

}  // namespace

std::vector<std::uint32_t> ScanBaudRates(const ScanOptions& options) {
  std::vector<std::uint32_t> rates(std::begin(kScanRates), std::end(kScanRates));
  // The preferred rate takes the place of 4800, so 5000 gives 5000, 38400, 2400, 19200, 9600; a
  // preference of 0 counts as unset.
  if (options.baudTrimOn && options.preferredBaud != 0) rates.front() = options.preferredBaud;
  return rates;
}

TComScanner::TComScanner(std::string device, ScanOptions options)
    : device_(std::move(device)), options_(options), rates_(ScanBaudRates(options_)) {
  // Timeouts and the hook are applied before the thread starts, because from then on the scanner
  // thread uses the port.
  port_.setTimeouts(ScannerTimeouts());
  if (options_.preparePort) options_.preparePort(port_);
  thread_ = std::thread([this] { Execute(); });
}

TComScanner::~TComScanner() {
  // The flag goes up before the signal, so a pause that wakes and the next probe both see it; the
  // join must come before the members the thread uses are destroyed.
  terminated_ = true;
  event_.signal();
  port_.abortPendingIo();
  thread_.join();
}

void TComScanner::Execute() {
  while (!terminated_) {
    status_ = ScanPass();
    if (status_ == TScanResult::rOK) break;
    if (event_.wait(kPassPause)) break;
  }
  // The tile's link is free for the program once a recorder was found.
  try {
    if (port_.isOpen()) port_.close();
  } catch (const SerialPortError&) {}
}

bool TComScanner::Pause(int ms) {
  if (event_.wait(ms) || terminated_) throw Stopped{};
  return true;
}

bool TComScanner::ProbeOnce(std::uint8_t cmd, int n, bool ack) {
  if (terminated_) throw Stopped{};
  // Starting from a refusal means that silence leaves the same result_ as an answer of '3'; a
  // wrong echo leaves the byte that came instead.
  result_ = kRefusal;
  port_.clearBuffers();
  const std::uint8_t command[] = {cmd};
  port_.write(command);
  std::uint8_t answer[1] = {0};
  if (port_.read(answer) != 1) return false;
  if (cmd == kIdentity && answer[0] == kRefusal) return false;
  result_ = answer[0];
  if (answer[0] != cmd) return false;
  if (ack) {
    const std::uint8_t accept[] = {kAccept};
    port_.write(accept);
  }
  if (n > 0) {
    // The zero fill keeps data_ at n bytes after a short read, so result_ can take data_[0] even
    // when nothing arrived.
    data_.assign(std::size_t(n), 0);
    const std::size_t got = port_.read(data_);
    result_ = data_[0];
    if (got < std::size_t(n)) return false;
  }
  return true;
}

bool TComScanner::Probe(std::uint8_t cmd, int n, bool ack, bool repeat) {
  if (!ProbeOnce(cmd, n, ack)) return false;
  if (!repeat) return true;
  const std::vector<std::uint8_t> first = data_;
  return ProbeOnce(cmd, n, ack) && data_ == first;
}

// Escalates from a plain read to an acknowledged one read twice, then the same with DTR dropped. A
// refusal of the plain read returns at once; firstTry makes the second do so too.
std::uint8_t TComScanner::IdentityRead(bool firstTry) {
  if (Probe(kIdentity, 4, false, false)) return kAccept;
  if (result_ == kRefusal) return kRefusal;
  Pause(kIdentityPause);
  if (Probe(kIdentity, 4, true, true)) return kAccept;
  if (firstTry && result_ == kRefusal) return kRefusal;
  port_.setDtr(false);
  Pause(kLinePause);
  if (Probe(kIdentity, 4, true, true)) return kAccept;
  return result_ == kRefusal ? kRefusal : kNoIdentity;
}

bool TComScanner::PcMode() { return Probe(kPcMode, 1, false, false) && data_[0] == 2; }

void TComScanner::TakeIdentity() {
  typeCode_ = data_[0];
  // Low byte first: 0x25 and 0x02 give 0x0225, which is 549.
  serial_ = std::uint16_t(data_[2] | (data_[3] << 8));
}

bool TComScanner::Test() { return Probe(kTest, 1, false, false); }

// The wake-up a recorder at this rate needs before it answers the test.
bool TComScanner::Wake(std::uint32_t rate) {
  const auto resetPulse = [this] {
    port_.setRts(false);
    Pause(kResetPause);
    port_.setRts(true);
    Pause(kResetPause);
  };
  if (rate >= 9600) {
    resetPulse();
    return Test();
  }
  if (Test()) return true;
  port_.setDtr(false);
  Pause(kLinePause);
  if (Test()) return true;
  // Some cable recorders want the reset pulse as well.
  if (rate == 2400 || !WantsCableResetPulse(options_.currentType) || !options_.useCable) return false;
  port_.setDtr(true);
  Pause(kLinePause);
  resetPulse();
  return Test();
}

TScanResult TComScanner::ScanPass() {
  TScanResult reached = TScanResult::rUnknown;
  try {
    if (!port_.isOpen()) port_.open(device_, rates_.front());
    for (const std::uint32_t rate : rates_) {
      if (terminated_) return reached;
      port_.setBaud(rate);
      port_.setDtr(true);
      Pause(kLinePause);
      port_.setRts(true);
      Pause(kLinePause);
      // Wake is content with the echo and one byte; the byte must also be 'U' for the rate to
      // count.
      if (!Wake(rate) || result_ != kAccept) continue;
      Pause(kAnsweredPause);
      baud_ = rate;
      typeCode_ = 0;
      serial_ = 0;
      reached = TScanResult::rOK;
      // ReadRecorder gets reached by reference, so a stop in the middle of it returns the last
      // value stored there.
      return ReadRecorder(reached);
    }
    return TScanResult::rFailed;
  } catch (const Stopped&) {
    return reached;
  } catch (const SerialPortError&) {
    try {
      port_.close();
    } catch (const SerialPortError&) {}
    return TScanResult::rError;
  }
}

// The recorder answered the test: its identity, PC mode when it refuses, its registers.
TScanResult TComScanner::ReadRecorder(TScanResult& reached) {
  std::uint8_t identity = kNoIdentity;
  for (int i = 0; i < kTries; ++i) {
    identity = IdentityRead(true);
    if (identity == kRefusal || identity == kAccept) break;
  }
  if (identity == kAccept) TakeIdentity();
  // Neither accept nor refusal after five tries still counts as found, with type code and serial
  // number left at 0.
  if (identity != kRefusal) return TScanResult::rOK;

  bool pcMode = false;
  for (int i = 0; i < kTries && !pcMode; ++i) pcMode = PcMode();
  if (!pcMode) return reached = TScanResult::rFailed;
  bool identified = false;
  for (int i = 0; i < kTries && !identified; ++i) identified = IdentityRead(false) == kAccept;
  if (!identified) return reached = TScanResult::r12Ok10Error;
  TakeIdentity();

  const int type = int(TypeFromTypeCode(typeCode_).value_or(TLoggerType(0)));
  const bool oldType0 = HasOldSerialFirmware(type) && serial_ <= kOldType0Serial;
  // An old type 0 has no command 4 to ask, so its count is that of type 0 with version 0.
  int count = RegisterCount(0, 0);
  if (!oldType0) {
    if (!Probe(kVersion, 2, true, false)) return reached = TScanResult::r1210Ok4Error;
    count = RegisterCount(type, data_[1]);
  }
  if (!Probe(kRegisters, count, !oldType0, false)) return reached = TScanResult::r12104Ok6Error;
  // Registers count from 1, so register 45 is data_[44].
  if (data_.size() >= std::size_t(kPssmRegister) && data_[kPssmRegister - 1] == 0) {
    bool checked = false;
    for (int i = 0; i < kPowerCheckTries && !checked; ++i)
      checked = Probe(kPowerCheck, 1, true, false) && data_[0] == 1;
    if (!checked) return reached = TScanResult::r121046Ok11Error;
  }
  return TScanResult::rOK;
}

}  // namespace velmora
