#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/string_split.h"
#include "data/colour_text.h"
#include "data/data_environment.h"
#include "core/cache_line.h"

namespace velmora {

// Leaves the cells a resize adds unset: the rows written into a column set every cell they
// add, so zeroing the room first would only cost a pass over it.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// One column of a data set.
template <typename T>
using DataColumn = std::vector<T, UninitialisedAllocator<T>>;

// The value stored for a missing cell; any value above kMissingAbove is written as missing.
constexpr double kNullValue = 1e11;
constexpr double kMissingAbove = 9e10;

// One cell or row number as callers hand it over: a number or null.
using Cell = std::optional<double>;

// Receives the meta lines of a data set as ApplyMeta parses them.
class IMetaListener {
 public:
  virtual ~IMetaListener() = default;
  virtual void Axis(int id, const std::string& caption, TColor color, bool inverted) = 0;
  virtual void Series(int id, const std::string& caption, TColor color, int axisId, const std::string& columnCaption,
                      int decimals) = 0;
  virtual void Chart(const std::string& caption, const std::string& subTitle) = 0;
  virtual void Recorder(int sequence, int type, uint16_t serial) = 0;
  virtual void HistogramSetting(int setting) = 0;
  virtual void PuSettings(const std::string& tempLimit, const std::string& pu, const std::string& puTime,
                          const std::string& maxCo2) = 0;
};

// FDescribed is false for a record that only fills a gap in the numbers of the meta lines
// (axes 0 and 2 given, 1 not): such a record is not written back.
struct TAxis {
  int FID = 0;
  std::string FCaption;
  TColor FColor = clBlack;
  bool FInverted = false;
  bool FDescribed = true;
};

struct TSeries {
  int FID = 0;
  std::string FCaption;
  TColor FColor = clBlack;
  int FAxisID = 0;
  std::string FColumnCaption;
  int FDecimals = 0;
  bool FDescribed = true;
};

struct TRecorder {
  int FType = 0;
  uint16_t FSerial = 0;
  int FSequence = 0;
};

struct TPu {
  bool FActive = false;
  std::string FTempLimit, FPu, FPuTime, FMaxCO2;
};

// The rows of a data set, stored by column so that a chart takes a column without copying,
// and its list of meta lines. Strings inside are UTF-8.
// The tab-separated fields of a meta line, as ApplyMeta reads them.
std::vector<std::string> MetaFields(std::string_view line);
// Whether ApplyMeta takes these fields for a series ("##", "Series" and its six fields).
bool IsSeriesMeta(const std::vector<std::string>& fields);

class alignas(kCacheLine) TDataOld : public IMetaListener {
 public:
  explicit TDataOld(DataEnvironment& environment = gDataEnvironment());
  ~TDataOld() override = default;
  TDataOld(const TDataOld&) = delete;
  TDataOld& operator=(const TDataOld&) = delete;

  // Counts and capacity.
  int SeriesCount() const { return FSeriesCount; }
  void SetSeriesCount(int count);
  int DataCount() const { return FDataCount; }
  int Capacity() const { return static_cast<int>(FNumber.size()); }
  void SetArrays(int length);
  // Room for `rows` rows without moving the columns as they grow; no row is added.
  void ReserveRows(int rows);
  void SetDataCount(int count);
  void ClearDataCount() { FDataCount = 0; }
  // Exchanges the rows and their room with another set of as many series; meta lines stay.
  void SwapRows(TDataOld& other);

  // Rows. A null number raises ConvertError.
  void Add(Cell number, TDateTime date, std::span<const Cell> values);
  // The same for a row whose every given cell holds a number, as a conversion makes them.
  void AddNumbers(double number, TDateTime date, std::span<const double> values);
  void Add2Graph(Cell number, TDateTime date, std::span<const Cell> values);
  // Rows written out of order (a file read by several threads): room for `rows` rows, a row
  // written at its place past the counted ones, rows moved down over the gap that unreadable
  // lines left, and the count of rows that now stand.
  void MakeRoomForRows(int rows);
  void Add2GraphAt(int row, Cell number, TDateTime date, std::span<const Cell> values);
  void CloseRowGap(int from, int to, int count);
  void SetFilledRows(int count);
  void SetValue(int series, int index, double value);
  bool IsNull(int series, int index) const;
  uint32_t MeasurementNumber(int index) const;
  std::span<const TDateTime> XValue() const;
  std::span<const double> YValue(int series) const;

  // Meta lines.
  void AddMeta(std::string line) { FMetaData.push_back(std::move(line)); }
  int MetaCount() const { return static_cast<int>(FMetaData.size()); }
  const std::string& GetMeta(int index) const;
  void MetaClear() { FMetaData.clear(); }
  void AddMeta_Axis(int id, const std::string& caption, TColor color, bool inverted);
  void AddMeta_Series(int id, const std::string& caption, TColor color, int axisId, const std::string& columnCaption,
                      int decimals);
  void AddMeta_Series2(int id, const std::string& caption, TColor color, int axisId, const std::string& columnCaption,
                       const std::string& decimals);
  void AddMeta_Chart(const std::string& caption, const std::string& subTitle);
  void AddMeta_Recorder(int sequence, int type, int serial);
  void AddMeta_HistogramSetting(int setting);
  void AddMeta_PuSettings(const std::string& tempLimit, const std::string& pu, const std::string& puTime,
                          const std::string& maxCo2);
  // Parses every meta line and calls the listener. Ids of axes and series must lie below
  // `idLimit` (a file's own size bound); a line that breaks a rule raises ConvertError or
  // RangeError and leaves the later lines unapplied.
  void ApplyMeta(IMetaListener& listener, int64_t idLimit = INT32_MAX) const;

  const std::string& FilePath() const { return FFilePath; }
  void SetFilePath(std::string path) { FFilePath = std::move(path); }
  DataEnvironment& Environment() const { return env_; }

  // Listener slots: the base keeps only the series count and decimals.
  void Axis(int, const std::string&, TColor, bool) override {}
  void Series(int id, const std::string& caption, TColor color, int axisId, const std::string& columnCaption,
              int decimals) override;
  void Chart(const std::string&, const std::string&) override {}
  void Recorder(int, int, uint16_t) override {}
  void HistogramSetting(int) override {}
  void PuSettings(const std::string&, const std::string&, const std::string&, const std::string&) override {}

 protected:
  void CheckSeries(int series) const;
  void CheckRow(int index) const;
  void AddRow(Cell number, TDateTime date, std::span<const Cell> values, bool graphNulls);
  void WriteRow(size_t row, Cell number, TDateTime date, std::span<const Cell> values, bool graphNulls);
  // Room for one more row; true for the batch-written models, whose rows are counted.
  bool RoomForRow();
  std::string ModelName(int type) const;

  DataEnvironment& env_;
  // Grows the columns for the rows to come without setting the new cells.
  void GrowForRows(int length);

  DataColumn<uint32_t> FNumber;
  DataColumn<TDateTime> FDate;
  std::vector<DataColumn<double>> FMeasurement;
  std::vector<DataColumn<uint8_t>> FIsNull;
  std::vector<int> FDecimals;
  int FSeriesCount = 0;
  int FDataCount = 0;
  std::vector<std::string> FMetaData;
  std::string FFilePath;

  friend class TDataIteratorSkipNulls;
  friend class DataRowText;
};

// A data set with its typed meta information; the file reader and writer live in
// data_file_reader.h and data_file_writer.h.
class TData : public TDataOld {
 public:
  explicit TData(DataEnvironment& environment = gDataEnvironment());

  double ReadMeas(int series, int row) const;
  int GetDecimals(int series) const;
  void SetYValues(int series, std::vector<double> values);
  std::vector<uint8_t> GetNulls(int series) const;
  // The null marks of a series where they are (non-zero = null), as long as the columns.
  std::span<const uint8_t> NullMarks(int series) const;
  void SetNulls(int series, std::span<const uint8_t> nulls);
  void SetDates(const TData& other);
  void SetMeasurementNumbers(const TData& other);

  int AddAxis(const std::string& caption, TColor color, bool inverted);
  int AddSeries(int axisId, const std::string& caption, const std::string& columnCaption, TColor color, int decimals);
  void SetChart(const std::string& caption, const std::string& subTitle) { Chart(caption, subTitle); }
  void SetRecorder(int sequence, int type, uint16_t serial) { Recorder(sequence, type, serial); }
  void SetRecorder(const TRecorder& recorder) { FRecorder = recorder; }
  int AxesCount() const { return static_cast<int>(FAxes.size()); }
  TAxis GetAxis(int index) const;
  TSeries GetSeries(int index) const;
  int SeriesRecordCount() const { return static_cast<int>(FSeries.size()); }
  // The data file (writer in data_file_writer.cpp, reader in data_file_reader.cpp). Errors
  // raise DataFileError, ConvertError or RangeError.
  void WriteToFile(std::string_view fieldSeparator, const FormatSettings& settings) const;
  void AssignAndHeader(std::string_view fieldSeparator, const FormatSettings& settings) const;
  static std::unique_ptr<TData> CreateFromFile(const std::string& path,
                                               DataEnvironment& environment = gDataEnvironment());
  // Data lines whose date and time the last read could not read (their rows took the current
  // time): line number and text.
  struct LineProblem {
    int line = 0;
    std::string text;
  };
  const std::vector<LineProblem>& ReadProblems() const { return FReadProblems; }
  void AddReadProblem(int line, std::string text) { FReadProblems.push_back({line, std::move(text)}); }

  void SetFrequencyHz(int hz) { FFrequencyHz = hz, FFrequencyHzSet = true; }
  void SetMsInterval(int ms) { FMsInterval = ms, FMsIntervalSet = true; }

  const std::string& ChartCaption() const { return FChartCaption; }
  const std::string& ChartSubTitle() const { return FChartSubTitle; }
  const TRecorder& GetRecorder() const { return FRecorder; }
  const TPu& Pu() const { return FPu; }
  std::optional<int> HistogramSettingValue() const {
    return FHistogramSet ? std::optional<int>(FHistogramSetting) : std::nullopt;
  }
  std::optional<int> MsInterval() const { return FMsIntervalSet ? std::optional<int>(FMsInterval) : std::nullopt; }
  std::optional<int> FrequencyHz() const { return FFrequencyHzSet ? std::optional<int>(FFrequencyHz) : std::nullopt; }

  void Axis(int id, const std::string& caption, TColor color, bool inverted) override;
  void Series(int id, const std::string& caption, TColor color, int axisId, const std::string& columnCaption,
              int decimals) override;
  void Chart(const std::string& caption, const std::string& subTitle) override;
  void Recorder(int sequence, int type, uint16_t serial) override;
  void HistogramSetting(int setting) override;
  void PuSettings(const std::string& tempLimit, const std::string& pu, const std::string& puTime,
                  const std::string& maxCo2) override;

 private:
  std::vector<TSeries> FSeries;
  std::vector<TAxis> FAxes;
  std::string FChartCaption, FChartSubTitle;
  TRecorder FRecorder;
  TPu FPu;
  int FHistogramSetting = 0;
  bool FHistogramSet = false;
  int FMsInterval = 0;
  bool FMsIntervalSet = false;
  int FFrequencyHz = 0;
  bool FFrequencyHzSet = false;
  std::vector<LineProblem> FReadProblems;
};

// What the user is told of the lines of `file` whose date and time could not be read: how
// many and the first; empty when there were none.
std::string ReadProblemsMessage(const TData& data, const std::string& file);

// Walks one series past its null cells.
class TDataIteratorSkipNulls {
 public:
  TDataIteratorSkipNulls(TData& data, int series);
  bool Next();
  TDateTime GetTime() const;
  double GetValue() const;
  void SetValue(double value);

 private:
  TData& FData;
  int FSeries;
  int FIndex = -1;
};

// "Temp(°C)" into "Temp" and "°C"; a caption without "(" is all name.
struct CaptionUnit {
  std::string name, unit;
};
CaptionUnit SplitCaptionUnit(std::string_view caption);

}  // namespace velmora
