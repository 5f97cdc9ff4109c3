/*
 * Stores measurement rows column by column, with a list of tab-separated meta lines beside them.
 * The length of the columns is the room, while FDataCount says how many rows stand; a row's cells
 * are written first and the row is counted afterwards. New room may hold unset cells, so whoever
 * takes it must write a whole row before counting it. Meta lines stay plain text until ApplyMeta
 * walks them and calls a listener. When that listener is a TData, the calls fill its axis, series,
 * chart and recorder records and widen the columns to fit the series ids.
 */
#include "data/data_set.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/data_errors.h"
#include "data/number_text.h"

namespace velmora {
namespace {

// Room is added in blocks of this many rows; a set asked for zero rows gets one block as well.
constexpr int kGrowRows = 1024;

// Resizes keeping earlier cells, new cells unset; the storage grows geometrically underneath
// so that adding rows one block at a time stays linear.
template <typename T>
void GrowKeeping(DataColumn<T>& v, size_t length) {
  // With room for 4096 rows, a request for 5120 reserves 8192, so the next three blocks of 1024
  // fit without moving the column.
  if (length > v.capacity()) v.reserve(std::max(length, v.capacity() * 2));
  v.resize(length);
}

// Resizes keeping earlier cells; new cells are zero.
template <typename T>
void ResizeKeeping(DataColumn<T>& v, size_t length) {
  const size_t old = v.size();
  GrowKeeping(v, length);
  // The column's allocator leaves added cells unset, so the new tail must be filled here. When the
  // length shrinks there is nothing to fill.
  if (length > old) std::fill(v.begin() + static_cast<std::ptrdiff_t>(old), v.end(), T{});
}

// A large reserved column asks the kernel for huge pages: the rows then fill it with a page
// fault every 2 MiB instead of every 4 KiB. Only advice; without it the column works the same.
template <typename T>
void AdviseHugePages(const DataColumn<T>& v) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  const uintptr_t start = reinterpret_cast<uintptr_t>(v.data());
  // Start is rounded up and end down to 2 MiB, so the advice covers whole huge pages inside the
  // column's own storage. A column from 3 MiB to 12 MiB is advised from 4 to 12. Storage under 8
  // MiB is left alone: that is 1,048,576 doubles, but 8,388,608 null marks.
  const uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (start + v.capacity() * sizeof(T)) & ~(kHuge - 1);
  if (v.capacity() * sizeof(T) >= 4 * kHuge && end > begin)
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

std::string BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

// --- TDataOld ---------------------------------------------------------------------------

TDataOld::TDataOld(DataEnvironment& environment) : env_(environment) {}

// A smaller count drops the columns of the last series with their values. The number of rows and
// their room stay as they are.
void TDataOld::SetSeriesCount(int count) {
  if (count < 0) throw RangeError();
  FSeriesCount = count;
  const size_t n = static_cast<size_t>(count);
  const size_t oldCount = FMeasurement.size();
  FMeasurement.resize(n);
  FIsNull.resize(n);
  FDecimals.resize(n);
  // New series share the set's row capacity so that every column keeps one length.
  for (size_t j = oldCount; j < n; ++j) {
    // Rows already in the set read as 0 in a new series, not as null.
    FMeasurement[j].assign(FNumber.size(), 0.0);
    FIsNull[j].assign(FNumber.size(), 0);
  }
}

// Sets the room to exactly `length` rows, cutting columns that are longer, and leaves FDataCount
// alone. Added cells are zero and unmarked, unlike those from GrowForRows. Zero or less gives 1024
// rows, so the columns are not empty afterwards.
void TDataOld::SetArrays(int length) {
  const size_t n = static_cast<size_t>(length <= 0 ? kGrowRows : length);
  ResizeKeeping(FNumber, n);
  ResizeKeeping(FDate, n);
  for (auto& column : FMeasurement) ResizeKeeping(column, n);
  for (auto& column : FIsNull) ResizeKeeping(column, n);
}

// The added cells hold no defined value. The caller must write a row in full before FDataCount
// takes it in.
void TDataOld::GrowForRows(int length) {
  const size_t n = static_cast<size_t>(length);
  GrowKeeping(FNumber, n);
  GrowKeeping(FDate, n);
  for (auto& column : FMeasurement) GrowKeeping(column, n);
  for (auto& column : FIsNull) GrowKeeping(column, n);
}

// Only storage is reserved: Capacity() reports the columns' length and does not change. Series
// added later do not share in the reservation, so the series count should be set first.
void TDataOld::ReserveRows(int rows) {
  if (rows <= 0) return;
  // Whole blocks: the columns grow a block at a time, and a step past the reserved room
  // would move every column.
  const size_t n = (static_cast<size_t>(rows) + kGrowRows - 1) / kGrowRows * kGrowRows;
  // 1500 rows are rounded up to 2048.
  FNumber.reserve(n);
  FDate.reserve(n);
  for (auto& column : FMeasurement) column.reserve(n);
  for (auto& column : FIsNull) column.reserve(n);
  AdviseHugePages(FNumber);
  AdviseHugePages(FDate);
  for (const auto& column : FMeasurement) AdviseHugePages(column);
  for (const auto& column : FIsNull) AdviseHugePages(column);
}

// Exchanges the columns' storage without copying cells, so the cost does not depend on the number
// of rows. Decimals stay with their set, which is why both need the same number of series.
void TDataOld::SwapRows(TDataOld& other) {
  if (other.FSeriesCount != FSeriesCount) throw RangeError();
  FNumber.swap(other.FNumber);
  FDate.swap(other.FDate);
  FMeasurement.swap(other.FMeasurement);
  FIsNull.swap(other.FIsNull);
  std::swap(FDataCount, other.FDataCount);
}

// Makes `count` rows stand at once: those past the earlier room are zero, those within it keep
// whatever their cells held. A count of 0 still leaves 1024 rows of room.
void TDataOld::SetDataCount(int count) {
  if (count < 0) throw RangeError();
  FDataCount = count;
  SetArrays(count);
}

// Called before a row is written, so that index FDataCount exists in the columns. It returns
// whether the row limit applies; the caller compares after counting the row.
bool TDataOld::RoomForRow() {
  const bool limited = DataEnvironment::IsRowLimitedModel(env_.currentModel) && !env_.dataNullFlag;
  // The batch-written models' writer empties the arrays at the row limit; should a row come
  // before it does, the arrays grow rather than lose the conversion.
  if (FDataCount == Capacity()) GrowForRows(FDataCount + kGrowRows);
  return limited;
}

void TDataOld::Add(Cell number, TDateTime date, std::span<const Cell> values) {
  const bool limited = RoomForRow();
  AddRow(number, date, values, false);
  // The flag goes up on the first row past the limit: with a limit of 1000, at row 1001. It is
  // only raised here, not lowered.
  if (limited && static_cast<uint32_t>(FDataCount) > env_.dataRowLimit) env_.dataRowLimitReached = true;
}

// Writes the cells itself instead of going through WriteRow, so a change to how rows are stored
// has to be made in both places.
void TDataOld::AddNumbers(double number, TDateTime date, std::span<const double> values) {
  const bool limited = RoomForRow();
  const auto row = static_cast<size_t>(FDataCount);
  // A conversion's measurement numbers are whole: they need no rounding call.
  const bool small = number > -0x1p31 && number < 0x1p31;
  const int64_t whole = small ? static_cast<int64_t>(number) : 0;
  // 12.0 becomes 12 by the cast alone; 12.6 is cut to 12, differs from the original and goes to
  // llround, giving 13. The range test comes first because casting a double that does not fit the
  // integer is undefined. A negative number wraps: -1 is stored as 4294967295.
  FNumber[row] = static_cast<uint32_t>(small && static_cast<double>(whole) == number ? whole : std::llround(number));
  FDate[row] = date;
  const size_t series = static_cast<size_t>(FSeriesCount);
  const size_t given = std::min(values.size(), series);
  for (size_t j = 0; j < given; ++j) {
    FIsNull[j][row] = 0;
    FMeasurement[j][row] = values[j];
  }
  // A series the row has no value for is null, its room set to zero (it was not zeroed).
  for (size_t j = given; j < series; ++j) {
    FIsNull[j][row] = 1;
    FMeasurement[j][row] = 0;
  }
  ++FDataCount;
  if (limited && static_cast<uint32_t>(FDataCount) > env_.dataRowLimit) env_.dataRowLimitReached = true;
}

// Unlike Add, this marks null cells as null and leaves the row limit out of account.
void TDataOld::Add2Graph(Cell number, TDateTime date, std::span<const Cell> values) {
  if (FDataCount == Capacity()) GrowForRows(FDataCount + kGrowRows);
  AddRow(number, date, values, true);
}

void TDataOld::AddRow(Cell number, TDateTime date, std::span<const Cell> values, bool graphNulls) {
  WriteRow(static_cast<size_t>(FDataCount), number, date, values, graphNulls);
  ++FDataCount;
}

// Writes one row without counting it; the room must already exist. With three series and the
// values 21.5 and null, the first cell gets 21.5 and the third is marked null for want of a value.
// The second is marked null when graphNulls is set, and otherwise holds 1e11 without a mark, so
// IsNull says false for it.
void TDataOld::WriteRow(size_t row, Cell number, TDateTime date, std::span<const Cell> values, bool graphNulls) {
  // Checked before the first write, so a refused row changes no cell and is not counted.
  if (!number) throw ConvertError("Could not convert variant of type (Null) into type (Integer)");
  FNumber[row] = static_cast<uint32_t>(static_cast<int64_t>(std::llround(*number)));
  FDate[row] = date;
  const size_t given = std::min(values.size(), static_cast<size_t>(FSeriesCount));
  for (size_t j = 0; j < static_cast<size_t>(FSeriesCount); ++j) {
    // A row starts without null marks: a mark left from an earlier batch must not hide a value.
    // Every cell of the row is set, a null one to zero under its mark: the room it fills
    // was not zeroed.
    FIsNull[j][row] = 0;
    if (j >= given) {
      FIsNull[j][row] = 1;
      FMeasurement[j][row] = 0;
    } else if (values[j]) {
      FMeasurement[j][row] = *values[j];
    } else if (graphNulls) {
      FIsNull[j][row] = 1;
      FMeasurement[j][row] = 0;
    } else {
      FMeasurement[j][row] = kNullValue;
    }
  }
}

// First step for rows written out of order. Then come Add2GraphAt for each row, CloseRowGap for
// the gaps and SetFilledRows at the end. The columns must not be resized while rows are being
// written.
void TDataOld::MakeRoomForRows(int rows) {
  if (rows > Capacity()) GrowForRows(rows);
}

// Touches only the cells of its own row and neither grows nor counts, so threads can write
// different rows at the same time. A row already counted is refused.
void TDataOld::Add2GraphAt(int row, Cell number, TDateTime date, std::span<const Cell> values) {
  if (row < FDataCount || row >= Capacity()) throw RangeError();
  WriteRow(static_cast<size_t>(row), number, date, values, true);
}

// Moves `count` rows from `from` down to `to`. With 3 unreadable lines among the first 100, from
// 100, to 97 and count 50 bring rows 100 to 149 to 97 to 146. The old copies in 147 to 149 remain
// until the final count leaves them out.
void TDataOld::CloseRowGap(int from, int to, int count) {
  if (to > from || count < 0 || to < 0 || from + count > Capacity()) throw RangeError();
  if (to == from || count == 0) return;
  auto move = [&](auto& column) {
    // Source and target may overlap; copying front to back is right because the target lies below
    // the source.
    std::copy(column.begin() + from, column.begin() + from + count, column.begin() + to);
  };
  move(FNumber);
  move(FDate);
  for (auto& column : FMeasurement) move(column);
  for (auto& column : FIsNull) move(column);
}

// Can only raise the count, and does not check that the rows taken in were written.
void TDataOld::SetFilledRows(int count) {
  if (count < FDataCount || count > Capacity()) throw RangeError();
  FDataCount = count;
}

void TDataOld::CheckSeries(int series) const {
  if (series < 0 || series >= FSeriesCount) throw RangeError();
}

// The bound is the room, not the rows that stand: with 10 rows in room for 1024, index 500 passes.
void TDataOld::CheckRow(int index) const {
  if (index < 0 || index >= Capacity()) throw RangeError();
}

void TDataOld::SetValue(int series, int index, double value) {
  CheckSeries(series);
  if (index < 0) throw RangeError();
  auto& column = FMeasurement[static_cast<size_t>(series)];
  auto& nulls = FIsNull[static_cast<size_t>(series)];
  // Only this series' values and marks grow, with 1000 spare cells past the index; numbers, dates
  // and DataCount() stay. Cells skipped over are zero and not null.
  if (column.size() <= static_cast<size_t>(index)) {
    ResizeKeeping(column, static_cast<size_t>(index) + 1000);
    ResizeKeeping(nulls, static_cast<size_t>(index) + 1000);
  }
  column[static_cast<size_t>(index)] = value;
  nulls[static_cast<size_t>(index)] = 0;
}

bool TDataOld::IsNull(int series, int index) const {
  CheckSeries(series);
  const auto& nulls = FIsNull[static_cast<size_t>(series)];
  if (index < 0 || static_cast<size_t>(index) >= nulls.size()) throw RangeError();
  return nulls[static_cast<size_t>(index)] != 0;
}

uint32_t TDataOld::MeasurementNumber(int index) const {
  CheckRow(index);
  return FNumber[static_cast<size_t>(index)];
}

// The span covers the whole room, so callers stop at DataCount(). It is valid only until the
// columns grow, shrink or are swapped.
std::span<const TDateTime> TDataOld::XValue() const {
  if (FDate.empty()) throw RangeError();
  return FDate;
}

// Like XValue this covers the room. A null cell shows as 0 or kNullValue here, so the marks have
// to be read alongside.
std::span<const double> TDataOld::YValue(int series) const {
  CheckSeries(series);
  const auto& column = FMeasurement[static_cast<size_t>(series)];
  if (column.empty()) throw RangeError();
  return column;
}

const std::string& TDataOld::GetMeta(int index) const {
  if (index < 0 || index >= MetaCount()) throw RangeError();
  return FMetaData[static_cast<size_t>(index)];
}

// Writes the six fields ApplyMeta expects. A tab inside the caption would make a seventh, and the
// line would then be passed over when read.
void TDataOld::AddMeta_Axis(int id, const std::string& caption, TColor color, bool inverted) {
  AddMeta("##\tAxis\t" + std::to_string(id) + "\t" + caption + "\t" + ColorToString(color) + "\t" + BoolText(inverted));
}

void TDataOld::AddMeta_Series(int id, const std::string& caption, TColor color, int axisId,
                              const std::string& columnCaption, int decimals) {
  AddMeta_Series2(id, caption, color, axisId, columnCaption, std::to_string(decimals));
}

// Takes the decimals as text and writes them unchanged; ApplyMeta accepts the line only if that
// text parses as an integer.
void TDataOld::AddMeta_Series2(int id, const std::string& caption, TColor color, int axisId,
                               const std::string& columnCaption, const std::string& decimals) {
  AddMeta("##\tSeries\t" + std::to_string(id) + "\t" + caption + "\t" + ColorToString(color) + "\t" +
          std::to_string(axisId) + "\t" + columnCaption + "\t" + decimals);
}

void TDataOld::AddMeta_Chart(const std::string& caption, const std::string& subTitle) {
  AddMeta("##\tChart\t" + caption + "\t" + subTitle);
}

std::string TDataOld::ModelName(int type) const {
  const ModelIdentity* model = env_.Model(type);
  return model ? model->name : std::string();
}

// The model is written by name, and ApplyMeta looks the name up again. The serial is not checked
// here, but reading refuses one outside 0 to 65535.
void TDataOld::AddMeta_Recorder(int sequence, int type, int serial) {
  AddMeta("##\tRecorder\t" + std::to_string(sequence) + "\t" + ModelName(type) + "\t" + std::to_string(serial));
}

void TDataOld::AddMeta_HistogramSetting(int setting) { AddMeta("##\tHistogram Setting\t" + std::to_string(setting)); }

void TDataOld::AddMeta_PuSettings(const std::string& tempLimit, const std::string& pu, const std::string& puTime,
                                  const std::string& maxCo2) {
  AddMeta("##\tPU Settings\t" + tempLimit + "\t" + pu + "\t" + puTime + "\t" + maxCo2);
}

// Empty fields are kept, since the field count decides how a line is read: two tabs in a row give
// an empty field, a tab at the end gives an empty last one, and an empty line gives one empty
// field.
std::vector<std::string> MetaFields(std::string_view line) {
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    f.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return f;
    start = tab + 1;
  }
}

bool IsSeriesMeta(const std::vector<std::string>& fields) {
  return fields.size() == 8 && fields[0] == "##" && fields[1] == "Series";
}

// Lines applied before an error stay applied. The listener must not add or clear meta lines of
// this set during the walk, because the loop holds references into the list.
void TDataOld::ApplyMeta(IMetaListener& listener, int64_t idLimit) const {
  auto id = [&](const std::string& text) {
    const int64_t value = ParseInteger(text);
    // The top value is INT32_MAX - 1 so that id + 1, the series count it calls for, still fits an
    // int. A listener may make a record for each number up to the id, so idLimit also bounds
    // memory.
    if (value < 0 || value >= idLimit || value > INT32_MAX - 1) throw RangeError("Invalid number " + text);
    return static_cast<int>(value);
  };
  auto integer = [](const std::string& text) {
    const int64_t value = ParseInteger(text);
    if (value < INT32_MIN || value > INT32_MAX) throw RangeError();
    return static_cast<int>(value);
  };
  for (const std::string& line : FMetaData) {
    const std::vector<std::string> f = MetaFields(line);
    // Lines without the "##" mark are skipped, as are unknown kinds and wrong field counts further
    // down; none of these is an error.
    if (f.size() < 2 || f[0] != "##") continue;
    const std::string& kind = f[1];
    const size_t n = f.size();
    if (kind == "Axis" && n == 6) {
      listener.Axis(id(f[2]), f[3], StringToColor(f[4]), ParseBoolean(f[5]));
    } else if (IsSeriesMeta(f)) {
      listener.Series(id(f[2]), f[3], StringToColor(f[4]), integer(f[5]), f[6], integer(f[7]));
    } else if (kind == "Chart" && (n == 3 || n == 4)) {
      listener.Chart(f[2], n == 4 ? f[3] : std::string());
    } else if (kind == "Recorder" && n == 5) {
      for (size_t m = 0; m < env_.models.size(); ++m) {
        // The first model with the name wins and ends the search. If no model matches, the line
        // has no effect and its serial is not even parsed.
        if (env_.models[m].name != f[3]) continue;
        const int64_t serial = ParseInteger(f[4]);
        if (serial < 0 || serial > 65535) throw RangeError();
        listener.Recorder(integer(f[2]), static_cast<int>(m), static_cast<uint16_t>(serial));
        break;
      }
    } else if (kind == "Histogram Setting" && n == 3) {
      listener.HistogramSetting(integer(f[2]));
    } else if (kind == "PU Settings" && (n == 5 || n == 6)) {
      listener.PuSettings(f[2], f[3], f[4], n == 6 ? f[5] : std::string());
    }
  }
}

// The count only grows, so series lines can come in any order: id 2 first makes three series, and
// id 0 after it keeps them.
void TDataOld::Series(int id, const std::string&, TColor, int, const std::string&, int decimals) {
  if (id < 0) throw RangeError();
  if (FSeriesCount < id + 1) SetSeriesCount(id + 1);
  FDecimals[static_cast<size_t>(id)] = decimals;
}

// --- TData ------------------------------------------------------------------------------

TData::TData(DataEnvironment& environment) : TDataOld(environment) {}

// Returns the stored number even for a null cell; IsNull tells the two apart.
double TData::ReadMeas(int series, int row) const {
  CheckSeries(series);
  const auto& column = FMeasurement[static_cast<size_t>(series)];
  if (row < 0 || static_cast<size_t>(row) >= column.size()) throw RangeError();
  return column[static_cast<size_t>(row)];
}

int TData::GetDecimals(int series) const {
  CheckSeries(series);
  return FDecimals[static_cast<size_t>(series)];
}

// Replaces the whole column, so its length becomes that of `values`. The null marks and the row
// count are untouched.
void TData::SetYValues(int series, std::vector<double> values) {
  CheckSeries(series);
  FMeasurement[static_cast<size_t>(series)].assign(values.begin(), values.end());
}

std::vector<uint8_t> TData::GetNulls(int series) const {
  CheckSeries(series);
  const auto& nulls = FIsNull[static_cast<size_t>(series)];
  return std::vector<uint8_t>(nulls.begin(), nulls.end());
}

// A view into the column, unlike the copy from GetNulls: it ends when the marks are resized or
// replaced.
std::span<const uint8_t> TData::NullMarks(int series) const {
  CheckSeries(series);
  return FIsNull[static_cast<size_t>(series)];
}

void TData::SetNulls(int series, std::span<const uint8_t> nulls) {
  CheckSeries(series);
  FIsNull[static_cast<size_t>(series)].assign(nulls.begin(), nulls.end());
}

void TData::SetDates(const TData& other) { FDate = other.FDate; }

// Cuts or extends the number column to DataCount(), which Capacity() then reports as the room.
// With 5 rows here and 3 numbers there, the last two rows keep their own.
void TData::SetMeasurementNumbers(const TData& other) {
  ResizeKeeping(FNumber, static_cast<size_t>(FDataCount));
  const size_t n = std::min(FNumber.size(), other.FNumber.size());
  std::copy_n(other.FNumber.begin(), n, FNumber.begin());
}

int TData::AddAxis(const std::string& caption, TColor color, bool inverted) {
  const int id = AxesCount();
  FAxes.push_back({id, caption, color, inverted});
  return id;
}

int TData::AddSeries(int axisId, const std::string& caption, const std::string& columnCaption, TColor color,
                     int decimals) {
  const int id = FSeriesCount;
  SetSeriesCount(FSeriesCount + 1);
  FDecimals[static_cast<size_t>(id)] = decimals;
  // SetSeriesCount makes columns without records, so the record list can lag behind the id and is
  // extended first.
  if (FSeries.size() < static_cast<size_t>(id) + 1) FSeries.resize(static_cast<size_t>(id) + 1);
  FSeries[static_cast<size_t>(id)] = {id, caption, color, axisId, columnCaption, decimals};
  return id;
}

TAxis TData::GetAxis(int index) const {
  if (index < 0 || index >= AxesCount()) throw RangeError();
  return FAxes[static_cast<size_t>(index)];
}

// The bound is the number of records, not SeriesCount(): a series that has only columns raises
// RangeError.
TSeries TData::GetSeries(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= FSeries.size()) throw RangeError();
  return FSeries[static_cast<size_t>(index)];
}

namespace {

// Room for record `id`; records below it that no meta line described carry their own number.
template <typename Record>
void GrowRecords(std::vector<Record>& records, int id) {
  // Id 2 on an empty list makes records 0, 1 and 2, all marked as not described. The caller then
  // overwrites record 2 with the real one.
  while (records.size() <= static_cast<size_t>(id)) {
    Record gap;
    gap.FID = static_cast<int>(records.size());
    gap.FDescribed = false;
    records.push_back(gap);
  }
}

}  // namespace

void TData::Axis(int id, const std::string& caption, TColor color, bool inverted) {
  if (id < 0) throw RangeError();
  GrowRecords(FAxes, id);
  FAxes[static_cast<size_t>(id)] = {id, caption, color, inverted, true};
}

void TData::Series(int id, const std::string& caption, TColor color, int axisId, const std::string& columnCaption,
                   int decimals) {
  // The base goes first: it refuses a negative id before that is used as an index, and it makes
  // the columns.
  TDataOld::Series(id, caption, color, axisId, columnCaption, decimals);
  GrowRecords(FSeries, id);
  FSeries[static_cast<size_t>(id)] = {id, caption, color, axisId, columnCaption, decimals, true};
}

void TData::Chart(const std::string& caption, const std::string& subTitle) {
  FChartCaption = caption;
  FChartSubTitle = subTitle;
}

// Only one recorder is kept; a later line replaces it.
void TData::Recorder(int sequence, int type, uint16_t serial) { FRecorder = {type, serial, sequence}; }

void TData::HistogramSetting(int setting) {
  FHistogramSetting = setting;
  // The flag tells a setting of 0 from none given.
  FHistogramSet = true;
}

void TData::PuSettings(const std::string& tempLimit, const std::string& pu, const std::string& puTime,
                       const std::string& maxCo2) {
  FPu = {true, tempLimit, pu, puTime, maxCo2};
}

// --- Iterator and helpers ---------------------------------------------------------------

TDataIteratorSkipNulls::TDataIteratorSkipNulls(TData& data, int series) : FData(data), FSeries(series) {}

// Must return true before the time or value is read, as the index starts at -1. With the marks 1,
// 0, 1 the first call stops at row 1; the second passes row 2 and returns false, leaving the index
// at the row count.
bool TDataIteratorSkipNulls::Next() {
  if (FIndex >= FData.DataCount()) return false;
  ++FIndex;
  while (FIndex < FData.DataCount()) {
    if (!FData.IsNull(FSeries, FIndex)) return true;
    ++FIndex;
  }
  return false;
}

TDateTime TDataIteratorSkipNulls::GetTime() const { return FData.XValue()[static_cast<size_t>(FIndex)]; }

double TDataIteratorSkipNulls::GetValue() const { return FData.ReadMeas(FSeries, FIndex); }

void TDataIteratorSkipNulls::SetValue(double value) {
  // Overwrites the value only; the cell's null mark stays as it is.
  FData.CheckSeries(FSeries);
  FData.CheckRow(FIndex);
  FData.FMeasurement[static_cast<size_t>(FSeries)][static_cast<size_t>(FIndex)] = value;
}

// Splits at the first "(" and drops the last character after it, whatever it is. "Temp (°C)" gives
// "Temp " with its blank kept, and "Temp(" gives an empty unit.
CaptionUnit SplitCaptionUnit(std::string_view caption) {
  const size_t open = caption.find('(');
  if (open == std::string_view::npos) return {std::string(caption), {}};
  std::string_view unit = caption.substr(open + 1);
  if (!unit.empty()) unit.remove_suffix(1);
  return {std::string(caption.substr(0, open)), std::string(unit)};
}

}  // namespace velmora
