#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>

namespace velmora {

// Turns of the threads that hand numbered blocks on, so that the blocks go on in their order
// whichever thread finished its block first. The first error stops every turn: a thread
// waiting for one gets that error instead.
class BlockTurns {
 public:
  // Waits until block `number` is next; rethrows the first error once there is one.
  void Await(uint64_t number) {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [&] { return error_ != nullptr || next_ == number; });
    if (error_) std::rethrow_exception(error_);
  }
  // The block in turn has been handed on.
  void Pass() {
    {
      const std::lock_guard lock(mutex_);
      ++next_;
    }
    turn_.notify_all();
  }
  void Stop(std::exception_ptr error) {
    {
      const std::lock_guard lock(mutex_);
      if (!error_) error_ = std::move(error);
    }
    turn_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  uint64_t next_ = 0;
  std::exception_ptr error_;
};

}  // namespace velmora
