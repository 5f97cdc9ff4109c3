#include "data/time_axis_steps.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace velmora {
namespace {

struct SpanRow {
  double atLeastDays;
  TimeAxisStep step;
};

constexpr double kHour = 1.0 / 24;
constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = 1.0 / 86400;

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

constexpr std::array<const char*, 12> kShortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void AppendNumber(std::string& out, int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  out += buffer;
}

size_t RunLength(std::string_view format, size_t at) {
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(format[at])));
  size_t n = at;
  while (n < format.size() && std::tolower(static_cast<unsigned char>(format[n])) == c) ++n;
  return n - at;
}

}  // namespace

TimeAxisStep ZoomStep(double spanDays) {
  for (const SpanRow& row : kSpanRows)
    if (spanDays + kSpanTolerance >= row.atLeastDays) return row.step;
  return kSpanRows.back().step;
}

bool FixedGridStep(int tag, TimeAxisStep& step) {
  for (const GridRow& row : kGridRows)
    if (row.tag == tag) {
      step = row.step;
      return true;
    }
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

std::string FormatAxisDateTime(std::string_view format, TDateTime value) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  std::string out;
  bool afterHour = false;
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      const size_t end = format.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? format.size() : end;
      out.append(format.substr(i + 1, stop - i - 1));
      i = stop == format.size() ? stop : stop + 1;
      continue;
    }
    const size_t n = RunLength(format, i);
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 'd':
        AppendNumber(out, d.day, n >= 2 ? 2 : 1);
        break;
      case 'y':
        if (n >= 3) AppendNumber(out, d.year, 4);
        else AppendNumber(out, d.year % 100, 2);
        break;
      case 'm':
        if (afterHour && n <= 2) AppendNumber(out, t.minute, n == 2 ? 2 : 1);
        else if (n >= 3) out += kShortMonths[static_cast<size_t>(d.month - 1)];
        else AppendNumber(out, d.month, n == 2 ? 2 : 1);
        break;
      case 'h':
        AppendNumber(out, t.hour, n >= 2 ? 2 : 1);
        afterHour = true;
        i += n;
        continue;
      case 'n':
        AppendNumber(out, t.minute, n >= 2 ? 2 : 1);
        break;
      case 's':
        AppendNumber(out, t.second, n >= 2 ? 2 : 1);
        break;
      default:
        out.append(format.substr(i, n));
        i += n;
        continue;  // a separator keeps an hour just written in force for "mm"
    }
    afterHour = false;
    i += n;
  }
  return out;
}

}  // namespace velmora
