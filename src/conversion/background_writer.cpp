/*
 * Moves full text buffers to a worker thread through a single slot guarded by a mutex. Write fills
 * the slot and sets busy_; Run writes the text to the file with the lock released, then clears
 * busy_. One condition variable wakes both sides, and the written string goes back to the caller
 * so that its memory is reused.
 */
#include "conversion/background_writer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace velmora {

BackgroundWriter::BackgroundWriter(std::FILE* file, std::string name)
    : file_(file), name_(std::move(name)), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
  if (error_) std::rethrow_exception(error_);
}

std::string BackgroundWriter::Write(std::string full) {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitIdle(lock);
  pending_.swap(full);
  busy_ = true;
  std::string next = std::move(spare_);
  next.clear();
  lock.unlock();
  changed_.notify_all();
  return next;
}

void BackgroundWriter::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitIdle(lock);
}

void BackgroundWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stop_; });
    // A buffer handed over just before destruction is still written, since stop_ ends the loop
    // only when busy_ is false.
    if (!busy_) return;
    std::string text = std::move(pending_);
    lock.unlock();
    const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    // errno is kept before locking, which could change it.
    const int code = errno;
    lock.lock();
    if (!written)
      error_ = std::make_exception_ptr(std::runtime_error("Write error on " + name_ + ": " + std::strerror(code)));
    spare_ = std::move(text);
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace velmora
