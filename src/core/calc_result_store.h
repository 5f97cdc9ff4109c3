#pragma once
#include <mutex>

#include "core/shared_records.h"

namespace velmora {

// The last battery and memory estimate as the program shares it: the
// workers write it, the main window's battery display and the reports read
// it, on any thread, so it is read and written whole under a lock.
class MBCalcResultStore {
 public:
  MBCalcResultStore() = default;
  // A copy takes the value under the other's lock; the lock itself is not shared.
  MBCalcResultStore(const MBCalcResultStore& other) : result_(other.get()) {}
  MBCalcResultStore& operator=(const MBCalcResultStore& other) {
    if (this != &other) set(other.get());
    return *this;
  }

  TMBC_RES get() const {
    std::lock_guard lock(mutex_);
    return result_;
  }
  void set(const TMBC_RES& value) {
    std::lock_guard lock(mutex_);
    result_ = value;
  }
  // An estimate's result; the recharge state set by the main window stays.
  void publish(const TMBC_RES& value) {
    std::lock_guard lock(mutex_);
    const bool charged = result_.BatteryFullyCharged;
    result_ = value;
    result_.BatteryFullyCharged = charged;
  }
  void setBatteryFullyCharged(bool value) {
    std::lock_guard lock(mutex_);
    result_.BatteryFullyCharged = value;
  }

 private:
  mutable std::mutex mutex_;
  TMBC_RES result_;
};

}  // namespace velmora
