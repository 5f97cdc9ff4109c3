#pragma once
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "conversion/block_queue.h"

namespace velmora {

// Blocks filled on one thread and taken in order on a thread of its own: `take` gets each full
// block, which is then cleared and filled again. A few blocks wait at most, so that a fast
// filler waits rather than piling blocks up. A Block has Empty() and Clear().
//
// The first error of the taking side stops it; the filling side gets it (the same exception) at
// its next hand-over or at Finish. Without Finish, the destructor drops what is still queued.
template <typename Block>
class BlockConsumer {
 public:
  BlockConsumer(size_t blocks, std::function<void(Block&)> take)
      : take_(std::move(take)), full_(blocks), free_(blocks), filling_(std::make_unique<Block>()) {
    // One block fills while the others wait or are taken.
    for (size_t i = 1; i < blocks; ++i) free_.Push(std::make_unique<Block>());
    thread_ = std::thread([this] { Run(); });
  }
  ~BlockConsumer() { Stop(); }
  BlockConsumer(const BlockConsumer&) = delete;
  BlockConsumer& operator=(const BlockConsumer&) = delete;

  Block& Filling() { return *filling_; }

  using BlockPtr = std::unique_ptr<Block>;

  // The filling block to the taking side, a free one in its place.
  void HandOver() { filling_ = Exchange(std::move(filling_)); }

  // A block filled elsewhere to the taking side, in its turn after the blocks before it; a
  // free one back. The caller keeps the blocks of other threads in order.
  BlockPtr Exchange(BlockPtr full) {
    Rethrow();
    if (!full_.Push(std::move(full))) Rethrow();
    std::optional<BlockPtr> next = free_.Pop();
    if (!next) {
      Rethrow();
      // Closed without an error: only the destructor does that, and nothing is added after it.
      next = std::make_unique<Block>();
    }
    return std::move(*next);
  }

  // Lets the taking side take what is left and ends its thread; rethrows its error.
  void Finish() {
    if (thread_.joinable()) {
      if (filling_ && !filling_->Empty() && !full_.Push(std::move(filling_))) {
        Stop();
      } else {
        full_.Close();
        thread_.join();
        free_.Abandon();
      }
    }
    Rethrow();
  }

 private:
  void Rethrow() {
    if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
  }
  void Stop() {
    if (!thread_.joinable()) return;
    full_.Abandon();
    free_.Abandon();
    thread_.join();
  }
  void Run() {
    while (std::optional<BlockPtr> block = full_.Pop()) {
      try {
        take_(**block);
      } catch (...) {
        error_ = std::current_exception();
        failed_.store(true, std::memory_order_release);
        full_.Abandon();
        free_.Abandon();
        return;
      }
      (*block)->Clear();
      free_.Push(std::move(*block));
    }
  }

  std::function<void(Block&)> take_;
  BlockQueue<BlockPtr> full_;
  BlockQueue<BlockPtr> free_;
  BlockPtr filling_;
  std::exception_ptr error_;  // written by the taking thread before it closes the queues
  std::atomic<bool> failed_{false};
  std::thread thread_;  // last: it runs on the members above
};

}  // namespace velmora
