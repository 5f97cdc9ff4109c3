/*
 * Turns date-time values into text by a pattern of letters, and reads them back from text. Writing
 * decodes the value once, then walks the pattern and appends to one buffer, calling itself for
 * letters that stand for a whole format of the settings. Reading does not use that walk: it trims
 * the text, splits it into numbers at the settings' separator, checks their ranges and encodes the
 * result. Text that does not fit gives an empty optional, and a bad time makes the whole date-time
 * fail.
 */
#include "core/date_time_text.h"

#include <cctype>
#include <chrono>
#include <vector>

namespace velmora {
namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i])) return false;
  return true;
}

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string padded(int v, int width) {
  std::string s = std::to_string(v);
  return s.size() < static_cast<size_t>(width) ? std::string(width - s.size(), '0') + s : s;
}

// Whether the pattern holds an am/pm mark, which turns hours into the 12-hour clock.
bool usesTwelveHours(std::string_view pattern) {
  // Quoted text is skipped, so an am/pm inside a literal leaves the hours on the 24-hour clock; a
  // quote that is not closed hides the rest of the pattern.
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (lower(c) == 'a' &&
               (startsWithNoCase(pattern.substr(i), "am/pm") || startsWithNoCase(pattern.substr(i), "a/p") ||
                startsWithNoCase(pattern.substr(i), "ampm"))) {
      return true;
    }
  }
  return false;
}

// Holds one decoded value and the text built so far. Nested calls of write share both, while the
// 12-hour choice and the state after an hour belong to each call's own pattern.
class Writer {
 public:
  Writer(TDateTime value, const FormatSettings& fs) : fs_(fs) {
    DecodeDateTime(value, date_, time_);
    weekday_ = DayOfWeek(value);
  }

  void write(std::string_view pattern, int depth = 0) {
    // The outer pattern runs at depth 0 and the formats it names at 1 and 2, so a short date
    // format that contains "ddddd" ends at depth 3 instead of recursing without end.
    if (depth > 2) return;  // a format that names itself
    const bool twelve = usesTwelveHours(pattern);
    bool afterHour = false;
    size_t i = 0;
    while (i < pattern.size()) {
      const char c = pattern[i];
      const char l = lower(c);
      // The run ignores case. Where a case caps it, the surplus is left for the next round:
      // "mmmmm" gives the long month name and then the month's number.
      size_t run = 1;
      while (i + run < pattern.size() && lower(pattern[i + run]) == l) ++run;
      switch (l) {
        case '"':
        case '\'': {
          // The `continue` below skips the reset at the loop's end, so a literal between hour and
          // minute, as in hh"h"mm, keeps "mm" a minute. Without a closing quote the rest of the
          // pattern is literal.
          const size_t end = pattern.find(c, i + 1);
          out_ += pattern.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
          i = end == std::string_view::npos ? pattern.size() : end + 1;
          continue;
        }
        case 'c':
          write(fs_.shortDateFormat, depth + 1);
          // These are the rounded fields, so a value less than half a millisecond past midnight
          // counts as midnight too.
          if (time_.hour || time_.minute || time_.second || time_.millisecond) {
            out_ += ' ';
            write(fs_.longTimeFormat, depth + 1);
          }
          i += 1;
          continue;
        case 'd':
          run = std::min<size_t>(run, 6);
          if (run == 1)
            out_ += std::to_string(date_.day);
          else if (run == 2)
            out_ += twoDigits(date_.day);
          else if (run == 3)
            out_ += fs_.shortDayNames[weekday_ - 1];
          else if (run == 4)
            out_ += fs_.longDayNames[weekday_ - 1];
          else if (run == 5)
            write(fs_.shortDateFormat, depth + 1);
          else
            write(fs_.longDateFormat, depth + 1);
          break;
        case 'm':
          run = std::min<size_t>(run, 4);
          // Only one or two letters can mean minutes; "mmm" after an hour is still the month's
          // name.
          if (afterHour && run <= 2)
            out_ += run == 1 ? std::to_string(time_.minute) : twoDigits(time_.minute);
          else if (run == 1)
            out_ += std::to_string(date_.month);
          else if (run == 2)
            out_ += twoDigits(date_.month);
          else if (run == 3)
            out_ += fs_.shortMonthNames[date_.month - 1];
          else
            out_ += fs_.longMonthNames[date_.month - 1];
          break;
        // The run is not capped here: one or two letters turn 2024 into 24, three or more write
        // four digits, and the whole run is consumed.
        case 'y': out_ += run <= 2 ? twoDigits(date_.year % 100) : padded(date_.year, 4); break;
        case 'h': {
          run = std::min<size_t>(run, 2);
          int hour = time_.hour;
          // Hours 0 and 12 both show as 12, and 13 shows as 1.
          if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
          out_ += run == 1 ? std::to_string(hour) : twoDigits(hour);
          // Advances on its own, because the shared end of the loop would clear afterHour for the
          // letter "h" itself.
          i += run;
          afterHour = true;
          continue;
        }
        case 'n':
          run = std::min<size_t>(run, 2);
          out_ += run == 1 ? std::to_string(time_.minute) : twoDigits(time_.minute);
          break;
        case 's':
          run = std::min<size_t>(run, 2);
          out_ += run == 1 ? std::to_string(time_.second) : twoDigits(time_.second);
          break;
        case 'z':
          run = std::min<size_t>(run, 3);
          // Fewer than three letters write the number without padding: 7 ms is "7" with "z" or
          // "zz" and "007" with "zzz".
          out_ += run < 3 ? std::to_string(time_.millisecond) : padded(time_.millisecond, 3);
          break;
        case 't':
          run = std::min<size_t>(run, 2);
          write(run == 1 ? fs_.shortTimeFormat : fs_.longTimeFormat, depth + 1);
          break;
        // The length of the mark replaces the run, which counted only the repeated "a".
        case 'a': run = writeAmPm(pattern.substr(i)); break;
        case '/':
          run = 1;
          out_ += fs_.dateSeparator;
          break;
        case ':':
          run = 1;
          out_ += fs_.timeSeparator;
          break;
        default:
          run = 1;
          out_ += c;
          break;
      }
      i += run;
      // Separators between the hour and "m" keep it a minute, as in "hh:mm".
      if (l >= 'a' && l <= 'z') afterHour = false;
    }
  }

  std::string take() { return std::move(out_); }

 private:
  // Returns how many pattern characters the mark took.
  size_t writeAmPm(std::string_view rest) {
    const bool pm = time_.hour >= 12;
    if (startsWithNoCase(rest, "am/pm")) {
      // The forms with a slash copy the mark out of the pattern and so keep its case: "AM/PM"
      // gives "PM" from 12 o'clock on. Only "ampm" takes the strings of the settings.
      const std::string_view mark = rest.substr(pm ? 3 : 0, 2);
      out_ += mark;
      return 5;
    }
    if (startsWithNoCase(rest, "a/p")) {
      out_ += rest[pm ? 2 : 0];
      return 3;
    }
    if (startsWithNoCase(rest, "ampm")) {
      out_ += pm ? fs_.timePmString : fs_.timeAmString;
      return 4;
    }
    // No mark follows, so the letter stands for itself.
    out_ += rest[0];
    return 1;
  }

  // Held by reference: the settings must outlive the writer.
  const FormatSettings& fs_;
  DateParts date_;
  TimeParts time_;
  int weekday_ = 1;
  std::string out_;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Reads unsigned numbers separated by one separator character; nothing else may appear.
std::optional<std::vector<int>> readNumbers(std::string_view text, char separator, size_t maxCount) {
  std::vector<int> numbers;
  size_t i = 0;
  while (true) {
    // Each field must start with a digit, which refuses empty text, a doubled separator and a
    // trailing one.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    int value = 0, digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // Nine digits at most keep the value within a 32-bit int.
      if (++digits > 9) return std::nullopt;
      value = value * 10 + (text[i++] - '0');
    }
    numbers.push_back(value);
    if (i == text.size()) break;
    if (text[i] != separator || numbers.size() == maxCount) return std::nullopt;
    ++i;
  }
  return numbers;
}

int currentYear() {
  // The system clock counts in UTC, so around New Year this may differ from the local year.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(std::chrono::year_month_day(today).year());
}

}  // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& fs) {
  Writer writer(value, fs);
  writer.write(pattern.empty() ? std::string_view("c") : pattern);
  return writer.take();
}

std::string DateToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime("ddddd", value, fs); }

std::string TimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime("tt", value, fs); }

std::string DateTimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime("c", value, fs); }

std::optional<TDateTime> TryStrToDate(std::string_view text, const FormatSettings& fs) {
  const auto numbers = readNumbers(trim(text), fs.dateSeparator, 3);
  if (!numbers || numbers->size() != 3) return std::nullopt;
  // The order of day, month and year follows their first letters in the short date format.
  std::string order;
  // "dd.mm.yyyy" gives the order "dmy". Repeated letters are ignored, and if one of the three is
  // missing the order becomes year, month, day.
  for (char c : fs.shortDateFormat) {
    const char l = lower(c);
    if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
  }
  if (order.size() != 3) order = "ymd";
  int day = 0, month = 0, year = 0;
  for (size_t k = 0; k < 3; ++k) (order[k] == 'd' ? day : order[k] == 'm' ? month : year) = (*numbers)[k];
  const std::string_view trimmed = trim(text);
  // Measures the year's field in the text, since the number has lost its leading zeros: "0024"
  // stays the year 24, while "24" is given a century. readNumbers has already made sure of three
  // fields, so `field` stays within `order`.
  const size_t yearDigits = [&] {
    size_t start = 0;
    for (size_t k = 0, field = 0; k <= trimmed.size(); ++k)
      if (k == trimmed.size() || trimmed[k] == fs.dateSeparator) {
        if (order[field] == 'y') return k - start;
        ++field;
        start = k + 1;
      }
    return size_t{4};
  }();
  if (yearDigits <= 2) {
    // With the current year 2024 and a window of 50 the pivot is 1974: "80" becomes 1980, while
    // "73" becomes 1973, lies below the pivot and moves to 2073. A window of 0 keeps the current
    // century.
    const int pivot = currentYear() - fs.twoDigitYearCenturyWindow;
    year += pivot / 100 * 100;
    if (fs.twoDigitYearCenturyWindow > 0 && year < pivot) year += 100;
  }
  // EncodeDate checks nothing itself, so a day such as 31 April has to be refused here.
  if (!IsValidDate(year, month, day)) return std::nullopt;
  return EncodeDate(year, month, day);
}

std::optional<TDateTime> TryStrToTime(std::string_view text, const FormatSettings& fs) {
  text = trim(text);
  int pmShift = -1;  // -1: 24-hour clock
  const auto takeMark = [&](std::string_view mark, int shift) {
    // An empty mark would match any text and wrongly choose a 12-hour clock.
    if (mark.empty() || text.size() < mark.size()) return false;
    if (!startsWithNoCase(text.substr(text.size() - mark.size()), mark)) return false;
    text = trim(text.substr(0, text.size() - mark.size()));
    pmShift = shift;
    return true;
  };
  // The chain stops at the first match, so at most one mark is removed; those of the settings are
  // tried before the English ones.
  takeMark(fs.timePmString, 12) || takeMark(fs.timeAmString, 0) || takeMark("PM", 12) || takeMark("AM", 0);
  int millisecond = 0;
  if (const size_t dot = text.find(fs.decimalSeparator); dot != std::string_view::npos && dot != 0) {
    const std::string_view fraction = text.substr(dot + 1);
    if (fraction.empty() || fraction.size() > 3) return std::nullopt;
    for (char c : fraction) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      millisecond = millisecond * 10 + (c - '0');
    }
    // Scales a short fraction to milliseconds: 5 becomes 500 and 05 becomes 50.
    for (size_t k = fraction.size(); k < 3; ++k) millisecond *= 10;
    text = text.substr(0, dot);
  }
  const auto numbers = readNumbers(text, fs.timeSeparator, 3);
  // An hour alone is not a time; missing seconds count as 0.
  if (!numbers || numbers->size() < 2) return std::nullopt;
  int hour = (*numbers)[0];
  const int minute = (*numbers)[1], second = numbers->size() > 2 ? (*numbers)[2] : 0;
  if (pmShift >= 0) {
    // With a mark, 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13; hours 0 and 13 are
    // refused.
    if (hour < 1 || hour > 12) return std::nullopt;
    hour = hour % 12 + pmShift;
  }
  // The numbers cannot be negative, so upper bounds are enough; 24:00 is refused.
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return EncodeTime(hour, minute, second, millisecond);
}

std::optional<TDateTime> TryStrToDateTime(std::string_view text, const FormatSettings& fs) {
  text = trim(text);
  // Only the first blank splits the text: a later one before an am/pm mark stays with the time,
  // whose reader also trims extra blanks.
  const size_t blank = text.find(' ');
  const auto date = TryStrToDate(text.substr(0, blank), fs);
  if (!date) return std::nullopt;
  if (blank == std::string_view::npos) return date;
  const auto time = TryStrToTime(text.substr(blank + 1), fs);
  if (!time) return std::nullopt;
  return *date + *time;
}

}  // namespace velmora
