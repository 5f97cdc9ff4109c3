#pragma once
// The lines of a progress window as a worker thread writes them and the test
// thread reads them: a line added, or the last one replaced.
#include <mutex>
#include <string>
#include <vector>

namespace velmora::test {

class RecordedLines {
 public:
  // Both return the line as it now stands.
  std::string add(std::string text) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(text));
    return lines_.back();
  }
  // Adds the line when there is none yet.
  std::string replaceLast(std::string text) {
    std::lock_guard lock(mutex_);
    if (lines_.empty())
      lines_.push_back(std::move(text));
    else
      lines_.back() = std::move(text);
    return lines_.back();
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  std::vector<std::string> get() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace velmora::test
