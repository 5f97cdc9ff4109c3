/*
 * Turns one text line of a data file into a row number, a date and time, and a list of cells.
 * Parse draws its fields from a single cutter, so the order of the calls decides which field is
 * the number, which one or two are the time, and which are values. The results stay in the parser
 * until the next Parse replaces them, so a caller takes them before parsing another line. A bad
 * row number or time gets a substitute, while a value that is no number throws.
 */
#include "data/data_line_parser.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "data/data_errors.h"
#include "data/number_text.h"

namespace velmora {

// The unsigned cast matters: as signed char, bytes above 127 would be negative and be trimmed like
// controls.
std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Cuts a data line at its field separators; each field trimmed. A separator at the end leaves
// one empty field after it.
class DataLineParser::FieldCutter {
 public:
  FieldCutter(std::string_view line, char separator) : line_(line), separator_(separator) {}
  bool More() const { return more_; }
  std::string_view Next() {
    const char* from = line_.data() + pos_;
    const size_t left = line_.size() - pos_;
    const void* at = std::memchr(from, separator_, left);
    size_t length = left;
    if (at) {
      length = static_cast<size_t>(static_cast<const char*>(at) - from);
      pos_ += length + 1;
    } else {
      pos_ = line_.size();
      // Only a search without a hit ends the cutting: "7\t" gives "7", then an empty field.
      more_ = false;
    }
    return TrimControls(std::string_view(from, length));
  }

 private:
  std::string_view line_;
  char separator_;
  size_t pos_ = 0;
  bool more_ = true;
};

namespace {

Cell RowNumber(std::string_view f) {
  uint32_t n = 0;
  // An unsigned target takes no minus sign, and the end pointer exposes leftovers: "12a" stops
  // after 12 and so counts as broken.
  auto res = std::from_chars(f.data(), f.data() + f.size(), n);
  // A missing, negative or broken number leaves the row numbered 0: its values are kept.
  if (f.empty() || res.ec != std::errc() || res.ptr != f.data() + f.size()) return 0.0;
  return static_cast<double>(n);
}

}  // namespace

// Tabs at either end stay, since they may bound empty fields, which become missing values.
DataLineParser::Outcome DataLineParser::Parse(std::string_view line, int lineNumber) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  line_ = line;
  if (TrimControls(line).empty()) return Outcome::kBlank;
  FieldCutter fields(line, h_.FieldSeparator);
  const std::string_view number = fields.Next();
  // A date and time that cannot be read give the row the current time; its values stay.
  const bool readable = ReadDateTime(fields, when_);
  if (!readable) when_ = now_;
  values_.clear();
  while (fields.More()) values_.push_back(Value(fields.Next(), lineNumber));
  number_ = RowNumber(number);
  return readable ? Outcome::kRow : Outcome::kUnreadable;
}

bool DataLineParser::ReadDateTime(FieldCutter& fields, TDateTime& when) {
  if (!fields.More()) return false;
  const std::string_view date = fields.Next();
  if (h_.DateAndTimeTogether) return dates_.Read(date, when);
  if (!fields.More()) return false;
  const std::string_view time = fields.Next();
  // One blank joins the two fields whatever the field separator is.
  joined_.assign(date);
  joined_ += ' ';
  joined_ += time;
  return dates_.Read(joined_, when);
}

Cell DataLineParser::Value(std::string_view f, int lineNumber) const {
  if (auto plain = TryParsePlainNumber(f, fs_.decimalSeparator)) return *plain;
  if (f.find('"') != std::string_view::npos) {
    // Two quotes with nothing between them are a missing value.
    if (f.size() < 3) return std::nullopt;
    f = f.substr(1, f.size() - 2);
  }
  if (f.empty() || f.find('_') != std::string_view::npos) return std::nullopt;
  if (f.find(fs_.decimalSeparator) != std::string_view::npos || f.find('E') != std::string_view::npos ||
      f.find('e') != std::string_view::npos) {
    if (auto d = TryParseDecimal(f, fs_.decimalSeparator)) return *d;
  } else if (auto n = TryParseInteger(f)) {
    return static_cast<double>(*n);
  }
  throw ConvertError("'" + std::string(f) + "' is not a valid floating point value (line " +
                     std::to_string(lineNumber) + ")");
}

}  // namespace velmora
