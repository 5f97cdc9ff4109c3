#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace velmora {

// A bounded queue of blocks between two threads: Push waits while the queue is full, Pop while
// it is empty. Closing lets Pop hand out what is left and then nothing; abandoning drops what is
// left as well. Either ends every wait.
template <typename Block>
class BlockQueue {
 public:
  explicit BlockQueue(size_t capacity) : capacity_(capacity) {}

  // False once the queue is closed: the block is not taken.
  bool Push(Block block) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [&] { return closed_ || blocks_.size() < capacity_; });
    if (closed_) return false;
    blocks_.push_back(std::move(block));
    notEmpty_.notify_one();
    return true;
  }

  // Nothing once the queue is closed and empty.
  std::optional<Block> Pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [&] { return closed_ || !blocks_.empty(); });
    if (blocks_.empty()) return std::nullopt;
    Block block = std::move(blocks_.front());
    blocks_.pop_front();
    notFull_.notify_one();
    return block;
  }

  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    notEmpty_.notify_all();
    notFull_.notify_all();
  }

  void Abandon() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    blocks_.clear();
    notEmpty_.notify_all();
    notFull_.notify_all();
  }

 private:
  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable notFull_, notEmpty_;
  std::deque<Block> blocks_;
  bool closed_ = false;
};

}  // namespace velmora
