// The data-file writer: the meta-style header and one line per row.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>
#include <string>
#include <string_view>

#include "core/data_file_model_rows.h"
#include "core/float_text.h"
#include "data/data_row_text.h"
#include "data/data_set.h"
#include "data/date_time_text.h"
#include "data/text_file.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

constexpr std::string_view kNullText = "____";  // gNullText

// Meta lines the writer builds from the typed fields; every other stored "##" line is kept.
bool IsRegeneratedMeta(std::string_view line) {
  static constexpr std::array<std::string_view, 6> kKinds = {"Version",  "Axis",  "Series",
                                                             "Recorder", "Chart", "Histogram Setting"};
  if (line.substr(0, 3) != "##\t") return true;  // "#D" and other numbered lines
  std::string_view kind = line.substr(3);
  kind = kind.substr(0, kind.find('\t'));
  for (std::string_view k : kKinds)
    if (k == kind) return true;
  return false;
}

}  // namespace

// The lines of the meta-style header, UTF-8, one per entry, "#D" excluded.
static std::string HeaderText(const TData& data, std::string_view fieldSeparator, const FormatSettings& fs,
                              bool dateAndTimeTogether, const std::vector<std::string>& keptMeta) {
  DataEnvironment& env = data.Environment();
  const DateTimeFormat stamp("ddddd tt", fs);
  std::string h;
  auto line = [&h](std::string_view text) {
    h += text;
    h += "\r\n";
  };
  line("#B\tCreated:\t" + stamp.Format(env.Now()));
  line("##\tVersion\t" + env.applicationName + "\t" + env.versionText);
  line(std::string("#5\tField separation:\t") + (fieldSeparator == "\t" ? "0" : "1"));
  line(std::string("#2\tDate & Time:\t") + (dateAndTimeTogether ? "1" : "0"));
  line(std::string("#6\tDecimal point:\t") + fs.decimalSeparator);
  line("#7\tDate def.:\t" + fs.shortDateFormat + "\t" + fs.dateSeparator);
  line(std::string("#8\tTime def.:\t") + fs.timeSeparator);
  for (int a = 0; a < data.AxesCount(); ++a) {
    const TAxis axis = data.GetAxis(a);
    if (!axis.FDescribed) continue;
    line("##\tAxis\t" + std::to_string(axis.FID) + "\t" + axis.FCaption + "\t" + ColorToString(axis.FColor) + "\t" +
         (axis.FInverted ? "TRUE" : "FALSE"));
  }
  for (int s = 0; s < data.SeriesRecordCount(); ++s) {
    const TSeries series = data.GetSeries(s);
    if (!series.FDescribed) continue;
    line("##\tSeries\t" + std::to_string(series.FID) + "\t" + series.FCaption + "\t" + ColorToString(series.FColor) +
         "\t" + std::to_string(series.FAxisID) + "\t" + series.FColumnCaption + "\t" +
         std::to_string(series.FDecimals));
  }
  const TRecorder& rec = data.GetRecorder();
  const ModelIdentity* model = env.Model(rec.FType);
  line("##\tRecorder\t" + std::to_string(rec.FSequence) + "\t" + (model ? model->name : std::string()) + "\t" +
       std::to_string(rec.FSerial));
  line("##\tChart\t" + data.ChartCaption() + "\t" + data.ChartSubTitle());
  if (auto histogram = data.HistogramSettingValue()) line("##\tHistogram Setting\t" + std::to_string(*histogram));
  for (const std::string& meta : keptMeta) line(meta);
  if (auto ms = data.MsInterval()) line("#35\tMS interval\t" + std::to_string(*ms));
  if (auto hz = data.FrequencyHz()) line("#36\tFrequency Hz\t" + std::to_string(*hz));
  return h;
}

static std::vector<std::string> KeptMeta(const TData& data) {
  std::vector<std::string> kept;
  for (int i = 0; i < data.MetaCount(); ++i)
    if (!IsRegeneratedMeta(data.GetMeta(i))) kept.push_back(data.GetMeta(i));
  return kept;
}

// The time after the date: a blank or the field separator, and milliseconds for the models
// that time their rows to the millisecond.
static std::string TimePattern(const TData& data, std::string_view fieldSeparator, const FormatSettings& fs) {
  const std::string timeFormat = WritesMilliseconds(data.GetRecorder().FType)
                                     ? fs.longTimeFormat + std::string(1, fs.decimalSeparator) + "zzz"
                                     : fs.longTimeFormat;
  return data.Environment().DateAndTimeTogether() ? " " + timeFormat
                                                  : "\"" + std::string(fieldSeparator) + "\"" + timeFormat;
}

std::string DataFileHead(const TData& data, std::string_view fieldSeparator, const FormatSettings& fs, long long rows,
                         TDateTime first, TDateTime last) {
  std::string out = HeaderText(data, fieldSeparator, fs, data.Environment().DateAndTimeTogether(), KeptMeta(data));
  const DateTimeFormat stamp("ddddd tt", fs);
  out += "#D\tData:\t" + std::to_string(rows);
  if (rows > 0) {
    out += "\t" + stamp.Format(first);
    out += "\t" + stamp.Format(last);
  }
  out += "\r\n";
  return platform::Utf8ToCp1252(out);
}

DataRowText::DataRowText(const TData& format, std::string_view fieldSeparator, const FormatSettings& fs)
    : separator_(fieldSeparator),
      decimalSeparator_(fs.decimalSeparator),
      datePart_("ddddd", fs),
      timePart_(TimePattern(format, fieldSeparator, fs), fs) {
  for (int j = 0; j < format.SeriesCount(); ++j) decimals_.push_back(ClampDecimals(format.GetDecimals(j)));
  secondTexts_ = !timePart_.ReadsDate() && timePart_.MaxLength() <= kMadeTextMax;
}

char* DataRowText::TimeText(char* p, const DateParts& d, int64_t millisecond) {
  if (!secondTexts_ || millisecond % 1000 != 0 || millisecond < 0 || millisecond >= int64_t{kDaySeconds} * 1000)
    return timePart_.WriteParts(p, d, TimeOfDay(millisecond));
  if (!secondText_) {
    // Left unset: a slot is used once its length says it was made, and what lies past its
    // text is overwritten in the row, never written out.
    secondText_ = std::make_unique_for_overwrite<char[]>(kDaySeconds * kSecondSlot);
    secondLength_.assign(kDaySeconds, 0);
  }
  const auto second = static_cast<size_t>(millisecond / 1000);
  char* slot = secondText_.get() + second * kSecondSlot;
  uint8_t& length = secondLength_[second];
  if (length == 0) {
    char made[kMadeTextMax];
    const auto n = static_cast<size_t>(timePart_.WriteParts(made, d, TimeOfDay(millisecond)) - made);
    if (n == 0 || n >= kSecondSlot) {
      secondTexts_ = n == 0;  // a text longer than a slot: every row makes its own
      std::memcpy(p, made, n);
      return p + n;
    }
    std::memcpy(slot, made, n);
    length = static_cast<uint8_t>(n);
  }
  std::memcpy(p, slot, kSecondSlot);  // the whole slot: the row's room holds it, the end moves by the length
  return p + length;
}

void DataRowText::Write(const TDataOld& rows, const Sink& sink) {
  // Rows are written straight into a block that holds one more row than it flushes at; a
  // value's text is at most 330 characters (309 digits, a sign, a point and 18 decimals).
  const std::string_view fieldSeparator = separator_;
  const size_t sep = fieldSeparator.size();
  const size_t series = std::min(decimals_.size(), static_cast<size_t>(rows.FSeriesCount));
  const size_t rowMax =
      16 + sep + datePart_.MaxLength() + timePart_.MaxLength() + kSecondSlot + series * (sep + 340) + 2;
  constexpr size_t kFlushAt = 1 << 20;
  block_.resize(kFlushAt + rowMax);
  char* const begin = block_.data();
  char* p = begin;
  const auto put = [&p](std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  };
  // The usual one-character separator goes in without a copy call: it comes several times a row.
  const auto putSeparator = [&p, &put, fieldSeparator] {
    if (fieldSeparator.size() == 1)
      *p++ = fieldSeparator[0];
    else
      put(fieldSeparator);
  };
  const bool dateFits = datePart_.MaxLength() <= sizeof dateText_;
  constexpr size_t kShortDate = 16;
  std::string slow;  // values only the full formatter can round
  for (size_t row = 0; row < static_cast<size_t>(rows.FDataCount); ++row) {
    p = std::to_chars(p, p + 16, rows.FNumber[row]).ptr;
    putSeparator();
    const DayAndTime when = SplitDateTime(rows.FDate[row]);
    if (when.day != lastDay_ || !haveDay_) {
      lastDate_ = DateOfDay(when.day);
      lastDay_ = when.day;
      haveDay_ = true;
      if (dateFits)
        dateLength_ =
            static_cast<size_t>(datePart_.WriteParts(dateText_, lastDate_, TimeOfDay(when.millisecond)) - dateText_);
    }
    const DateParts& d = lastDate_;
    if (dateFits && dateLength_ <= kShortDate && datePart_.MaxLength() >= kShortDate) {
      std::memcpy(p, dateText_, kShortDate);  // a fixed copy: the row's room holds it
      p += dateLength_;
    } else if (dateFits) {
      put({dateText_, dateLength_});
    } else
      p = datePart_.WriteParts(p, d, TimeOfDay(when.millisecond));
    p = TimeText(p, d, when.millisecond);
    for (size_t j = 0; j < series; ++j) {
      putSeparator();
      const double v = rows.FMeasurement[j][row];
      if (rows.FIsNull[j][row] || v > kMissingAbove) {
        put(kNullText);
        continue;
      }
      if (char* end = FormatFixedFast(p, v, decimals_[j], decimalSeparator_)) {
        p = end;
      } else {
        slow.clear();
        AppendFixed(slow, v, decimals_[j], decimalSeparator_);
        put(slow);
      }
    }
    *p++ = '\r';
    *p++ = '\n';
    if (static_cast<size_t>(p - begin) >= kFlushAt) {
      sink({begin, static_cast<size_t>(p - begin)});
      p = begin;
    }
  }
  if (p != begin) sink({begin, static_cast<size_t>(p - begin)});
}

void TData::WriteToFile(std::string_view fieldSeparator, const FormatSettings& fs) const {
  const bool append = Environment().dataAppendMode;
  OutputFile file(FilePath(), append ? OutputFile::Mode::Append : OutputFile::Mode::Create);
  if (!append) {
    const TDateTime first = FDataCount > 0 ? FDate[0] : 0;
    const TDateTime last = FDataCount > 0 ? FDate[static_cast<size_t>(FDataCount) - 1] : 0;
    file.Write(DataFileHead(*this, fieldSeparator, fs, FDataCount, first, last));
  }
  DataRowText(*this, fieldSeparator, fs).Write(*this, [&file](std::string_view text) { file.Write(text); });
  file.Close();
}

void TData::AssignAndHeader(std::string_view fieldSeparator, const FormatSettings& fs) const {
  OutputFile file(FilePath(), OutputFile::Mode::Create);
  // Files whose rows the online windows append carry the date-time flag of their separator.
  std::string out = HeaderText(*this, fieldSeparator, fs, fieldSeparator == "\t", KeptMeta(*this));
  out += "#D\tData:\t65535\r\n";
  file.Write(platform::Utf8ToCp1252(out));
  file.Close();
}

}  // namespace velmora
