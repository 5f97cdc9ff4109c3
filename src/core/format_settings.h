#pragma once
#include <array>
#include <string>

namespace velmora {

// The regional settings that every writer of numbers and dates receives. The program builds
// one from the user's locale at start; tests fix their own.
struct FormatSettings {
  char decimalSeparator = '.';
  char dateSeparator = '-';
  char timeSeparator = ':';
  std::string shortDateFormat = "yyyy-mm-dd";
  std::string longTimeFormat = "hh:nn:ss";

  // Further patterns and names used by the date-time writer ("dddddd", "t", "mmm", "ddd", am/pm).
  std::string longDateFormat = "dddd, d mmmm yyyy";
  std::string shortTimeFormat = "hh:nn";
  std::string timeAmString = "AM";
  std::string timePmString = "PM";
  std::array<std::string, 12> shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
  std::array<std::string, 7> shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> longDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
  // Two-digit years are read within this many years before the current one.
  int twoDigitYearCenturyWindow = 50;

  // The fixed settings used by tests and by files that must not depend on the locale.
  static FormatSettings Invariant() { return FormatSettings{}; }

  // The settings of the user's locale (LC_ALL / LC_NUMERIC / LC_TIME as the C library reads them).
  static FormatSettings FromUserLocale();
};

}  // namespace velmora
