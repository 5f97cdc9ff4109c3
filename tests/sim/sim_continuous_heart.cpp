/*
 * Runs the measurement between two threads: Serve, on the recorder's side, marks the collection as
 * started and wakes End, which the test calls to finish it and send the count.
 */
#include "sim/sim_continuous_heart.h"
#include "sim/wait_until.h"

#include <chrono>

namespace velmora::sim {

namespace {
constexpr std::uint8_t kAck = 'U';
constexpr int kAckWaitMs = 3000;
}  // namespace

bool SimContinuousHeart::Handles(std::uint8_t cmd) const {
  std::lock_guard lock(mutex_);
  // Byte 22 counts as a command only after an acknowledged 43, and Serve uses that readiness up.
  return cmd == kReadyCommand || (ready_ && cmd == kCollectByte);
}

void SimContinuousHeart::Serve(std::uint8_t cmd, const std::function<int(int)>& next,
                               const std::function<void(std::vector<std::uint8_t>)>& send) {
  if (cmd == kReadyCommand) {
    send({cmd});
    if (next(kAckWaitMs) != kAck) return;
    std::lock_guard lock(mutex_);
    ready_ = true;
    return;
  }
  std::lock_guard lock(mutex_);
  ready_ = false;
  collecting_ = true;
  changed_.notify_all();
}

bool SimContinuousHeart::End(const std::function<void(std::vector<std::uint8_t>)>& send) {
  {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kOnlyABrokenBuild, [this] { return collecting_; })) return false;
    collecting_ = false;
  }
  // Low byte first: 70000 is 0x011170 and goes out as 0x70, 0x11, 0x01.
  send({std::uint8_t(bytes_ & 0xFF), std::uint8_t((bytes_ >> 8) & 0xFF), std::uint8_t((bytes_ >> 16) & 0xFF)});
  return true;
}

}  // namespace velmora::sim
