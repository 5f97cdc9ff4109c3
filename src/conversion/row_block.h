#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "conversion/staged_measurement.h"
#include "conversion/text_arena.h"
#include "conversion/ti_corrected_store.h"

namespace velmora {

// A block of what a pass stores, in the order the decoder made it: data-set rows, statistics,
// the data sets' expected row counts, and measurements left to a finisher before and after its
// formulas. The values sit side by side, so that a block is a
// few allocations however many rows it holds, and it is cleared and filled again.
struct RowBlock {
  enum class Op : uint8_t { Row, Statistic, ExpectRows, Measurement, Finished };
  struct Entry {
    Op op;
    uint16_t raw;    // a statistic's raw count
    int target;      // the file kind of a row, the column of a statistic
    uint32_t count;  // a row's value count
    int number;      // a row's measurement number
    uint32_t at;     // the first value in `values` (a row's date first), or the index in `statistics`,
                     // `measurements` or `finished`
  };
  // A measurement with its date and time texts, which lie in `texts`.
  struct Measurement {
    StagedMeasurement m;
    uint32_t dateAt, timeAt;
    uint16_t dateLength, timeLength;
    StagedTexts Texts(const TextArena& all) const { return {all.At(dateAt, dateLength), all.At(timeAt, timeLength)}; }
  };
  std::vector<Entry> entries;
  std::vector<double> values;
  std::vector<long double> statistics;
  std::vector<Measurement> measurements;
  TextArena texts;
  std::vector<FinishedMeasurement> finished;

  void AddRow(ConvFileKind kind, int number, std::span<const double> rowValues, TDateTime when) {
    entries.push_back({Op::Row, 0, static_cast<int>(kind), static_cast<uint32_t>(rowValues.size()), number,
                       static_cast<uint32_t>(values.size())});
    values.push_back(when);
    // A row is a few values: added one by one, without a copy call.
    for (const double v : rowValues) values.push_back(v);
  }
  void AddStatistic(int column, uint16_t raw, long double value) {
    entries.push_back({Op::Statistic, raw, column, 0, 0, static_cast<uint32_t>(statistics.size())});
    statistics.push_back(value);
  }
  void ExpectRows(double shareRead) {
    entries.push_back({Op::ExpectRows, 0, 0, 0, 0, static_cast<uint32_t>(values.size())});
    values.push_back(shareRead);
  }
  void AddMeasurement(const StagedMeasurement& m, std::string_view date, std::string_view time) {
    entries.push_back({Op::Measurement, 0, 0, 0, 0, static_cast<uint32_t>(measurements.size())});
    measurements.push_back(
        {m, texts.Add(date), texts.Add(time), static_cast<uint16_t>(date.size()), static_cast<uint16_t>(time.size())});
  }
  void AddFinished(const FinishedMeasurement& done) {
    entries.push_back({Op::Finished, 0, 0, 0, 0, static_cast<uint32_t>(finished.size())});
    finished.push_back(done);
  }
  bool Empty() const { return entries.empty(); }
  void Clear() {
    entries.clear();
    values.clear();
    statistics.clear();
    measurements.clear();
    texts.Clear();
    finished.clear();
  }
};

}  // namespace velmora
