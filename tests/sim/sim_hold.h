#pragma once
// Holds the simulated recorder at a chosen step until the test lets it go on, so a
// test meets a cancel, a stop or a time-out at a known point of the exchange instead
// of racing a timer against the transfer.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace velmora::sim {

class SimHold {
 public:
  // Arms the hold before the recorder's `nth` answer to `command` from now on (the first by
  // default), for a step a sequence reaches only after the same command came earlier.
  void BeforeAnswerTo(std::uint8_t command, int nth = 1);
  // Arms the hold before the packet after packet `packet` of a memory transfer.
  void AfterPacket(std::int64_t packet);
  // Arms the hold inside an answer sent as one stream (the raw memory dump): its first
  // `bytes` bytes go out, the rest waits.
  void AfterBytes(std::int64_t bytes);
  // True while the recorder waits at the hold.
  bool Holding() const;
  // Waits up to `timeoutMs` for the recorder to reach the hold (for tests whose own
  // thread is free to block); true once it is there.
  bool WaitHolding(int timeoutMs = 10000) const;
  // Lets the recorder go on: with `answer` the held answer goes out, without it the
  // recorder drops it, as a recorder that missed the request. Disarms the hold.
  void Release(bool answer = true);

  // The recorder's side: block while the hold applies; true when the answer goes out.
  bool AtCommand(std::uint8_t command);
  bool AtPacket(std::int64_t packet);
  // How many of an answer's `size` bytes go out before the hold (all when none is armed),
  // and the wait there: true when the rest goes out.
  std::size_t BytesBeforeHold(std::size_t size) const;
  bool AtBytes();
  // The recorder is going away: nothing holds any more.
  void Shutdown();

 private:
  enum class Armed { No, Command, Packet, Bytes };
  bool hold(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Armed armed_ = Armed::No;
  std::int64_t at_ = 0;
  int passes_ = 0;  // answers to the armed command that still go out before the hold
  bool holding_ = false;
  bool released_ = false;
  bool answer_ = true;
  bool shutdown_ = false;
};

}  // namespace velmora::sim
