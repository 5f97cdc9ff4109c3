/*
 * Chooses label formats and steps for a time axis from two constant tables, and composes the axis
 * title. All spans and steps are in days, with hours, minutes and seconds as fractions.
 */
#include "data/time_axis_steps.h"

#include <array>

namespace velmora {
namespace {

struct SpanRow {
  double atLeastDays;
  TimeAxisStep step;
};

constexpr double kHour = 1.0 / 24;
constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = 1.0 / 86400;

// Rows must stay in descending order of their bound because the first match wins. The last bound
// lies below any real span.
constexpr std::array<SpanRow, 11> kSpanRows{{
    {730, {" dd.mm ", 365}},
    {90, {" dd.mm ", 30}},
    {21, {" dd.mm ", 7}},
    {3, {" dd.mm hh:nn ", 1}},
    {2, {" dd.mm hh:nn ", 12 * kHour}},
    {1, {" dd.mm hh:nn ", 6 * kHour}},
    {0.5, {" hh:nn ", kHour}},
    {40 * kMinute, {" hh:nn ", 10 * kMinute}},
    {4 * kMinute, {" hh:nn ", kMinute}},
    {40 * kSecond, {" hh:nn:ss ", 10 * kSecond}},
    {-1e300, {" hh:nn:ss ", kSecond}},
}};

// A span read off the axis of a date-time near 45000 days carries rounding of some
// microseconds; a window of 40 seconds by the clock must still count as 40 seconds.
constexpr double kSpanTolerance = 1e-9;

struct GridRow {
  int tag;
  TimeAxisStep step;
};

constexpr std::array<GridRow, 6> kGridRows{{
    {1, {" hh:mm ", kMinute}},
    {2, {" hh'h' ", kHour}},
    {3, {" d.m ", 1}},
    {4, {" d.m ", 7, true}},
    {5, {"mmm", 30, true}},
    {7, {"yyyy", 365, true}},
}};

}  // namespace

TimeAxisStep ZoomStep(double spanDays) {
  // A span of 1.5 days misses the bound of 2 and meets 1, giving a step of 6 hours.
  for (const SpanRow& row : kSpanRows)
    if (spanDays + kSpanTolerance >= row.atLeastDays) return row.step;
  // Only a NaN span gets here, since it fails each comparison.
  return kSpanRows.back().step;
}

bool FixedGridStep(int tag, TimeAxisStep& step) {
  for (const GridRow& row : kGridRows)
    if (row.tag == tag) {
      step = row.step;
      return true;
    }
  // The caller's step is left untouched.
  return false;
}

std::string BottomAxisTitle(std::string_view prefix, std::string_view minDate, std::string_view maxDate) {
  std::string title(prefix);
  title += ' ';
  title += minDate;
  if (minDate != maxDate) {
    title += " - ";
    title += maxDate;
  }
  return title;
}

}  // namespace velmora
