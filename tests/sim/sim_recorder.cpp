#include "sim/sim_recorder.h"
#include "sim/wait_until.h"

#include "core/checksum.h"
#include "platform/serial_baud.h"
#include "platform/serial_port.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace velmora::sim {
namespace {

constexpr std::uint8_t kAck = 0x55;
constexpr std::uint8_t kRefuse = 0x33;
constexpr std::uint8_t kEnd = 0xCC;
constexpr std::size_t kSimRegSleepMode = 45;
// The recorder waits for the program's next byte as long as a loaded machine may need; a
// program that stops mid-exchange is met by its next command at once either way.
constexpr int kAckWaitMs = int(std::chrono::milliseconds(kOnlyABrokenBuild).count());
constexpr int kByteWaitMs = kAckWaitMs;

}  // namespace

std::map<std::uint8_t, SimCommand> SimModel::DefaultCommands() {
  return {
      {0, {SimForm::Prompt}},
      {10, {SimForm::Ack}},
      {12, {SimForm::NoAck}},
      {9, {SimForm::Status}},
      {13, {SimForm::Status}},
      {28, {SimForm::Status}},
      {18, {SimForm::AckStatus}},
      {19, {SimForm::AckStatus}},
      {8, {SimForm::AckedData, 4, false}},
      {14, {SimForm::AckedData, 1, false}},
      {20, {SimForm::AckedData, 2, true}},
      {41, {SimForm::AckedData, 6, false}},
      {95, {SimForm::BlockUpload}},
  };
}

SimRecorder::SimRecorder(SimModel model) : model_(std::move(model)), lineRate_(model_.baud) {
  int master = -1, slave = -1;
  char name[128] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  master_ = UniqueFd(master);
  // Held open so that the line never hangs up between the program's opens.
  slave_ = UniqueFd(slave);
  termios tio{};
  tcgetattr(slave, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave, TCSANOW, &tio);
  path_ = name;
  registers_ = model_.registers;
  registers_.resize(static_cast<std::size_t>(model_.registerCount), 0);
  ram_ = model_.ram;
  ram_.resize(static_cast<std::size_t>(model_.ramSize), 0);
  clock_ = model_.clock;
  clockControl_ = model_.clockControl;
  trim_ = model_.trim;
  thread_ = std::thread([this] { run(); });
}

SimRecorder::~SimRecorder() {
  hold.Shutdown();
  stop_.signal();
  thread_.join();
}

void SimRecorder::SetAnswer(std::uint8_t command, std::vector<std::uint8_t> answer) {
  std::lock_guard lock(mutex_);
  answers_[command] = std::move(answer);
}

void SimRecorder::QueueAnswer(std::uint8_t command, std::vector<std::uint8_t> answer) {
  std::lock_guard lock(mutex_);
  queued_[command].push_back(std::move(answer));
}

void SimRecorder::SetStatus(std::uint8_t command, std::uint8_t status) {
  std::lock_guard lock(mutex_);
  statuses_[command] = status;
}

std::vector<SimEvent> SimRecorder::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<std::uint8_t> SimRecorder::ReceivedBytes() const {
  std::lock_guard lock(mutex_);
  std::vector<std::uint8_t> bytes;
  for (const auto& e : received_) bytes.push_back(e.byte);
  return bytes;
}

std::vector<std::uint8_t> SimRecorder::SentBytes() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::vector<SimDataWrite> SimRecorder::DataWrites(std::size_t atLeast) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kOnlyABrokenBuild, [&] { return writes_.size() >= atLeast; });
  return writes_;
}

std::vector<std::uint8_t> SimRecorder::Uploaded(bool wait) const {
  std::unique_lock lock(mutex_);
  if (wait) changed_.wait_for(lock, kOnlyABrokenBuild, [&] { return !uploaded_.empty(); });
  return uploaded_;
}

std::vector<std::uint8_t> SimRecorder::Registers() const {
  std::lock_guard lock(mutex_);
  return registers_;
}

std::vector<std::uint8_t> SimRecorder::Ram() const {
  std::lock_guard lock(mutex_);
  return ram_;
}

std::vector<std::uint8_t> SimRecorder::Clock() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

std::uint8_t SimRecorder::Trim() const {
  std::lock_guard lock(mutex_);
  return trim_;
}

void SimRecorder::ClearLog() {
  std::lock_guard lock(mutex_);
  received_.clear();
  sent_.clear();
  writes_.clear();
  uploaded_.clear();
}

// The next byte from the program, -1 on time-out, -2 when the recorder stops.
int SimRecorder::next(int timeoutMs) {
  // Waiting here, the recorder sends nothing until the program's next byte comes (Quiet).
  auto stopWaiting = [this](int result) {
    std::lock_guard lock(mutex_);
    waitingForProgram_ = false;
    return result;
  };
  {
    std::lock_guard lock(mutex_);
    waitingForProgram_ = true;
  }
  for (;;) {
    pollfd p[2] = {{master_.get(), POLLIN, 0}, {stop_.fd(), POLLIN, 0}};
    int r = ::poll(p, 2, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (p[1].revents & POLLIN)) return stopWaiting(-2);
    if (r == 0) return stopWaiting(-1);
    std::uint8_t b = 0;
    ssize_t n = ::read(master_.get(), &b, 1);
    if (n != 1) continue;
    std::lock_guard lock(mutex_);
    received_.push_back({std::chrono::steady_clock::now(), b});
    ++receivedCount_;
    ++readTotal_;
    waitingForProgram_ = false;
    return b;
  }
}

void SimRecorder::send(std::vector<std::uint8_t> bytes) {
  if (faults.silent.load()) return;
  {
    std::lock_guard lock(mutex_);
    const int stall = faults.stallAfterBytes.load();
    if (stall >= 0 && receivedCount_ > stall) return;
    sent_.insert(sent_.end(), bytes.begin(), bytes.end());
    sentTotal_ += bytes.size();
  }
  if (int delay = faults.answerDelayMs.load(); delay > 0) stop_.wait(delay);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_.get(), bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

bool SimRecorder::Quiet(std::uint64_t written, std::uint64_t taken) const {
  std::lock_guard lock(mutex_);
  return waitingForProgram_ && readTotal_ == written && sentTotal_ == taken;
}

void SimRecorder::EndReadsItLeavesWaiting(velmora::SerialPort& port) const {
  port.setReadWaitHook([this, &port] { return Quiet(port.bytesWritten(), port.bytesTaken()); });
}

void SimRecorder::WaitUntilAnswered(const velmora::SerialPort& port) const {
  WaitUntil([&] {
    // The port's counts first: a byte taken after them only makes the sums disagree once.
    const std::uint64_t written = port.bytesWritten();
    const std::uint64_t arrived = port.bytesTaken() + port.inputCount();
    std::lock_guard lock(mutex_);
    return waitingForProgram_ && readTotal_ == written && sentTotal_ == arrived;
  });
}

void SimRecorder::run() {
  for (;;) {
    const int b = next(-1);
    if (b == -2) return;
    if (b < 0) continue;
    // At a wrong line rate the recorder hears only noise.
    if (const std::uint32_t rate = lineRate_.load(); rate != 0 && lineBaud(master_.get()) != rate) {
      ++wrongRateBytes_;
      continue;
    }
    if (faults.silent.load()) continue;
    handle(static_cast<std::uint8_t>(b));
  }
}

bool SimRecorder::waitAck() { return next(kAckWaitMs) == kAck; }

std::vector<std::uint8_t> SimRecorder::answerFor(std::uint8_t cmd) {
  std::lock_guard lock(mutex_);
  if (auto q = queued_.find(cmd); q != queued_.end() && !q->second.empty()) {
    auto answer = std::move(q->second.front());
    q->second.erase(q->second.begin());
    return answer;
  }
  if (auto it = answers_.find(cmd); it != answers_.end()) return it->second;
  if (auto it = model_.answers.find(cmd); it != model_.answers.end()) return it->second;
  if (cmd == model_.versionCommand) return {model_.typeCode, model_.firmware};
  switch (cmd) {
    case kSimCmdIdentity:
      return {model_.typeCode, model_.productionNumber, static_cast<std::uint8_t>(model_.serial & 0xFF),
              static_cast<std::uint8_t>(model_.serial >> 8)};
    case kSimCmdPcMode: return {2};
    case kSimCmdRid: return registers_;
    case kSimCmdRam: return ram_;
    case kSimCmdReadClock: return clock_;
    case kSimCmdReadControl: return clockControl_;
    case kSimCmdReadTrim: return {trim_};
    default: return {};
  }
}

// What a completed write changes in the recorder.
void SimRecorder::store(std::uint8_t cmd, const std::vector<std::uint8_t>& data) {
  if (model_.headerCommand != 0 && cmd == model_.headerCommand && data.size() < registers_.size()) {
    storeHeader(data);
    return;
  }
  std::lock_guard lock(mutex_);
  if (model_.statusCommand != 0 && cmd == model_.statusCommand) {
    storeStatus(data);
    return;
  }
  switch (cmd) {
    case kSimCmdWriteClock: clock_ = data; break;
    case kSimCmdWriteControl: clockControl_ = data; break;
    case kSimCmdWriteTrim:
      if (!data.empty()) trim_ = data[0];
      break;
    case kSimCmdSettings:
      if (data.size() == registers_.size()) registers_ = data;
      break;
    default: break;
  }
}

// The status command's bytes: the sleep mode last, the settings checksum before it when
// three came. The caller holds the lock.
void SimRecorder::storeStatus(const std::vector<std::uint8_t>& data) {
  if (data.empty() || registers_.size() < kSimRegSleepMode) return;
  registers_[kSimRegSleepMode - 1] = data.back();
  const auto crc = static_cast<std::size_t>(model_.checksumRegister);
  if (data.size() == 3 && crc >= 1 && crc + 1 <= registers_.size()) {
    registers_[crc - 1] = data[0];
    registers_[crc] = data[1];
  }
}

// The clear-RAM command empties the RAM before its status goes out.
void SimRecorder::clearRamOn(std::uint8_t cmd, std::uint8_t status) {
  if (cmd != kSimCmdClearRam || status != kAck) return;
  std::lock_guard lock(mutex_);
  std::fill(ram_.begin(), ram_.end(), 0);
}

// A header write replaces the leading registers; the rest of the image stays.
void SimRecorder::storeHeader(const std::vector<std::uint8_t>& data) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const bool split = model_.headerSplit > 0 && i >= std::size_t(model_.headerSplit);
    const std::size_t reg = split ? 201 + (i - model_.headerSplit) : model_.headerOffset + 1 + i;
    if (reg - 1 < registers_.size()) registers_[reg - 1] = data[i];
  }
}

void SimRecorder::handle(std::uint8_t cmd) {
  if (!hold.AtCommand(cmd)) return;
  if (faults.refuseUntilPcMode.load()) {
    if (cmd == kSimCmdPcMode) {
      faults.refuseUntilPcMode = false;
    } else if (cmd != 0) {
      send({kRefuse});
      return;
    }
  }
  if (const auto bootLoader = attached(bootLoader_)) {
    if (SimBootLoader::Handles(cmd)) {
      bootLoader->Serve(
          cmd, [this](int ms) { return next(ms); }, [this](std::vector<std::uint8_t> b) { send(std::move(b)); });
      return;
    }
    if (bootLoader->InBootMode()) return;  // the boot loader knows only its own commands
  }
  if (const auto tag = attached(tag_); tag && SimSatelliteTag::Handles(cmd)) {
    tag->Serve(
        cmd, [this](int ms) { return next(ms); }, [this](std::vector<std::uint8_t> b) { send(std::move(b)); });
    return;
  }
  if (const auto memory = attached(memory_); memory && SimMemoryServer::Handles(cmd)) {
    serveMemory(*memory, cmd);
    return;
  }
  const auto flash = attached(flash_);
  if (flash && SimFlash::Handles(cmd)) {
    serveFlash(*flash, cmd);
    return;
  }
  if (const auto pages = attached(mesPages_); pages && SimMesPages::Handles(cmd)) {
    serveMesPages(*pages);
    return;
  }
  if (const auto heart = attached(continuousHeart_); heart && heart->Handles(cmd)) {
    heart->Serve(
        cmd, [this](int ms) { return next(ms); }, [this](std::vector<std::uint8_t> b) { send(std::move(b)); });
    return;
  }
  if (flash && cmd == kSimCmdOldProbe) {
    serveOldProbe(*flash);
    return;
  }
  auto found = model_.commands.find(cmd);
  if (found == model_.commands.end()) return;
  const SimCommand& c = found->second;
  std::uint8_t status = kAck;
  {
    std::lock_guard lock(mutex_);
    if (auto it = statuses_.find(cmd); it != statuses_.end()) status = it->second;
  }
  if (faults.refuseCommand.load() == cmd) status = kRefuse;
  if (faults.corruptEchoOf.load() == cmd) {
    // A garbled echo; what follows it at once still comes.
    std::vector<std::uint8_t> reply{static_cast<std::uint8_t>(cmd ^ 0x01)};
    if (c.form == SimForm::NoAck) {
      auto answer = answerFor(cmd);
      reply.insert(reply.end(), answer.begin(), answer.end());
    } else if (c.form == SimForm::Status) {
      reply.push_back(status);
    }
    send(reply);
    return;
  }

  switch (c.form) {
    case SimForm::Ignore: return;
    case SimForm::Prompt: send({cmd, kAck}); return;
    case SimForm::NoAck: {
      auto answer = answerFor(cmd);
      answer.insert(answer.begin(), cmd);
      send(answer);
      return;
    }
    case SimForm::Ack:
      send({cmd});
      if (waitAck()) send(answerFor(cmd));
      return;
    case SimForm::Status:
      clearRamOn(cmd, status);
      send({cmd, status});
      return;
    case SimForm::AckStatus:
      send({cmd});
      if (!waitAck()) return;
      // The recorder has done the work before it reports it, so a test that reads the state
      // right after the answer sees the result.
      clearRamOn(cmd, status);
      send({status});
      return;
    case SimForm::EchoedData: echoedData(cmd, c); return;
    case SimForm::SubCommand:
      send({cmd});
      if (waitAck()) subCommand(cmd, c);
      return;
    case SimForm::TotalErase:
      send({cmd});
      if (waitAck()) totalErase(status);
      return;
    case SimForm::AckedData: ackedData(cmd, c); return;
    case SimForm::BlockUpload:
      send({cmd});
      if (waitAck()) blockUpload();
      return;
  }
}

void SimRecorder::ackedData(std::uint8_t cmd, const SimCommand& c) {
  send({cmd});
  if (!waitAck()) return;
  SimDataWrite write{cmd, {}, {}};
  for (int i = 1; i <= c.dataLength; ++i) {
    const int b = next(kByteWaitMs);
    if (b < 0) return;
    const auto byte = static_cast<std::uint8_t>(b);
    send({faults.corruptDataEchoAt.load() == i ? static_cast<std::uint8_t>(byte ^ 0x01) : byte});
    const int t = next(kByteWaitMs);
    if (t < 0) return;
    write.data.push_back(byte);
    write.terminators.push_back(static_cast<std::uint8_t>(t));
    if (t != kAck && t != kEnd) return;
    const bool last = t == kEnd || i == c.dataLength;
    if (!last) {
      if (c.readBack) send({byte});
      continue;
    }
    // The write takes effect before the read-back, and is logged after it: a test that
    // waited for the write knows the recorder's last byte is on the line, so the program's
    // next command clears it away instead of meeting it late.
    store(cmd, write.data);
    flashWrite(cmd, write.data);
    if (c.readBack) send({byte});
    logWrite(std::move(write));
    return;
  }
}

void SimRecorder::echoedData(std::uint8_t cmd, const SimCommand& c) {
  send({cmd});
  if (c.ackFirst && !waitAck()) return;
  SimDataWrite write{cmd, {}, {}};
  for (int i = 1; i <= c.dataLength; ++i) {
    const int b = next(kByteWaitMs);
    if (b < 0) return;
    const auto byte = static_cast<std::uint8_t>(b);
    const auto echo = faults.corruptDataEchoAt.load() == i ? static_cast<std::uint8_t>(byte ^ 0x01) : byte;
    write.data.push_back(byte);
    if (i == c.dataLength) commit(cmd, std::move(write));
    send(std::vector<std::uint8_t>(static_cast<std::size_t>(c.echoLength), echo));
  }
}

// A completed write takes effect before the recorder's last answer, so whoever reads the
// recorder's state after that answer sees it.
void SimRecorder::commit(std::uint8_t cmd, SimDataWrite write) {
  store(cmd, write.data);
  flashWrite(cmd, write.data);
  logWrite(std::move(write));
}

void SimRecorder::logWrite(SimDataWrite write) {
  std::lock_guard lock(mutex_);
  writes_.push_back(std::move(write));
  changed_.notify_all();
}

void SimRecorder::subCommand(std::uint8_t cmd, const SimCommand& c) {
  SimDataWrite write{cmd, {}, {}};
  const int sub = next(kByteWaitMs);
  if (sub < 0) return;
  write.data.push_back(static_cast<std::uint8_t>(sub));
  const int length = c.subIsLength ? sub : c.dataLength;
  for (int i = 0; i < length; ++i) {
    const int b = next(kByteWaitMs);
    if (b < 0) return;
    write.data.push_back(static_cast<std::uint8_t>(b));
  }
  {
    std::lock_guard lock(mutex_);
    writes_.push_back(std::move(write));
    changed_.notify_all();
  }
  auto answer = answerFor(cmd);
  if (answer.empty() && c.echoSub) answer = {static_cast<std::uint8_t>(sub), kAck};
  send(std::move(answer));
}

// The erase reports each erased unit with a byte 1 and ends with 'U'; a refused
// erase ends with '3' after the first unit.
void SimRecorder::totalErase(std::uint8_t status) {
  const int units = status == kAck ? model_.eraseUnits : 1;
  const auto flash = attached(flash_);
  if (flash && flash->faults.earlyEraseAck.load()) send({kAck});
  for (int i = 0; i < units; ++i) send({0x01});
  if (flash && status == kAck) flash->EraseAll();
  send({status});
}

void SimRecorder::blockUpload() {
  std::uint32_t count = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int b = next(kByteWaitMs);
    if (b < 0) return;
    count |= static_cast<std::uint32_t>(b) << shift;
  }
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> block;
  for (std::uint32_t i = 0; i < count; ++i) {
    const int b = next(kByteWaitMs);
    if (b < 0) return;
    block.push_back(static_cast<std::uint8_t>(b));
    if (block.size() < 256) continue;
    std::uint16_t crc = Crc16Augmented(block);
    if (faults.corruptBlockCrc.load() == static_cast<int>(data.size() / 256)) crc ^= 0xFFFF;
    send({static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8)});
    if (!waitAck()) return;
    send({kAck});
    data.insert(data.end(), block.begin(), block.end());
    block.clear();
  }
  data.insert(data.end(), block.begin(), block.end());
  if (next(kByteWaitMs) != kEnd) return;
  std::lock_guard lock(mutex_);
  uploaded_ = std::move(data);
  changed_.notify_all();
}

}  // namespace velmora::sim

namespace velmora::sim {

SimMemoryServer& SimRecorder::SetMemory(std::vector<std::uint8_t> memory, SimPacketFormat format) {
  std::lock_guard lock(mutex_);  // the recorder's thread reads it after its next byte
  // The log of sent bytes holds a whole transfer without copying itself over in the middle of one.
  sent_.reserve(sent_.size() + memory.size() / 256 * 260 + 1024);
  memory_ = std::make_shared<SimMemoryServer>(std::move(memory), format);
  return *memory_;
}

// A transfer runs until the program's 0xCC, or until it has been silent for
// longer than any of its read time-outs.
SimMesPages& SimRecorder::SetMesPages(std::vector<std::uint8_t> data, int pageCount) {
  std::lock_guard lock(mutex_);  // the recorder's thread reads it after its next byte
  mesPages_ = std::make_shared<SimMesPages>(std::move(data), pageCount);
  return *mesPages_;
}

bool SimRecorder::MesTransferEnded() const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kOnlyABrokenBuild, [this] { return mesEnded_; });
}

void SimRecorder::serveMesPages(SimMesPages& pages) {
  {
    std::lock_guard lock(mutex_);
    mesEnded_ = false;
  }
  send(pages.Receive('*'));
  while (pages.Busy()) {
    const int b = next(kByteWaitMs * 5);
    if (b < 0) return;
    send(pages.Receive(static_cast<std::uint8_t>(b)));
  }
  const bool ended = pages.Ended();
  std::lock_guard lock(mutex_);
  mesEnded_ = ended;
  changed_.notify_all();
}

// An answer that goes out as one stream stops at a byte hold: what the PC reads up to there
// arrives, the rest only when the test lets it.
void SimRecorder::sendWithHold(std::vector<std::uint8_t> answer) {
  const std::size_t before = hold.BytesBeforeHold(answer.size());
  if (before == answer.size()) {
    send(std::move(answer));
    return;
  }
  send(std::vector<std::uint8_t>(answer.begin(), answer.begin() + std::ptrdiff_t(before)));
  if (hold.AtBytes()) send(std::vector<std::uint8_t>(answer.begin() + std::ptrdiff_t(before), answer.end()));
}

void SimRecorder::serveMemory(SimMemoryServer& memory, std::uint8_t cmd) {
  constexpr int kTransferIdleMs = 15000;
  sendWithHold(memory.Receive(cmd));
  while (memory.Busy()) {
    const int b = next(kTransferIdleMs);
    if (b < 0) {
      memory.Abandon();
      return;
    }
    auto answer = memory.Receive(static_cast<std::uint8_t>(b));
    if (answer.empty() || !hold.AtPacket(memory.lastRequestedPacket())) continue;
    send(std::move(answer));
  }
}

}  // namespace velmora::sim

namespace velmora::sim {

SimSatelliteTag& SimRecorder::SetSatelliteTag() {
  std::lock_guard lock(mutex_);  // the recorder's thread reads it after its next byte
  tag_ = std::make_shared<SimSatelliteTag>();
  return *tag_;
}

SimBootLoader& SimRecorder::SetBootLoader() {
  std::lock_guard lock(mutex_);  // the recorder's thread reads it after its next byte
  bootLoader_ = std::make_shared<SimBootLoader>(model_.baud, [this](std::uint32_t baud) { lineRate_ = baud; });
  return *bootLoader_;
}

SimFlash& SimRecorder::SetFlash(int blocks) {
  std::lock_guard lock(mutex_);  // the recorder's thread reads it after its next byte
  flash_ = std::make_shared<SimFlash>(blocks);
  return *flash_;
}

void SimRecorder::serveFlash(SimFlash& flash, std::uint8_t cmd) {
  constexpr int kProbeIdleMs = 3000;
  send(flash.Receive(cmd));
  while (flash.Busy()) {
    const int b = next(kProbeIdleMs);
    if (b < 0) {
      flash.Abandon();
      return;
    }
    // Any other byte after an answer is the program's next command: its end byte may
    // have been dropped by a port clear.
    if (flash.Answered() && b != kRefuse && b != kEnd) {
      flash.Abandon();
      handle(static_cast<std::uint8_t>(b));
      return;
    }
    auto answer = flash.Receive(static_cast<std::uint8_t>(b));
    if (!answer.empty()) send(std::move(answer));
  }
}

// Command 138 answers 'U'; then the block asked for with 16, low and high byte.
void SimRecorder::serveOldProbe(SimFlash& flash) {
  send({kSimCmdOldProbe});
  if (!waitAck()) return;
  send({kAck});
  std::vector<std::uint8_t> request;
  for (int i = 0; i < 3; ++i) {
    const int b = next(kByteWaitMs);
    if (b < 0) return;
    request.push_back(static_cast<std::uint8_t>(b));
  }
  if (request[0] == 16) send(flash.OldProbe(request[1] | request[2] << 8));
}

// A one-byte write of a block-erase command erases that block.
void SimRecorder::flashWrite(std::uint8_t cmd, const std::vector<std::uint8_t>& data) {
  constexpr std::uint8_t kBlockEraseCable = 18, kBlockErase = 41;
  const auto flash = attached(flash_);
  if (!flash || data.size() != 1) return;
  if (cmd == kBlockEraseCable || cmd == kBlockErase) flash->EraseBlock(data[0]);
}

}  // namespace velmora::sim

namespace velmora::sim {

SimContinuousHeart& SimRecorder::SetContinuousHeart(std::uint32_t collectedBytes) {
  std::lock_guard lock(mutex_);  // the recorder's thread reads it after its next byte
  continuousHeart_ = std::make_shared<SimContinuousHeart>(collectedBytes);
  return *continuousHeart_;
}

bool SimRecorder::EndContinuousHeartCollection() {
  const auto heart = attached(continuousHeart_);
  return heart && heart->End([this](std::vector<std::uint8_t> b) { send(std::move(b)); });
}

}  // namespace velmora::sim
