#pragma once
// The on-line continuous heart measurement of a heart-rate recorder: command 43 readies it,
// the byte 22 starts the collection, and the recorder answers the three-byte count of what it
// collected (low byte first) once the collection ends. The test ends it, so no test waits the
// real collection time.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace velmora::sim {

class SimContinuousHeart {
 public:
  static constexpr std::uint8_t kReadyCommand = 43, kCollectByte = 22;

  explicit SimContinuousHeart(std::uint32_t collectedBytes) : bytes_(collectedBytes) {}

  bool Handles(std::uint8_t cmd) const;
  // On the recorder's thread.
  void Serve(std::uint8_t cmd, const std::function<int(int)>& next,
             const std::function<void(std::vector<std::uint8_t>)>& send);
  // Ends the collection: waits for it to have started, then the recorder sends
  // the count. False when no collection started.
  bool End(const std::function<void(std::vector<std::uint8_t>)>& send);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool ready_ = false, collecting_ = false;
  std::uint32_t bytes_;
};

}  // namespace velmora::sim
