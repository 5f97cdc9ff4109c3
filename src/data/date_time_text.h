#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// Date and time texts of data files: formats as the original writes them ("ddddd" the short
// date format, "tt" the long time format, "/" the date separator, ":" the time separator,
// d dd m mm yy yyyy h hh n nn s ss z zzz, "m" after an hour meaning minutes, quoted literals).
// A format is compiled once so that writing a million rows costs one pass per row.
class DateTimeFormat {
 public:
  DateTimeFormat(std::string_view format, const FormatSettings& settings);
  void Append(std::string& out, TDateTime value) const;
  // The same from parts already decoded, so that a writer can decode a row's date-time once.
  void AppendParts(std::string& out, const DateParts& d, const TimeParts& t) const;
  // Writes at `out`, which has room for MaxLength() characters; returns the end.
  char* WriteParts(char* out, const DateParts& d, const TimeParts& t) const;
  size_t MaxLength() const { return maxLength_; }
  // True when the text takes anything of the date (day, month, year).
  bool ReadsDate() const;
  std::string Format(TDateTime value) const;

 private:
  enum class Token {
    Literal,
    Day,
    Day2,
    Month,
    Month2,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    Milli,
    Milli3
  };
  struct Piece {
    Token token;
    std::string literal;
  };
  void Compile(std::string_view format, const FormatSettings& settings, int depth);
  std::vector<Piece> pieces_;
  size_t maxLength_ = 0;
};

// Reads a data line's date-time as the original's StrToDateTime does, without allocating: the
// date's order (day, month, year) from the short date format, the numbers split by the date
// separator; the time as hours, minutes and optional seconds split by the time separator, then
// optional milliseconds after the decimal separator. Two-digit years fall within the settings'
// century window before `currentYear`. A date alone is midnight. False when the text is not one.
bool TryReadDataDateTime(std::string_view text, const FormatSettings& settings, int currentYear, TDateTime& value);

// The same for the data lines of one file, in order: while a line's date text is the one of the
// line before, its date is taken over instead of read again, so a file of one row a second reads
// each day's date once. The settings must outlive the reader.
class DataDateTimeReader {
 public:
  DataDateTimeReader(const FormatSettings& settings, int currentYear);
  bool Read(std::string_view text, TDateTime& value);

 private:
  bool SameDateAsBefore(std::string_view text) const;

  const FormatSettings& settings_;
  int currentYear_;
  int order_;
  // The text the last date was read from and the character after it (the date reader looked
  // at that one to know where the date ends), or the date alone when it ended the text.
  std::string dateText_;
  size_t dateLength_ = 0;
  bool dateEndsText_ = false;
  bool haveDate_ = false;
  double date_ = 0;
};

// The year of today's date, for two-digit years.
int CurrentYear();

}  // namespace velmora
