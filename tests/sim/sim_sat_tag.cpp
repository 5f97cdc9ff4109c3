/*
 * Plays the satellite tag's side of the command link in tests. Serve records the code, then sends
 * it down one of several paths: a bare acknowledge, a read, an echoed write, the program upload,
 * or a buffer dump run by a SimMemoryServer. The paths share state: a header write sets how many
 * blocks the upload expects, the upload fills the flash, and an erase or a dump works on that
 * flash. Bytes come in through next and leave through send, while one mutex guards the state that
 * tests script and inspect.
 */
#include "sim/sim_sat_tag.h"

#include <algorithm>

#include "core/checksum.h"

namespace velmora::sim {
namespace {

constexpr std::uint8_t kAck = 0x55;
// Used in both directions: Serve sends it to refuse a simple command, and upload receives it as
// the request to repeat a block.
constexpr std::uint8_t kResend = '3';
// The limit for one byte, not for a whole exchange. A negative result from next is taken as no
// byte in time.
constexpr int kWaitMs = 3000;
constexpr int kTransferIdleMs = 15000;

// Commands answered with 'U' alone.
constexpr std::uint8_t kSimple[] = {35, 42, 45, 46, 48, 62, 65, 66, 69, 71, 72, 74, 75, 79, 90, 94, 96, 130};
// Commands answered with data after the acknowledge: code, reply length.
constexpr std::pair<std::uint8_t, int> kReads[] = {{1, 8},  {43, 8}, {47, 3}, {61, 3},  {63, 27}, {64, 3},   {84, 33},
                                                   {92, 2}, {93, 3}, {97, 1}, {99, 39}, {100, 8}, {102, 10}, {105, 9}};
// Acked-data writes: code, data length, read back.
struct WriteForm {
  std::uint8_t code;
  int length;
  bool readBack;
};
constexpr WriteForm kWrites[] = {{18, 1, true},   {82, 15, false}, {87, 76, false},
                                 {98, 39, false}, {101, 6, false}, {103, 1, false}};
constexpr std::uint8_t kBuffers[] = {50, 52, 53, 54, 55, 56, 140};

template <std::size_t N>
std::vector<std::uint8_t> V(const std::array<std::uint8_t, N>& a) {
  return {a.begin(), a.end()};
}

}  // namespace

// Must cover the same codes as Serve. A code missing from these tables would fall through Serve to
// an empty read answer.
bool SimSatelliteTag::Handles(std::uint8_t c) {
  auto in = [c](auto& table) { return std::find(std::begin(table), std::end(table), c) != std::end(table); };
  return in(kSimple) || in(kBuffers) || c == 49 || c == 91 || c == 117 ||
         std::any_of(std::begin(kReads), std::end(kReads), [c](auto& r) { return r.first == c; }) ||
         std::any_of(std::begin(kWrites), std::end(kWrites), [c](auto& w) { return w.code == c; });
}

void SimSatelliteTag::QueueInterruptLines(std::vector<std::uint8_t> states) {
  std::lock_guard l(mutex_);
  lineQueue_.insert(lineQueue_.end(), states.begin(), states.end());
}

void SimSatelliteTag::QueueRxMessage(std::vector<std::uint8_t> message) {
  // Pads or cuts to the 27 bytes of rxBuffer, so that the copy in readAnswer can't run past the
  // array.
  message.resize(27, 0);
  std::lock_guard l(mutex_);
  rxQueue_.push_back(std::move(message));
}

void SimSatelliteTag::SetBuffer(std::uint8_t command, std::vector<std::uint8_t> bytes, SimPacketFormat format) {
  std::lock_guard l(mutex_);
  // Replacing a buffer destroys its former server, and dump uses that server after it has released
  // the lock. Call this only while the command isn't being served.
  buffers_[command] = std::make_unique<SimMemoryServer>(std::move(bytes), format);
  buffers_[command]->AlsoAnswer(command);
}

std::vector<std::uint8_t> SimSatelliteTag::Flash() const {
  std::lock_guard l(mutex_);
  return flash_;
}
std::vector<std::uint8_t> SimSatelliteTag::Header() const {
  std::lock_guard l(mutex_);
  return header_;
}
std::vector<std::uint8_t> SimSatelliteTag::Written(std::uint8_t command) const {
  std::lock_guard l(mutex_);
  auto it = written_.find(command);
  return it == written_.end() ? std::vector<std::uint8_t>{} : it->second;
}
std::vector<std::uint8_t> SimSatelliteTag::SimpleCommands() const {
  std::lock_guard l(mutex_);
  return served_;
}
std::vector<int> SimSatelliteTag::ErasedBlocks() const {
  std::lock_guard l(mutex_);
  return erased_;
}
int SimSatelliteTag::BlocksSent() const {
  std::lock_guard l(mutex_);
  return blocksSent_;
}

void SimSatelliteTag::Serve(std::uint8_t c, const Next& next, const Send& send) {
  {
    std::lock_guard l(mutex_);
    served_.push_back(c);
  }
  // Refusals apply to simple commands, to 91 and to reads; buffers, writes, the upload and 117
  // don't look at `refused`.
  if (std::find(std::begin(kBuffers), std::end(kBuffers), c) != std::end(kBuffers)) return dump(c, next, send);
  if (std::find(std::begin(kSimple), std::end(kSimple), c) != std::end(kSimple)) {
    bool refuse = false;
    {
      std::lock_guard l(mutex_);
      refuse = refused.count(c) > 0;
      // A refused 48 leaves the register as it was; an accepted one makes the next read with 64
      // return zeros.
      if (!refuse && c == 48) intRegister = {0, 0, 0};
    }
    return ack(c, next, send, {refuse ? kResend : kAck});
  }
  for (const WriteForm& w : kWrites)
    if (w.code == c) return write(c, w.length, w.readBack, next, send);
  switch (c) {
    case 49: return upload(next, send);
    case 91: {
      send({c});
      if (next(kWaitMs) != kAck) return;
      std::lock_guard l(mutex_);
      // After the echo and the acknowledge a refused 91 stays silent, where a refused simple
      // command sends '3'.
      if (refused.count(c)) return;
      send(V(flashStatus));
      return;
    }
    case 117:
      send({c});
      if (next(kWaitMs) != kAck) return;
      // A failed start is scripted through startChipStatus rather than through `refused`.
      send({startChipStatus});
      return;
    default: break;
  }
  std::vector<std::uint8_t> answer;
  {
    std::lock_guard l(mutex_);
    if (refused.count(c)) {
      send({c});
      next(kWaitMs);  // the acknowledge; then nothing
      return;
    }
  }
  // The lock is released by now because readAnswer takes it again. The answer is built before the
  // handshake, so a queued message or line state is used up even if no acknowledge follows.
  ack(c, next, send, readAnswer(c));
}

std::vector<std::uint8_t> SimSatelliteTag::readAnswer(std::uint8_t c) {
  std::lock_guard l(mutex_);
  switch (c) {
    case 1: return V(primary);
    case 43: return V(secondary);
    case 47: return V(powerOnStatus);
    case 61: return V(resetStatus);
    case 63:
      if (!rxQueue_.empty()) {
        // The queued message replaces rxBuffer for good, so reads after the queue runs empty
        // repeat the last message. Queued line states below leave interruptLines unchanged.
        rxBuffer = {};
        std::copy(rxQueue_.front().begin(), rxQueue_.front().end(), rxBuffer.begin());
        rxQueue_.pop_front();
      }
      return V(rxBuffer);
    case 64: return V(intRegister);
    case 84: return V(buffer84);
    case 92: return V(burnStatus);
    case 93: return V(rxFilterMode);
    case 97:
      if (!lineQueue_.empty()) {
        const std::uint8_t s = lineQueue_.front();
        lineQueue_.pop_front();
        return {s};
      }
      return {interruptLines};
    case 99: return V(txBuffer);
    case 100: return V(version);
    case 102: {
      std::vector<std::uint8_t> h = header_;
      // Six header bytes are stored at most, but the reply has ten, so the rest is filled with
      // zeros.
      h.resize(10, 0);
      return h;
    }
    case 105: return V(chipCrc);
    default: return {};
  }
}

void SimSatelliteTag::ack(std::uint8_t c, const Next& next, const Send& send, std::vector<std::uint8_t> answer) {
  send({c});
  if (next(kWaitMs) != kAck) return;
  send(std::move(answer));
}

// Each data byte is echoed and confirmed with 'U' (0xCC ends early); the erase command
// sends each byte back once more after the confirmation.
void SimSatelliteTag::write(std::uint8_t c, int length, bool readBack, const Next& next, const Send& send) {
  send({c});
  if (next(kWaitMs) != kAck) return;
  std::vector<std::uint8_t> data;
  for (int i = 0; i < length; ++i) {
    const int b = next(kWaitMs);
    // A timeout before the last byte leaves the earlier recorded write in place, since nothing has
    // been stored yet.
    if (b < 0) return;
    data.push_back(std::uint8_t(b));
    // The write takes effect before the last echo, so the program sees it once it goes on.
    if (i + 1 == length) stored(c, data);
    send({std::uint8_t(b)});
    const int t = next(kWaitMs);
    if (t < 0) return;
    if (readBack) send({std::uint8_t(b)});
    // Any byte but 0x55 ends the write, and the data so far is kept, including the byte just
    // echoed.
    if (t != kAck) {
      stored(c, data);
      break;
    }
  }
  // Sent after a full or an early-ended write, but not after a timeout, which has returned above.
  if (c == 103) send({kAck});
}

void SimSatelliteTag::stored(std::uint8_t c, const std::vector<std::uint8_t>& data) {
  std::lock_guard l(mutex_);
  written_[c] = data;
  if (c == 101) header_ = data;
  // A write that ended early is kept in written_ but doesn't touch txBuffer, which takes all 39
  // bytes or none.
  if (c == 98 && data.size() == txBuffer.size()) std::copy(data.begin(), data.end(), txBuffer.begin());
  if (c == 18 && data.size() == 1) {
    erased_.push_back(data[0]);
    // Erasing cuts the flash at the block's start, so later blocks go too: with 70000 bytes held,
    // block 1 leaves 65536 and block 0 leaves none.
    const std::size_t from = std::size_t(data[0]) * kFlashBlockBytes;
    if (from < flash_.size()) flash_.resize(from);
  }
}

// The program's length follows from the header the tag holds: the three sizes, rounded up to
// whole blocks.
std::size_t SimSatelliteTag::programLength() const {
  std::size_t sum = 0;
  for (std::size_t i = 0; i + 1 < header_.size() && i < 6; i += 2) sum += std::size_t(header_[i] | header_[i + 1] << 8);
  return (sum + 255) / 256 * 256;
}

void SimSatelliteTag::upload(const Next& next, const Send& send) {
  send({49});
  if (next(kWaitMs) != kAck) return;
  std::size_t length = 0;
  {
    std::lock_guard l(mutex_);
    length = programLength();
    // The old program is gone as soon as the upload is acknowledged, even if no block follows.
    flash_.clear();
  }
  std::vector<std::uint8_t> program;
  int block = 0;
  while (program.size() < length) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 256; ++i) {
      const int b = next(kWaitMs);
      if (b < 0) return;
      data.push_back(std::uint8_t(b));
    }
    std::uint16_t crc = Crc16Augmented(data);
    {
      std::lock_guard l(mutex_);
      ++blocksSent_;
      // Blocks count from 0. With {2, 1} the third block's CRC is wrong once; the repeat finds the
      // count at 0 and gets the right one.
      if (auto it = crcMismatches.find(block); it != crcMismatches.end() && it->second > 0) {
        --it->second;
        crc ^= 0x5A5A;
      }
    }
    send({std::uint8_t(crc & 0xFF), std::uint8_t(crc >> 8)});
    const int answer = next(kWaitMs);
    // Neither `program` nor `block` has moved, so the next 256 bytes are taken as the same block.
    if (answer == kResend) continue;
    if (answer != kAck) return;
    send({kAck});
    program.insert(program.end(), data.begin(), data.end());
    ++block;
    std::lock_guard l(mutex_);
    // Updated after each accepted block, so an upload that breaks off leaves the blocks accepted
    // so far.
    flash_ = program;
  }
}

void SimSatelliteTag::dump(std::uint8_t c, const Next& next, const Send& send) {
  SimMemoryServer* server = nullptr;
  std::unique_ptr<SimMemoryServer> program;
  {
    std::lock_guard l(mutex_);
    auto it = buffers_.find(c);
    // Command 50 needs a SetBuffer call as well: its bytes are not used, but its format cuts the
    // flash into packets.
    if (it == buffers_.end()) return;
    server = it->second.get();
    if (c == 50) {  // the program as the flash holds it, cut as the buffer's packets
      program = std::make_unique<SimMemoryServer>(flash_, server->Format());
      program->AlsoAnswer(c);
      // `program` owns this server and must outlive the loop below. It works on the flash as it
      // was when the dump began.
      server = program.get();
    }
  }
  send(server->Receive(c));
  while (server->Busy()) {
    const int b = next(kTransferIdleMs);
    if (b < 0) {
      server->Abandon();
      return;
    }
    auto answer = server->Receive(std::uint8_t(b));
    if (!answer.empty()) send(std::move(answer));
  }
}

}  // namespace velmora::sim
