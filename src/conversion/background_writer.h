#pragma once
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace velmora {

// Writes the full buffers of an output on a thread of its own, so that the thread making the
// text does not wait for the disk: one buffer is written while the next fills. A write error is
// told at the next hand-over or at Drain, in the output's own words.
class BackgroundWriter {
 public:
  // `file` stays open and owned by the caller; `name` names it in an error.
  BackgroundWriter(std::FILE* file, std::string name);
  ~BackgroundWriter();  // finishes the write under way
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Hands `full` over and returns an empty buffer to fill (the one written before, its room
  // kept); waits while the write before is still under way.
  std::string Write(std::string full);
  // Waits until everything handed over is written.
  void Drain();

 private:
  void Run();
  void WaitIdle(std::unique_lock<std::mutex>& lock);

  std::FILE* file_;
  std::string name_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string pending_;  // handed over, not yet written
  std::string spare_;    // written, to be filled again
  bool busy_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace velmora
