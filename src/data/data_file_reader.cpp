// The data-file reader: meta-style and numbered headers, files without header, data lines.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/dat_header.h"
#include "data/data_errors.h"
#include "data/data_line_parser.h"
#include "data/data_set.h"
#include "data/date_time_text.h"
#include "data/file_kinds.h"
#include "data/legacy_data_file.h"
#include "data/line_reader.h"
#include "data/number_text.h"
#include "data/parallel_data_lines.h"
#include "data/text_file.h"
#include "data/wait_progress.h"
#include "platform/mapped_file.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

// The shortest data line ("1\t1" and a line end): a count in the header beyond what the file
// can hold is not believed.
constexpr int64_t kMinRowBytes = 4;
constexpr int kMaxChannels = 255;

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return f;
    start = tab + 1;
  }
}

char LastChar(const std::string& s) { return s.empty() ? '\0' : s.back(); }

bool Contains(const std::string& s, std::string_view what) { return s.find(what) != std::string::npos; }

// The numbered and meta header lines of one file.
class HeaderParser {
 public:
  HeaderParser(TData& data, DataEnvironment& env, TDatHeader& header, int64_t fileSize)
      : data_(data), env_(env), h_(header), fileSize_(fileSize) {}

  // The recorder model named by the "#1" line, when it named one.
  std::optional<int> GraphType() const { return graphType_; }
  // The row count of the "#D" line, when the file can hold that many.
  std::optional<int> CountedRows() const { return countedRows_; }

  void Line(const std::string& line) {
    const std::vector<std::string> f = SplitTabs(line);
    if (line.rfind("##", 0) == 0) return Meta(line);
    if (Contains(line, "#1\t")) return Recorder(f);
    if (Contains(line, "#2\t")) return void(h_.DateAndTimeTogether = LastChar(line) == '1');
    if (Contains(line, "#4\t")) return Channels(f);
    if (Contains(line, "#5\t")) return void(h_.FieldSeparator = LastChar(line) == '1' ? ' ' : '\t');
    if (Contains(line, "#6\t")) return DecimalPoint(line);
    if (f[0] == "#7") return DateDef(f);
    if (f[0] == "#8") return TimeDef(f);
    static constexpr std::pair<std::string_view, int> kChannels[] = {
        {"#9\t", 0}, {"#10", 1}, {"#14", 2}, {"#18", 3}, {"#22", 4}, {"#23", 5}, {"#24", 6}, {"#25", 7}, {"#32", 8}};
    // "#11".."#13" and "#17".."#31" come between the channel lines in the order of matching.
    if (Contains(line, "#9\t")) return Channel(f, 0);
    if (Contains(line, "#10")) return Channel(f, 1);
    if (Contains(line, "#11")) return Remark(line, "-Reconverted");
    if (Contains(line, "#12")) return Remark(line, "- No Pressure Temp. Cor.");
    if (Contains(line, "#13")) return Remark(line, "- Pressure Offset Cor.");
    if (Contains(line, "#14")) return Channel(f, 2);
    if (Contains(line, "#17")) return FlagRemark(f, "- Salinity offset corr:" + Field(f, 3));
    if (Contains(line, "#18")) return Channel(f, 3);
    if (Contains(line, "#19")) return LineColours(f);
    if (Contains(line, "#20\t")) return void(env_.chartSubTitle = Field(f, 2));
    if (Contains(line, "#21")) return Remark(line, "- Temperature Offset Cor.");
    for (const auto& [prefix, row] : kChannels)
      if (row >= 4 && Contains(line, prefix)) return Channel(f, row);
    if (Contains(line, "#26")) return Remark(line, "- Linear Salinity adj.");
    if (Contains(line, "#27")) return Remark(line, "- Linear Press. adj.");
    if (Contains(line, "#28")) return Remark(line, "- OCR Lin. Press. Calc.");
    if (Contains(line, "#29")) return Remark(line, "- Time linear adj.");
    if (Contains(line, "#30\t")) return TrendType(f);
    if (Contains(line, "#31")) return FlagRemark(f, "- Salinity load corr:" + Field(f, 3) + ";" + Field(f, 4));
    // The sampling interval and frequency of heart-rate sets survive a rewrite.
    if (Contains(line, "#35\t")) return Sampling(f, [this](int v) { data_.SetMsInterval(v); });
    if (Contains(line, "#36\t")) return Sampling(f, [this](int v) { data_.SetFrequencyHz(v); });
    if (Contains(line, "#D")) return DataCount(line, f);
  }

 private:
  static std::string Field(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); }

  void Meta(const std::string& line) {
    data_.AddMeta(line);
    // Only a line that ApplyMeta takes for a series describes a column; any other would be
    // written back undescribed and dropped by the next read.
    if (const std::vector<std::string> f = MetaFields(line); IsSeriesMeta(f))
      if (const auto id = TryParseInteger(f[2]); id && *id >= 0) seriesIds_.push_back(*id);
  }

 public:
  // Rows come before the meta lines are applied, so each series needs its column once the
  // header is read: as many columns as the highest series number asks, numbers in a gap
  // included. A number no meta line could stand for is refused later, and makes no column.
  void MakeSeriesColumns() {
    int64_t columns = data_.SeriesCount();
    for (const int64_t id : seriesIds_)
      if (id < data_.MetaCount()) columns = std::max(columns, id + 1);
    data_.SetSeriesCount(static_cast<int>(columns));
    if (countedRows_) data_.ReserveRows(*countedRows_);
  }

 private:

  void Recorder(const std::vector<std::string>& f) {
    std::string letters;
    for (char c : f.back())
      if (std::isalpha(static_cast<unsigned char>(c)))
        letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::optional<int> model;
    if (letters == "V") model = 19;
    for (size_t m = 0; !model && m < env_.models.size(); ++m)
      if (env_.models[m].letter == letters) model = static_cast<int>(m);
    if (model) {
      graphType_ = model;
      h_.GraphTypeNr = static_cast<TLoggerType>(*model);
    }
  }

  void Channels(const std::vector<std::string>& f) {
    const auto n = TryParseInteger(f.back());
    if (!n || *n < 0 || *n > kMaxChannels || *n > fileSize_)
      throw DataFileError("Invalid channel count \"" + f.back() + "\" in the data file header");
    h_.NrOfChannels = static_cast<int16_t>(*n);
  }

  void DecimalPoint(const std::string& line) {
    const char c = LastChar(line);
    h_.DatDecimalSeparator = c == '1' ? '.' : c == '0' ? ',' : c;
  }

  void DateDef(const std::vector<std::string>& f) {
    if (f.size() == 4) {
      const std::string& s = f[3];
      if (s == "1")
        h_.DatDateSeparator = '/';
      else if (s == "2")
        h_.DatDateSeparator = '-';
      else if (s == "0")
        h_.DatDateSeparator = '.';
      else if (s.size() == 1)
        h_.DatDateSeparator = s[0];
      const std::string sep(1, h_.DatDateSeparator);
      if (f[2] == "1")
        h_.DatShortDateFormat = "mm" + sep + "dd" + sep + "yy";
      else if (f[2] == "0")
        h_.DatShortDateFormat = "dd" + sep + "mm" + sep + "yy";
      else
        h_.DatShortDateFormat = f[2];
    } else if (f.size() == 3 && f[2].size() == 1) {
      h_.DatDateSeparator = f[2][0];
    }
  }

  void TimeDef(const std::vector<std::string>& f) {
    if (f.size() != 3) return;
    if (f[2] == "1")
      h_.DatTimeSeparator = '.';
    else if (f[2] == "0")
      h_.DatTimeSeparator = ':';
    else if (f[2].size() == 1)
      h_.DatTimeSeparator = f[2][0];
  }

  void Channel(const std::vector<std::string>& f, int row) {
    TChT& t = env_.chartTitles[static_cast<size_t>(row)];
    t.C = Field(f, 2);
    t.T = Field(f, 3);
    const std::string decimals = Field(f, 4);
    if (!decimals.empty() && std::isdigit(static_cast<unsigned char>(decimals[0])))
      t.N = static_cast<uint8_t>(decimals[0] - '0');
    t.I = Field(f, 5) == "2";
    if (row == 1) {
      if (!t.T.empty() && (t.T[0] == 'S' || t.T[0] == 's')) t.L = 3;
      const std::string& first = env_.chartTitles[0].T;
      if (!first.empty() && (first[0] == 'P' || first[0] == 'p')) env_.chartTitles[0].L = 2;
    }
  }

  void Remark(const std::string& line, const std::string& text) {
    if (LastChar(line) == '1') h_.ExtraHeader += text;
  }

  void FlagRemark(const std::vector<std::string>& f, const std::string& text) {
    if (Field(f, 2).rfind('1', 0) == 0) h_.ExtraHeader += text;
  }

  // One digit per channel after the label, each in a field of its own as the conversion writes
  // them ("#19\tLine color:\t1\t2\t6\t6") or run together in one field.
  void LineColours(const std::vector<std::string>& f) {
    std::string digits;
    for (size_t i = 2; i < f.size(); ++i) digits += f[i];
    for (size_t k = 0; k < 4 && k < digits.size(); ++k)
      if (std::isdigit(static_cast<unsigned char>(digits[k])))
        env_.chartTitles[k].L = static_cast<uint8_t>(digits[k] - '0');
  }

  void TrendType(const std::vector<std::string>& f) {
    const auto n = TryParseInteger(f.back());
    if (n && *n >= 0 && *n <= 255) {
      env_.datTrendTypeNumber = static_cast<uint8_t>(*n);
      h_.TrendTypeNr = static_cast<uint8_t>(*n);
    }
  }

  template <typename Set>
  void Sampling(const std::vector<std::string>& f, Set set) {
    if (f.size() < 3) return;
    if (auto n = TryParseInteger(f[2]); n && *n >= INT32_MIN && *n <= INT32_MAX) set(static_cast<int>(*n));
  }

  void DataCount(const std::string& line, const std::vector<std::string>& f) {
    data_.AddMeta(line);
    if (f.size() <= 2) return;
    const int64_t count = ParseInteger(f[2]);
    // A count the file cannot hold is not allocated. The room is only reserved: the rows fill
    // it without a pass that zeroes it first.
    if (count >= 0 && count <= fileSize_ / kMinRowBytes) {
      countedRows_ = static_cast<int>(count);
      data_.ReserveRows(static_cast<int>(count));
    }
  }

  TData& data_;
  DataEnvironment& env_;
  TDatHeader& h_;
  int64_t fileSize_;
  std::optional<int> graphType_;
  std::optional<int> countedRows_;
  std::vector<int64_t> seriesIds_;
};

// Rows the rest of the file holds when its lines are about as long as the first data line,
// with some room for shorter ones.
int EstimatedRows(int64_t bytesLeft, size_t firstLineLength) {
  const int64_t rows = bytesLeft / static_cast<int64_t>(firstLineLength + 2) * 9 / 8 + 1;
  return static_cast<int>(std::min<int64_t>(rows, INT32_MAX / 2));
}

std::string UpperExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

std::string BaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The column length of a counted file: the count (a block of rows for none), grown by blocks
// while the rows outnumber it.
int CountedColumnLength(int counted, int rows) {
  constexpr int kBlock = 1024;
  const int64_t first = counted > 0 ? counted : kBlock;
  const int64_t more = std::max<int64_t>(0, rows - first);
  return static_cast<int>(first + (more + kBlock - 1) / kBlock * kBlock);
}

bool ShowsProgressAfter(int lines) { return lines == 100 || lines == 1000 || (lines > 0 && lines % 10000 == 0); }

void AddParsedLine(TData& data, const DataLineParser& parser, DataLineParser::Outcome outcome, int lineNumber) {
  if (outcome == DataLineParser::Outcome::kBlank) return;
  if (outcome == DataLineParser::Outcome::kUnreadable) data.AddReadProblem(lineNumber, std::string(parser.Line()));
  data.Add2Graph(parser.Number(), parser.When(), parser.Values());
}

// The lines after those `lines` gave, read on all processors when there are enough of them;
// false when the caller reads them itself.
bool ReadRestInParallel(const std::string& path, const LineReader& lines, const DataLinesFormat& format, TData& data,
                        DataEnvironment& env, int& count) {
  const unsigned threads = std::min(8u, std::thread::hardware_concurrency());
  if (threads < 2 || lines.FileSize() - lines.Consumed() < env.parallelReadFromBytes) return false;
  const MappedFile map(path);
  if (!map.valid() || static_cast<int64_t>(map.Text().size()) != lines.FileSize()) return false;
  const int before = count;
  count += ReadDataLinesInParallel(map.Text().substr(static_cast<size_t>(lines.Consumed())), lines.Number() + 1, format,
                                   data, threads, [&](int read) {
                                     if (env.progress) env.progress->ExecuteUpdLine(before + read);
                                   });
  return true;
}

}  // namespace

std::string ReadProblemsMessage(const TData& data, const std::string& file) {
  const std::vector<TData::LineProblem>& problems = data.ReadProblems();
  if (problems.empty()) return {};
  return file + "\r" + std::to_string(problems.size()) +
         " data line(s) with a date and time that could not be read were given the current time.\rFirst: line " +
         std::to_string(problems.front().line) + ": " + problems.front().text;
}

std::unique_ptr<TData> TData::CreateFromFile(const std::string& path, DataEnvironment& env) {
  const uint8_t kind = ExtToTrendTypeNr(UpperExtension(path));
  if (!FileExists(path)) throw DataFileError("File does not exist\r" + path);
  // Bytes that are no text are no settings mismatch: the file is something else.
  if (!LooksLikeText(path)) throw DataFileError("Not a data file (it holds no text)\r" + path);
  LineReader lines(path);
  const int64_t fileSize = lines.FileSize();
  std::string_view first;
  // An emptied file, or one cut off before its first byte, is no settings mismatch.
  if (!lines.Next(first)) throw DataFileError("No data in " + path);
  const bool withHeader = first.find('#') != std::string_view::npos;

  auto data = std::make_unique<TData>(env);
  data->SetFilePath(path);
  TDatHeader header = InitDatHeader(env);
  // A copy: the reader's buffer moves on with the next line.
  std::string firstData;
  bool haveFirstData = false;
  int firstDataLine = 1;
  std::optional<int> graphType;
  std::optional<int> countedRows;
  // Every file starts from the program's defaults: the channel titles, trend type and subtitle
  // that an earlier file's header gave would lay out and title this file as that one.
  InitChartTitles(env.chartTitles);
  env.datTrendTypeNumber = 1;
  env.chartSubTitle.clear();
  if (withHeader) {
    HeaderParser parser(*data, env, header, fileSize);
    std::string_view raw;
    while (lines.Next(raw)) {
      const std::string_view trimmed = TrimControls(raw);
      if (trimmed.find('#') == std::string_view::npos) {
        firstData = trimmed;
        haveFirstData = true;
        firstDataLine = lines.Number();
        break;
      }
      if (!trimmed.empty()) parser.Line(platform::Cp1252ToUtf8(trimmed));
    }
    parser.MakeSeriesColumns();
    graphType = parser.GraphType();
    countedRows = parser.CountedRows();
    if (!firstData.empty()) {
      const size_t at = firstData.find_last_of(header.FieldSeparator);
      const std::string_view last =
          at == std::string::npos ? std::string_view(firstData) : std::string_view(firstData).substr(at + 1);
      if (last.find('.') != std::string_view::npos)
        header.DatDecimalSeparator = '.';
      else if (last.find(',') != std::string_view::npos)
        header.DatDecimalSeparator = ',';
    }
  } else {
    firstData = first;
    haveFirstData = true;
    if (!DetectLineFormat(firstData, header)) throw DataFileError("Data-file/PC settings mismatch");
  }
  env.readFormatSettings = DatHeaderToFormatSettings(header);
  // The time format the line parser reads with; reading itself needs only the separators.
  env.readFormatSettings.longTimeFormat = std::string("hh:nn:ss") + header.DatDecimalSeparator + "zzz";

  if (data->MetaCount() == 0) {
    LegacyInputs in;
    in.chartCaption = BaseName(path) + header.ExtraHeader;
    in.chartSubTitle = env.chartSubTitle;
    in.type = graphType ? *graphType : ModelFromFileName(path, env);
    in.sequence = env.currentSequence;
    in.serial = env.currentSerial;
    in.trendNr = env.datTrendTypeNumber;
    in.chartTitles = env.chartTitles;
    in.channels = header.NrOfChannels;
    in.histogramSetting = kind;
    in.gmtChart = IsGmtChart(in.type, kind);
    in.showPu = env.pu.flag1;
    in.showCo2 = env.pu.flag2;
    in.tempLimit = env.pu.tempRefText;
    in.pu = env.pu.totalText;
    in.puTime = env.pu.timeText;
    in.maxCo2 = env.pu.maxCo2Text;
    Legacy(*data, in);
  }

  // Row storage for the whole file at once when the header gave no count (or one far too
  // small), so that the columns are not copied as they grow.
  if (haveFirstData) {
    const int estimate = EstimatedRows(fileSize - lines.Consumed(), firstData.size());
    try {
      if (std::max(data->Capacity(), countedRows.value_or(0)) < estimate / 2) data->ReserveRows(estimate);
    } catch (const std::bad_alloc&) {
      // Only a hint: without the memory the columns grow as the rows come.
    }
  }
  const TDateTime now = env.Now();
  DataLineParser parser(header, env.readFormatSettings, env.CurrentYear(), now);
  int count = 0;
  auto progress = [&] {
    ++count;
    if (env.progress && ShowsProgressAfter(count)) env.progress->ExecuteUpdLine(count);
  };
  if (haveFirstData) {
    AddParsedLine(*data, parser, parser.Parse(firstData, firstDataLine), firstDataLine);
    progress();
  }
  if (!ReadRestInParallel(path, lines, {header, env.readFormatSettings, env.CurrentYear(), now}, *data, env, count)) {
    std::string_view line;
    while (lines.Next(line)) {
      AddParsedLine(*data, parser, parser.Parse(line, lines.Number()), lines.Number());
      progress();
    }
  }
  if (countedRows) data->SetArrays(CountedColumnLength(*countedRows, data->DataCount()));
  // Each axis or series needs a meta line of its own: a higher number is not a real one.
  data->ApplyMeta(*data, std::max(data->MetaCount(), 1));
  return data;
}

}  // namespace velmora
