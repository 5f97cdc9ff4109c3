/*
 * Keeps a measuring interval as a shown value and in milliseconds, and remembers the last value of
 * each unit so that ChooseUnit can bring it back.
 */
#include "devices/online_interval.h"

#include <algorithm>

namespace velmora {

OnlineIntervalView OnlineInterval::View() const {
  switch (FTimeUnit) {
    case Minutes: return {"Interval (Min)", 1, 10, 1, shownValue_};
    case Seconds: return {"Interval (Sec)", 1, 59, 1, shownValue_};
    default: return {"Interval (mSec)", 200, 2000, 10, shownValue_};
  }
}

OnlineIntervalView OnlineInterval::ChooseUnit(Unit unit) {
  FTimeUnit = unit;
  switch (unit) {
    case Minutes: shownValue_ = FLastMinValue, intervalMs_ = FLastMinValue * 60000; break;
    case Seconds: shownValue_ = FLastSecValue, intervalMs_ = FLastSecValue * 1000; break;
    default: shownValue_ = FLastMSecValue, intervalMs_ = FLastMSecValue; break;
  }
  return View();
}

// The limits repeat those View gives out, so the two must change together. In minutes, 15 is cut
// to 10, stored as 600000 ms and returned for the caller to show.
int OnlineInterval::ChangeValue(int value) {
  switch (FTimeUnit) {
    case Minutes:
      value = std::clamp(value, 1, 10);
      refreshEvery_ = 2;
      intervalMs_ = value * 60000;
      FLastMinValue = static_cast<uint16_t>(value);
      break;
    case Seconds:
      value = std::clamp(value, 1, 59);
      refreshEvery_ = 20;
      intervalMs_ = value * 1000;
      FLastSecValue = static_cast<uint16_t>(value);
      break;
    default:
      value = std::clamp(value, 200, 2000);
      FLastMSecValue = static_cast<uint16_t>(value);
      intervalMs_ = value;
      // From 1000 ms on, the refresh count matches that of the seconds unit; shorter intervals use
      // 100.
      refreshEvery_ = value >= 1000 ? 20 : 100;
      break;
  }
  shownValue_ = value;
  return value;
}

}  // namespace velmora
