/*
 * Plays the recorder's side of a memory transfer as a state machine driven by single bytes.
 * Receive echoes a command, waits for 'U', takes four address bytes if the command was '1', and
 * then streams: 'U' moves to the next packet and '3' repeats the current one. Send builds each
 * answer through Packet, which derives offset, length and number from the packet index alone, and
 * then applies the planned fault. Transfer state changes under the mutex, while the packet
 * arithmetic reads constant members only.
 */
#include "sim/sim_memory.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velmora::sim {

namespace {

constexpr uint8_t kAck = 'U';
constexpr uint8_t kResend = '3';
constexpr uint8_t kEnd = 0xCC;
constexpr uint8_t kFiller = 0xFF;

// CRC-8 of a single byte with polynomial 0x07 and start value 0: 0x01 shifts up to 0x80 in seven
// steps, and the eighth turns it into 0x07.
uint8_t Crc8Of(uint8_t byte) {
  uint8_t r = byte;
  for (int i = 0; i < 8; ++i) r = uint8_t((r & 0x80) ? (r << 1) ^ 0x07 : r << 1);
  return r;
}

}  // namespace

// The first byte enters unchanged and each later one as its own CRC-8, all joined by XOR: {0x10,
// 0x01} gives 0x10 ^ 0x07 = 0x17. Empty data gives 0.
uint8_t SimChainCheck(std::span<const uint8_t> data) {
  if (data.empty()) return 0;
  uint8_t r = data[0];
  for (std::size_t i = 1; i < data.size(); ++i) r = uint8_t(Crc8Of(data[i]) ^ r);
  return r;
}

// CRC-16, polynomial 0x8005, initial 0: each byte's eight steps bit by bit, worked out once
// for every top byte, so that serving a packet costs the recorder's side little.
uint16_t SimCrc16(std::span<const uint8_t> data) {
  static const std::array<uint16_t, 256> kSteps = [] {
    std::array<uint16_t, 256> steps{};
    for (unsigned top = 0; top < 256; ++top) {
      auto crc = uint16_t(top << 8);
      for (int i = 0; i < 8; ++i) crc = uint16_t((crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1);
      steps[top] = crc;
    }
    return steps;
  }();
  uint16_t crc = 0;
  // The table replaces eight shifts per byte; a lone 0x01 picks entry 1 and gives 0x8005.
  for (uint8_t b : data) crc = uint16_t((crc << 8) ^ kSteps[uint8_t((crc >> 8) ^ b)]);
  return crc;
}

SimPacketFormat SimPacketFormat::Flat(int trailer) {
  SimPacketFormat f;
  f.trailer = trailer;
  return f;
}

SimPacketFormat SimPacketFormat::Type12(int trailer) {
  SimPacketFormat f;
  f.firstNumber = 2;
  f.trailer = trailer;
  return f;
}

SimPacketFormat SimPacketFormat::Heart(int64_t restartAt, int trailer) {
  SimPacketFormat f;
  f.restartAt = restartAt;
  f.trailer = trailer;
  return f;
}

SimPacketFormat SimPacketFormat::Banks(uint32_t firstLen, uint8_t firstNumber, int64_t bank1Bytes, int64_t bankBytes,
                                       uint8_t bankStartNumber, int trailer) {
  SimPacketFormat f;
  f.firstLen = firstLen;
  f.firstNumber = firstNumber;
  f.bank1Bytes = bank1Bytes;
  f.bankBytes = bankBytes;
  f.bankStartNumber = bankStartNumber;
  f.trailer = trailer;
  return f;
}

SimPacketFormat SimPacketFormat::Dump() {
  SimPacketFormat f;
  f.rawDump = true;
  return f;
}

SimMemoryServer::SimMemoryServer(std::vector<uint8_t> memory, SimPacketFormat format)
    : memory_(std::move(memory)), format_(format) {}

// Packet 1 plus the rest of bank 1 rounded up to 256-byte packets: 1024 bytes with firstLen 256
// give 1 + 1023 / 256 = 4.
int64_t SimMemoryServer::FirstBankPackets() const { return 1 + (format_.bank1Bytes - format_.firstLen + 255) / 256; }

int64_t SimMemoryServer::PacketOffset(int64_t p) const {
  if (p == 1) return 0;
  // Without banks the limit is out of reach, so the flat formula below serves all packets after
  // the first.
  const int64_t n1 = format_.bankBytes > 0 ? FirstBankPackets() : INT64_MAX;
  if (p <= n1) return format_.firstLen + (p - 2) * 256;
  // The division is exact only if bankBytes is 255 plus a multiple of 256. With bank 1 of 1024
  // bytes in 4 packets and later banks of 1023, perBank is 4: packet 5 opens bank 2 at 1024,
  // packet 6 starts at 1279 and packet 9 opens bank 3 at 2047.
  const int64_t perBank = 1 + (format_.bankBytes - 255) / 256;
  const int64_t k = 2 + (p - n1 - 1) / perBank;
  const int64_t sk = n1 + 1 + (k - 2) * perBank;
  const int64_t bankOffset = format_.bank1Bytes + (k - 2) * format_.bankBytes;
  return p == sk ? bankOffset : bankOffset + 255 + (p - sk - 1) * 256;
}

uint32_t SimMemoryServer::PacketDataLength(int64_t p) const {
  if (p == 1) return format_.firstLen;
  if (format_.bankBytes > 0) {
    const int64_t n1 = FirstBankPackets();
    const int64_t perBank = 1 + (format_.bankBytes - 255) / 256;
    if (p > n1 && (p - n1 - 1) % perBank == 0) return 255;
  }
  return 256;
}

uint8_t SimMemoryServer::PacketNumber(int64_t p) const {
  // The restart takes precedence over bank numbering. The cast wraps numbers at 256: with
  // restartAt 100, packet 100 is sent as 0 and packet 356 as 0 again.
  if (format_.restartAt > 0 && p >= format_.restartAt) return uint8_t(p - format_.restartAt);
  if (format_.bankBytes > 0) {
    const int64_t n1 = FirstBankPackets();
    if (p > n1) {
      const int64_t perBank = 1 + (format_.bankBytes - 255) / 256;
      const int64_t sk = n1 + 1 + ((p - n1 - 1) / perBank) * perBank;
      return uint8_t(format_.bankStartNumber + (p - sk));
    }
  }
  return uint8_t(format_.firstNumber + (p - 1));
}

std::vector<uint8_t> SimMemoryServer::Packet(int64_t p) const {
  const int64_t offset = PacketOffset(p);
  const uint32_t len = PacketDataLength(p);
  std::vector<uint8_t> wire;
  wire.reserve(len + 3);  // the trailer goes on without a second allocation
  // Data past the end of the memory stays filler, and the check covers that filler too.
  wire.assign(len, kFiller);
  const int64_t size = int64_t(memory_.size());
  if (offset < size) {
    const int64_t n = std::min<int64_t>(len, size - offset);
    std::copy_n(memory_.begin() + offset, n, wire.begin());
  }
  if (format_.trailer == 2) {
    // Taken before the number byte is appended, so the check covers the data alone.
    const uint8_t chain = SimChainCheck(wire);
    wire.push_back(PacketNumber(p));
    wire.push_back(chain);
  } else {
    const uint16_t crc = SimCrc16(wire);
    wire.push_back(PacketNumber(p));
    wire.push_back(uint8_t(crc >> 8));
    wire.push_back(uint8_t(crc));
  }
  return wire;
}

// Under the lock.
std::vector<uint8_t> SimMemoryServer::Send(int64_t p) {
  // The plan runs with the mutex held, so it must not call SetFaults, Busy or anything else here
  // that locks.
  const SimFault fault = faults_ ? faults_(p, attempt_) : SimFault::None;
  ++packetsSent_;
  std::vector<uint8_t> wire = Packet(p);
  const std::size_t len = PacketDataLength(p);
  switch (fault) {
    case SimFault::None: break;
    // The index stays within the data and moves with each attempt: packet 3 on its second sending
    // has byte 4 changed, which the check no longer matches.
    case SimFault::CorruptByte: wire[std::size_t(p + attempt_) % len] ^= 0x01; break;
    case SimFault::ShortPacket: wire.resize(wire.size() / 2); break;
    case SimFault::Empty: wire.clear(); break;
    // Index len is the number byte just behind the data; the check still matches.
    case SimFault::WrongNumber: ++wire[len]; break;
    case SimFault::Stall:
      state_ = State::Stalled;
      wire.clear();
      break;
  }
  return wire;
}

void SimMemoryServer::SetFaults(SimFaultPlan plan) {
  std::lock_guard lock(mutex_);
  faults_ = std::move(plan);
}

void SimMemoryServer::AlsoAnswer(uint8_t command) {
  std::lock_guard lock(mutex_);
  extraCommand_ = command;
}

bool SimMemoryServer::Busy() const {
  std::lock_guard lock(mutex_);
  return state_ != State::Idle;
}

void SimMemoryServer::Abandon() {
  std::lock_guard lock(mutex_);
  state_ = State::Idle;
}

std::vector<uint8_t> SimMemoryServer::Receive(uint8_t b) {
  std::lock_guard lock(mutex_);
  switch (state_) {
    case State::Idle: {
      // extraCommand_ starts at -1, which no byte value equals.
      if (!Handles(b) && b != extraCommand_) return {};
      command_ = b;
      endByteSeen_ = false;
      // The echo and the dump leave in one answer and the state stays Idle, so no 'U' is awaited.
      // Any fault but None cuts the dump to half the memory.
      if (format_.rawDump && b == 7) {
        std::vector<uint8_t> out{b};
        const SimFault fault = faults_ ? faults_(1, 0) : SimFault::None;
        const std::size_t n = fault == SimFault::None ? memory_.size() : memory_.size() / 2;
        out.insert(out.end(), memory_.begin(), memory_.begin() + std::ptrdiff_t(n));
        return out;
      }
      state_ = State::AwaitAck;
      return {b};
    }
    case State::AwaitAck:
      // A byte other than 'U' cancels the command and is itself used up, not read as a new
      // command.
      if (b != kAck) {
        state_ = State::Idle;
        return {};
      }
      if (command_ == '1') {
        address_.clear();
        state_ = State::AwaitAddress;
        return {};
      }
      state_ = State::Streaming;
      packet_ = 1;
      attempt_ = 0;
      return Send(packet_);
    case State::AwaitAddress: {
      address_.push_back(b);
      if (address_.size() < 4) return {};
      // The address comes low byte first and is rounded down to a 256-byte packet: 00 03 00 00 is
      // 768, which gives packet 4.
      const uint32_t a = uint32_t(address_[0]) | uint32_t(address_[1]) << 8 | uint32_t(address_[2]) << 16 |
                         uint32_t(address_[3]) << 24;
      state_ = State::Streaming;
      packet_ = int64_t(a / 256) + 1;
      attempt_ = 0;
      return Send(packet_);
    }
    case State::Streaming:
      if (b == kAck) {
        // There is no stop at the end of the memory: further 'U' bytes fetch packets of pure
        // filler until 0xCC arrives.
        ++packet_;
        attempt_ = 0;
        return Send(packet_);
      }
      if (b == kResend) {
        ++attempt_;
        ++resendRequests_;
        return Send(packet_);
      }
      if (b == kEnd) {
        endByteSeen_ = true;
        state_ = State::Idle;
      }
      return {};
    case State::Stalled:
      if (b == kEnd) {
        endByteSeen_ = true;
        state_ = State::Idle;
      }
      return {};
  }
  return {};
}

}  // namespace velmora::sim
