/*
 * Lets a test stop the thread that plays the recorder at one armed point. The arming calls store a
 * single trigger, so a later one replaces an earlier one; the At calls compare against it and
 * block in hold until Release or Shutdown. One condition variable serves both directions: reaching
 * the hold and leaving it.
 */
#include "sim/sim_hold.h"

#include <chrono>

namespace velmora::sim {

void SimHold::BeforeAnswerTo(std::uint8_t command, int nth) {
  std::lock_guard lock(mutex_);
  armed_ = Armed::Command;
  at_ = command;
  // With nth 3, two matching answers pass and the third holds; an nth below 1 acts as 1.
  passes_ = nth > 1 ? nth - 1 : 0;
  // An earlier Release leaves this true, and the next hold would then end at once.
  released_ = false;
}

void SimHold::AfterPacket(std::int64_t packet) {
  std::lock_guard lock(mutex_);
  armed_ = Armed::Packet;
  at_ = packet;
  released_ = false;
}

void SimHold::AfterBytes(std::int64_t bytes) {
  std::lock_guard lock(mutex_);
  armed_ = Armed::Bytes;
  at_ = bytes;
  released_ = false;
}

bool SimHold::Holding() const {
  std::lock_guard lock(mutex_);
  return holding_;
}

bool SimHold::WaitHolding(int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return holding_; });
}

void SimHold::Release(bool answer) {
  std::lock_guard lock(mutex_);
  armed_ = Armed::No;
  released_ = true;
  answer_ = answer;
  changed_.notify_all();
}

void SimHold::Shutdown() {
  std::lock_guard lock(mutex_);
  shutdown_ = true;
  changed_.notify_all();
}

bool SimHold::AtCommand(std::uint8_t command) {
  std::unique_lock lock(mutex_);
  if (armed_ != Armed::Command || at_ != command) return true;
  if (passes_ > 0) {
    --passes_;
    return true;
  }
  return hold(lock);
}

bool SimHold::AtPacket(std::int64_t packet) {
  std::unique_lock lock(mutex_);
  if (armed_ != Armed::Packet || packet <= at_) return true;
  return hold(lock);
}

std::size_t SimHold::BytesBeforeHold(std::size_t size) const {
  std::lock_guard lock(mutex_);
  if (armed_ != Armed::Bytes || at_ < 0 || std::size_t(at_) >= size) return size;
  return std::size_t(at_);
}

bool SimHold::AtBytes() {
  std::unique_lock lock(mutex_);
  if (armed_ != Armed::Bytes) return true;
  return hold(lock);
}

// Waits for Release (or the recorder's end); the hold is used once.
bool SimHold::hold(std::unique_lock<std::mutex>& lock) {
  holding_ = true;
  changed_.notify_all();
  // Waiting gives up the mutex, so Release and Holding can get in meanwhile. After Shutdown the
  // wait ends immediately and the answer is dropped.
  changed_.wait(lock, [this] { return released_ || shutdown_; });
  holding_ = false;
  armed_ = Armed::No;
  return answer_ && !shutdown_;
}

}  // namespace velmora::sim
