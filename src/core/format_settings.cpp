#include "core/format_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

namespace velmora {
namespace {

// Translates a C library date or time pattern into the program's pattern letters.
std::string translatePattern(std::string_view posix) {
  struct Conversion {
    char letter;
    const char* pattern;
  };
  static constexpr Conversion kConversions[] = {
      {'d', "dd"},   {'e', "d"},        {'m', "mm"},    {'Y', "yyyy"},     {'y', "yy"},           {'H', "hh"},
      {'k', "h"},    {'I', "hh"},       {'l', "h"},     {'M', "nn"},       {'S', "ss"},           {'p', "ampm"},
      {'P', "ampm"}, {'T', "hh:nn:ss"}, {'R', "hh:nn"}, {'D', "mm/dd/yy"}, {'F', "yyyy-mm-dd"},   {'b', "mmm"},
      {'h', "mmm"},  {'B', "mmmm"},     {'a', "ddd"},   {'A', "dddd"},     {'r', "hh:nn:ss ampm"}};
  std::string result;
  for (size_t i = 0; i < posix.size(); ++i) {
    if (posix[i] != '%' || i + 1 >= posix.size()) {
      result += posix[i];
      continue;
    }
    char letter = posix[++i];
    while ((letter == 'E' || letter == 'O' || letter == '-' || letter == '_' || letter == '0') && i + 1 < posix.size())
      letter = posix[++i];
    bool known = false;
    for (const auto& c : kConversions)
      if (c.letter == letter) {
        result += c.pattern;
        known = true;
        break;
      }
    if (!known && letter == '%') result += '%';
  }
  return result;
}

char firstSeparator(std::string_view pattern, char fallback) {
  for (char c : pattern)
    if (c != ' ' && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return c;
  return fallback;
}

// The name the C library resolves for the time category from the environment.
std::string_view timeLocaleName() {
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "C";
}

// The C and POSIX locales are no regional choice of the user: their "mm/dd/yy" would put a
// two-digit, month-first date beside the data files' four-digit years, so the program keeps
// its own unambiguous date and time patterns there.
bool isNeutralLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

}  // namespace

FormatSettings FormatSettings::FromUserLocale() {
  FormatSettings fs;
  locale_t locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  if (!locale) return fs;
  const auto info = [&](nl_item item) { return std::string(nl_langinfo_l(item, locale)); };

  if (const auto radix = info(RADIXCHAR); radix.size() == 1) fs.decimalSeparator = radix[0];
  const bool neutral = isNeutralLocale(timeLocaleName());
  if (const auto date = translatePattern(info(D_FMT)); !date.empty() && !neutral) {
    fs.shortDateFormat = date;
    fs.dateSeparator = firstSeparator(date, fs.dateSeparator);
  }
  if (const auto time = translatePattern(info(T_FMT)); !time.empty() && !neutral) {
    fs.longTimeFormat = time;
    fs.timeSeparator = firstSeparator(time, fs.timeSeparator);
    const auto seconds = time.find(std::string(1, fs.timeSeparator) + "ss");
    fs.shortTimeFormat = seconds == std::string::npos ? time : time.substr(0, seconds) + time.substr(seconds + 3);
  }
  if (const auto am = info(AM_STR); !am.empty()) fs.timeAmString = am;
  if (const auto pm = info(PM_STR); !pm.empty()) fs.timePmString = pm;
  for (int i = 0; i < 12; ++i) {
    fs.shortMonthNames[i] = info(ABMON_1 + i);
    fs.longMonthNames[i] = info(MON_1 + i);
  }
  for (int i = 0; i < 7; ++i) {
    fs.shortDayNames[i] = info(ABDAY_1 + i);
    fs.longDayNames[i] = info(DAY_1 + i);
  }
  freelocale(locale);
  return fs;
}

}  // namespace velmora
