#pragma once
// The interval controls of a live measurement: a time unit (minutes, seconds or milliseconds)
// and a value in it. Each unit remembers the last value used in it.
#include <cstdint>
#include <string>

namespace velmora {

struct OnlineIntervalView {
  std::string label;  // "Interval (Min)" ...
  int minimum = 0, maximum = 0, increment = 1;
  int value = 0;
};

class OnlineInterval {
 public:
  enum Unit : uint16_t { Minutes = 0, Seconds = 1, Milliseconds = 2 };

  // A new measurement: milliseconds shown; the timer keeps the frame's first interval.
  OnlineInterval() = default;

  // The user picks a unit: the controls show its last value.
  OnlineIntervalView ChooseUnit(Unit unit);
  // The user enters a value in the current unit: returns the value raised to the unit's
  // lowest, and sets the interval and the chart's refresh step.
  int ChangeValue(int value);

  Unit TimeUnit() const { return FTimeUnit; }
  int IntervalMs() const { return intervalMs_; }
  // Rows between two chart redraws at this interval.
  uint16_t RefreshEvery() const { return refreshEvery_; }
  OnlineIntervalView View() const;

  static constexpr int kFirstIntervalMs = 2001;  // the frame's timer until the user sets one

 private:
  Unit FTimeUnit = Milliseconds;
  uint16_t FLastMinValue = 1, FLastSecValue = 5, FLastMSecValue = 1000;
  int shownValue_ = 2000;
  int intervalMs_ = kFirstIntervalMs;
  uint16_t refreshEvery_ = 20;
};

}  // namespace velmora
