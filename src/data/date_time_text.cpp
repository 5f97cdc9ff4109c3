/*
 * Turns date-times into text by a format string and reads such text back. For writing, Compile
 * breaks the format into pieces once, and WriteParts walks them for each value, with Append and
 * AppendParts supplying the decoded parts and the buffer. For reading, a Scanner moves over the
 * text through ScanDate and then ScanTime, and the value is stored only when nothing but blanks is
 * left. DataDateTimeReader keeps the last date between calls, so it carries state from one line to
 * the next.
 */
#include "data/date_time_text.h"

#include <chrono>
#include <cctype>
#include <cstring>

namespace velmora {
namespace {

// Writes value with at least `width` digits at `at`; returns the characters written (at most 11).
size_t PutNumber(char* at, int value, int width) {
  // Digits come out lowest first, so they are collected backwards and reversed into `at`: 7 with
  // width 2 is stored as '7', '0' and written as 07. Ten digits and a sign need 11 places. No
  // terminating zero is written.
  char buf[12];
  int n = 0;
  unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  while (n < width) buf[n++] = '0';
  if (value < 0) buf[n++] = '-';
  for (int i = 0; i < n; ++i) at[i] = buf[n - 1 - i];
  return static_cast<size_t>(n);
}

bool Upper(char c, char want) { return std::toupper(static_cast<unsigned char>(c)) == want; }

size_t RunLength(std::string_view f, size_t i, char want) {
  size_t n = 0;
  while (i + n < f.size() && Upper(f[i + n], want)) ++n;
  return n;
}

}  // namespace

DateTimeFormat::DateTimeFormat(std::string_view format, const FormatSettings& settings) {
  Compile(format, settings, 0);
  // A number piece counts as 11 characters, the most PutNumber can write, so WriteParts needs no
  // bounds checks. "dd.mm.yyyy" gives 3 * 11 + 2 = 35.
  for (const Piece& p : pieces_) maxLength_ += p.token == Token::Literal ? p.literal.size() : 11;
}

// Compile has already expanded "ddddd" into its pieces, so a short date inside the format is found
// here too.
bool DateTimeFormat::ReadsDate() const {
  for (const Piece& p : pieces_)
    switch (p.token) {
      case Token::Day:
      case Token::Day2:
      case Token::Month:
      case Token::Month2:
      case Token::Year2:
      case Token::Year4: return true;
      default: break;
    }
  return false;
}

void DateTimeFormat::Compile(std::string_view f, const FormatSettings& s, int depth) {
  // Neighbouring literal characters join into one piece, so WriteParts copies them in one go. The
  // separators are copied in as well, so later changes to the settings do not reach a compiled
  // format.
  auto literal = [&](std::string_view text) {
    if (!pieces_.empty() && pieces_.back().token == Token::Literal)
      pieces_.back().literal += text;
    else
      pieces_.push_back({Token::Literal, std::string(text)});
  };
  bool afterHour = false;
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == '"' || c == '\'') {
      // A quote without its partner takes the rest of the format as literal text.
      const size_t end = f.find(c, i + 1);
      literal(f.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
      i = end == std::string_view::npos ? f.size() : end + 1;
    } else if (c == '/') {
      literal(std::string_view(&s.dateSeparator, 1));
      ++i;
    } else if (c == ':') {
      literal(std::string_view(&s.timeSeparator, 1));
      ++i;
    } else if (u == 'D') {
      const size_t n = RunLength(f, i, 'D');
      // The short date format may itself contain "ddddd"; the depth limit ends that recursion, and
      // at depth 2 the run becomes a plain two-digit day. Runs of three or four also give the
      // two-digit day.
      if (n >= 5 && depth < 2) {
        Compile(s.shortDateFormat, s, depth + 1);
      } else {
        pieces_.push_back({n >= 2 ? Token::Day2 : Token::Day, {}});
      }
      i += n;
    } else if (u == 'M') {
      const size_t n = RunLength(f, i, 'M');
      if (afterHour)
        pieces_.push_back({n >= 2 ? Token::Minute2 : Token::Minute, {}});
      else
        pieces_.push_back({n >= 2 ? Token::Month2 : Token::Month, {}});
      i += n;
    } else if (u == 'Y') {
      const size_t n = RunLength(f, i, 'Y');
      pieces_.push_back({n <= 2 ? Token::Year2 : Token::Year4, {}});
      i += n;
    } else if (u == 'H') {
      const size_t n = RunLength(f, i, 'H');
      pieces_.push_back({n >= 2 ? Token::Hour2 : Token::Hour, {}});
      afterHour = true;
      i += n;
      // Skips the reset at the end of the loop, which would clear afterHour before the next
      // character is seen.
      continue;
    } else if (u == 'N') {
      const size_t n = RunLength(f, i, 'N');
      pieces_.push_back({n >= 2 ? Token::Minute2 : Token::Minute, {}});
      i += n;
    } else if (u == 'S') {
      const size_t n = RunLength(f, i, 'S');
      pieces_.push_back({n >= 2 ? Token::Second2 : Token::Second, {}});
      i += n;
    } else if (u == 'Z') {
      const size_t n = RunLength(f, i, 'Z');
      pieces_.push_back({n >= 3 ? Token::Milli3 : Token::Milli, {}});
      i += n;
    } else if (u == 'T') {
      const size_t n = RunLength(f, i, 'T');
      // A single "t" stands for hours and minutes. The depth limit also stops a long time format
      // that contains "tt"; at depth 2 the run adds nothing.
      if (depth < 2) Compile(n >= 2 ? s.longTimeFormat : std::string_view("hh:nn"), s, depth + 1);
      i += n;
    } else {
      literal(f.substr(i, 1));
      ++i;
    }
    // "m" is a minute only directly after an hour (separators between them allowed).
    if (u != ':' && u != ' ' && u != '.' && c != s.timeSeparator) afterHour = false;
  }
}

void DateTimeFormat::Append(std::string& out, TDateTime value) const {
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  AppendParts(out, d, t);
}

void DateTimeFormat::AppendParts(std::string& out, const DateParts& d, const TimeParts& t) const {
  char buf[128];
  // Usual formats fit the stack buffer and need no temporary string: "dd.mm.yyyy hh:nn:ss" counts
  // 6 * 11 + 5 = 71. Long literals take the heap path below.
  if (maxLength_ <= sizeof buf) {
    out.append(buf, static_cast<size_t>(WriteParts(buf, d, t) - buf));
    return;
  }
  std::string text(maxLength_, '\0');
  text.resize(static_cast<size_t>(WriteParts(text.data(), d, t) - text.data()));
  out += text;
}

char* DateTimeFormat::WriteParts(char* out, const DateParts& d, const TimeParts& t) const {
  char* p = out;
  for (const Piece& piece : pieces_) {
    switch (piece.token) {
      case Token::Literal:
        std::memcpy(p, piece.literal.data(), piece.literal.size());
        p += piece.literal.size();
        break;
      case Token::Day: p += PutNumber(p, d.day, 1); break;
      case Token::Day2: p += PutNumber(p, d.day, 2); break;
      case Token::Month: p += PutNumber(p, d.month, 1); break;
      case Token::Month2: p += PutNumber(p, d.month, 2); break;
      case Token::Year2: p += PutNumber(p, d.year % 100, 2); break;
      case Token::Year4: p += PutNumber(p, d.year, 4); break;
      case Token::Hour: p += PutNumber(p, t.hour, 1); break;
      case Token::Hour2: p += PutNumber(p, t.hour, 2); break;
      case Token::Minute: p += PutNumber(p, t.minute, 1); break;
      case Token::Minute2: p += PutNumber(p, t.minute, 2); break;
      case Token::Second: p += PutNumber(p, t.second, 1); break;
      case Token::Second2: p += PutNumber(p, t.second, 2); break;
      case Token::Milli: p += PutNumber(p, t.millisecond, 1); break;
      case Token::Milli3: p += PutNumber(p, t.millisecond, 3); break;
    }
  }
  return p;
}

std::string DateTimeFormat::Format(TDateTime value) const {
  std::string s;
  Append(s, value);
  return s;
}

namespace {

// A cursor over the text. Reads skip leading spaces first, and those stay skipped even when the
// read finds nothing, so spaces may stand around separators.
struct Scanner {
  std::string_view text;
  size_t pos = 0;
  void SkipBlanks() {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  bool Char(char c) {
    SkipBlanks();
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Up to 9 digits; `digits` receives how many were read.
  bool Number(int& value, int& digits) {
    SkipBlanks();
    value = 0;
    digits = 0;
    // Nine digits always fit an int; a tenth stays in the text for the next read.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 9) {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    return digits > 0;
  }
};

enum class DateOrder { DMY, MDY, YMD };

// The first d, m or y in the format decides the order; a format with none of them counts as month
// first.
DateOrder OrderOf(std::string_view format) {
  for (char c : format) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == 'D') return DateOrder::DMY;
    if (u == 'M') return DateOrder::MDY;
    if (u == 'Y') return DateOrder::YMD;
  }
  return DateOrder::MDY;
}

bool ScanDate(Scanner& sc, const FormatSettings& s, DateOrder order, int currentYear, double& date) {
  int n1, n2, n3 = 0, d1, d2, d3 = 0;
  if (!sc.Number(n1, d1) || !sc.Char(s.dateSeparator) || !sc.Number(n2, d2)) return false;
  // The third number is optional, but a second separator makes it required. With two numbers the
  // current year is used, and the year-first order reads them as month and day.
  const bool three = sc.Char(s.dateSeparator);
  if (three && !sc.Number(n3, d3)) return false;
  int y, m, d, yDigits;
  if (!three) {
    y = currentYear;
    yDigits = 4;
    if (order == DateOrder::DMY) {
      d = n1;
      m = n2;
    } else {
      m = n1;
      d = n2;
    }
  } else if (order == DateOrder::DMY) {
    d = n1, m = n2, y = n3, yDigits = d3;
  } else if (order == DateOrder::MDY) {
    m = n1, d = n2, y = n3, yDigits = d3;
  } else {
    y = n1, m = n2, d = n3, yDigits = d1;
  }
  if (yDigits <= 2) {
    // Moves a short year into the hundred years starting at base. With currentYear 2024 and a
    // window of 50, base is 1974: 80 becomes 1980, while 30 becomes 1930, lies before base and
    // moves on to 2030.
    const int base = currentYear - s.twoDigitYearCenturyWindow;
    y += base / 100 * 100;
    if (y < base) y += 100;
  }
  if (!IsValidDate(y, m, d)) return false;
  date = EncodeDate(y, m, d);
  return true;
}

bool ScanTime(Scanner& sc, const FormatSettings& s, double& time) {
  int h, n, sec = 0, ms = 0, dh, dn, ds, dms;
  if (!sc.Number(h, dh)) return false;
  if (!sc.Char(s.timeSeparator) || !sc.Number(n, dn)) return false;
  if (sc.Char(s.timeSeparator)) {
    if (!sc.Number(sec, ds)) return false;
    // The digits are a count of milliseconds, not a decimal fraction: 5 after the separator means
    // 5 ms, 500 means half a second.
    if (sc.Char(s.decimalSeparator) && !sc.Number(ms, dms)) return false;
  }
  if (h > 23 || n > 59 || sec > 59 || ms > 999) return false;
  time = EncodeTime(h, n, sec, ms);
  return true;
}

}  // namespace

bool TryReadDataDateTime(std::string_view text, const FormatSettings& settings, int currentYear, TDateTime& value) {
  // The reader is new on each call, so no date is carried over; for many lines, keeping one
  // DataDateTimeReader saves the repeated date scan.
  return DataDateTimeReader(settings, currentYear).Read(text, value);
}

DataDateTimeReader::DataDateTimeReader(const FormatSettings& settings, int currentYear)
    : settings_(settings), currentYear_(currentYear), order_(static_cast<int>(OrderOf(settings.shortDateFormat))) {}

bool DataDateTimeReader::SameDateAsBefore(std::string_view text) const {
  if (!haveDate_) return false;
  if (dateEndsText_) return text == dateText_;
  // The character after the date must match too: a stored "1.1.20 " must not accept "1.1.2024
  // 10:00", whose year goes on.
  return text.size() > dateLength_ && text.substr(0, dateLength_ + 1) == dateText_;
}

bool DataDateTimeReader::Read(std::string_view text, TDateTime& value) {
  Scanner sc{text};
  double date = 0, time = 0;
  if (SameDateAsBefore(text)) {
    // The date reader's steps depend only on the characters up to the one after the date.
    date = date_;
    sc.pos = dateLength_;
  } else {
    // A failed date scan leaves the stored date as it was, and `value` is untouched on every
    // failure.
    if (!ScanDate(sc, settings_, static_cast<DateOrder>(order_), currentYear_, date)) return false;
    dateLength_ = sc.pos;
    dateEndsText_ = sc.pos == text.size();
    dateText_.assign(text.substr(0, dateEndsText_ ? sc.pos : sc.pos + 1));
    date_ = date;
    haveDate_ = true;
  }
  sc.SkipBlanks();
  if (sc.pos < text.size() && !ScanTime(sc, settings_, time)) return false;
  sc.SkipBlanks();
  if (sc.pos != text.size()) return false;
  // Before day zero the time still counts as a positive fraction of the day, so it is subtracted:
  // date -1 at 06:00 is -1.25, not -0.75.
  value = date < 0 ? date - time : date + time;
  return true;
}

int CurrentYear() {
  const auto now = std::chrono::system_clock::now();
  // The day is taken from the system clock in UTC, without a time zone.
  const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(now)};
  return static_cast<int>(ymd.year());
}

}  // namespace velmora
