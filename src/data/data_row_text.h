#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "data/data_set.h"
#include "data/date_time_text.h"

namespace velmora {

// The head of a data file: the meta-style lines and the "#D" line that counts the rows and
// names the first and last date, in the file's own code page.
std::string DataFileHead(const TData& data, std::string_view fieldSeparator, const FormatSettings& settings,
                         long long rows, TDateTime first, TDateTime last);

// Turns rows into the lines of a data file, one block of text at a time. The series, their
// decimals and the time format come from `format`; the rows may come from another set that
// holds rows of the same shape, so that rows can be written in blocks as they are made.
class DataRowText {
 public:
  using Sink = std::function<void(std::string_view)>;
  DataRowText(const TData& format, std::string_view fieldSeparator, const FormatSettings& settings);
  // Writes every row of `rows`; the text goes to `sink` in blocks of about a megabyte.
  void Write(const TDataOld& rows, const Sink& sink);

 private:
  std::string separator_;
  char decimalSeparator_;
  std::vector<int> decimals_;
  DateTimeFormat datePart_, timePart_;
  // The date text is built once per day, across the blocks written.
  char dateText_[128]{};
  size_t dateLength_ = 0;
  DateParts lastDate_{-1, -1, -1};
  int64_t lastDay_ = 0;
  bool haveDay_ = false;
  std::vector<char> block_;
  // The time texts of whole seconds, each made once: slot s holds the text of second s of the
  // day, secondLength_[s] its length (0: not made yet). Only for a time text that takes
  // nothing of the date and whose texts fit their slots; a long memory has every second of the
  // day many times.
  static constexpr size_t kSecondSlot = 24;
  static constexpr size_t kMadeTextMax = 128;
  static constexpr int kDaySeconds = 86400;
  bool secondTexts_ = false;
  std::unique_ptr<char[]> secondText_;
  std::vector<uint8_t> secondLength_;
  char* TimeText(char* p, const DateParts& d, int64_t millisecond);
};

}  // namespace velmora
