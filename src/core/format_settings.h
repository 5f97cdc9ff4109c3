#pragma once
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

  // The fixed settings used by tests and by files that must not depend on the locale.
  static FormatSettings Invariant() { return FormatSettings{}; }
};

}  // namespace velmora
