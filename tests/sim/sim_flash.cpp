/*
 * Answers block probes from a table of used and blank blocks, and logs probes, erases and resend
 * requests for the test. Receive is a state machine fed one byte at a time: echo, acknowledge,
 * four address bytes, then the answer, repeated on request until the end byte. The mutex guards
 * the table and the logs but not the probe's state, address and block, so one thread must do the
 * feeding.
 */
#include "sim/sim_flash.h"

#include "sim/sim_memory.h"

namespace velmora::sim {
namespace {

constexpr std::uint8_t kAck = 'U';
constexpr std::uint8_t kResend = '3';
constexpr std::uint8_t kEnd = 0xCC;
constexpr std::size_t kProbeData = 256;

// Uses up one scripted fault. The exchange retries with the fresh value when another thread got in
// between, so the counter isn't taken below zero.
bool TakeOne(std::atomic<int>& counter) {
  int n = counter.load();
  while (n > 0)
    if (counter.compare_exchange_weak(n, n - 1)) return true;
  return false;
}

}  // namespace

SimFlash::SimFlash(int blocks) : used_(static_cast<std::size_t>(blocks), false) {}

void SimFlash::SetUsed(int first, int last) {
  std::lock_guard lock(mutex_);
  for (int b = first; b <= last && b < int(used_.size()); ++b) used_[std::size_t(b)] = true;
}

bool SimFlash::Used(int block) const {
  std::lock_guard lock(mutex_);
  return block >= 0 && block < int(used_.size()) && used_[std::size_t(block)];
}

void SimFlash::EraseBlock(int block) {
  std::lock_guard lock(mutex_);
  // Logged even when the block is out of range or the fault keeps it used.
  erased_.push_back(block);
  if (block >= 0 && block < int(used_.size()) && !(block == 0 && faults.eraseKeepsBlock0.load()))
    used_[std::size_t(block)] = false;
}

void SimFlash::EraseAll() {
  std::lock_guard lock(mutex_);
  ++totalErases_;
  // Must be read before the table is cleared, and keeps block 0 used only if it was.
  const bool keep0 = faults.eraseKeepsBlock0.load() && !used_.empty() && used_[0];
  used_.assign(used_.size(), false);
  if (keep0) used_[0] = true;
}

std::vector<int> SimFlash::Probed() const {
  std::lock_guard lock(mutex_);
  return probed_;
}

std::vector<int> SimFlash::ErasedBlocks() const {
  std::lock_guard lock(mutex_);
  return erased_;
}

int SimFlash::TotalErases() const {
  std::lock_guard lock(mutex_);
  return totalErases_;
}

int SimFlash::ResendRequests() const {
  std::lock_guard lock(mutex_);
  return resends_;
}

// The first 256 bytes of the block, its packet number and the CRC-16, high byte first.
std::vector<std::uint8_t> SimFlash::Answer() {
  std::vector<std::uint8_t> wire(kProbeData, 0xFF);
  // A used block holds each byte value once, so it can't look blank: in block 3, byte 5 is 5 ^ 3 =
  // 6. Used locks the mutex, so Answer must be called without it.
  if (Used(block_))
    for (std::size_t i = 0; i < kProbeData; ++i) wire[i] = std::uint8_t(i ^ block_);
  // Taken before the number is added, so it covers the 256 data bytes alone and stays right when
  // the number is wrong.
  const std::uint16_t crc = SimCrc16(wire);
  wire.push_back(TakeOne(faults.badNumberAnswers) ? 1 : 0);
  wire.push_back(std::uint8_t(crc >> 8));
  wire.push_back(std::uint8_t(crc & 0xFF));
  // Cuts the 259 bytes to 100, which drops the number and the CRC.
  if (TakeOne(faults.shortAnswers)) wire.resize(100);
  return wire;
}

std::vector<std::uint8_t> SimFlash::OldProbe(int block) {
  {
    std::lock_guard lock(mutex_);
    probed_.push_back(block);
  }
  std::vector<std::uint8_t> first(16, 0xFF);
  // A used block gives 0 to 15, a blank or out-of-range one sixteen 0xFF.
  if (Used(block))
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = std::uint8_t(i);
  return first;
}

std::vector<std::uint8_t> SimFlash::Receive(std::uint8_t b) {
  switch (state_) {
    case State::Idle:
      if (!Handles(b)) return {};
      state_ = State::AwaitAck;
      return {b};
    case State::AwaitAck:
      if (b == '1') return {b};  // the PC asked once more for the echo
      if (b != kAck) {
        state_ = State::Idle;
        return {};
      }
      // Drops the previous probe's address, or the four-byte test would pass too early.
      address_.clear();
      state_ = State::AwaitAddress;
      return {};
    case State::AwaitAddress: {
      address_.push_back(b);
      if (address_.size() < 4) return {};
      const std::uint32_t a = std::uint32_t(address_[0]) | std::uint32_t(address_[1]) << 8 |
                              std::uint32_t(address_[2]) << 16 | std::uint32_t(address_[3]) << 24;
      // The address comes low byte first: 0, 0, 3, 0 is 196608, which is block 3.
      block_ = int(a / 65536);
      {
        std::lock_guard lock(mutex_);
        probed_.push_back(block_);
      }
      state_ = State::Answered;
      return Answer();
    }
    case State::Answered:
      if (b == kResend) {
        std::lock_guard lock(mutex_);
        ++resends_;
      }
      // Tested again outside the lock, because Answer takes the mutex itself. The state stays
      // Answered, so further resends work.
      if (b == kResend) return Answer();
      if (b == kEnd) state_ = State::Idle;
      return {};
  }
  return {};
}

}  // namespace velmora::sim
