#pragma once
#include <string>
#include <string_view>

namespace velmora {

// Label format and label step of the time axis.
struct TimeAxisStep {
  std::string_view format;  // blanks inside belong to the format
  double stepDays = 1;
  bool exactDateTime = false;  // steps fall on calendar weeks, months or years
};

// The step that follows a visible span (in days): the first row of the table whose lower
// bound the span reaches.
TimeAxisStep ZoomStep(double spanDays);

// The fixed steps of the vertical grid menu, by item tag ("Minute" 1 .. "Year" 7). False for
// "Off" (0), "Auto" (6) and any other tag: those let the span choose.
bool FixedGridStep(int tag, TimeAxisStep& step);

// The time-axis title: the prefix and the date of the window's start, followed by " - " and
// the date of its end when that differs.
std::string BottomAxisTitle(std::string_view prefix, std::string_view minDate, std::string_view maxDate);

}  // namespace velmora
