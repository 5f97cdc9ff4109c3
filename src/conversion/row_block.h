#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "conversion/staged_measurement.h"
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
    uint32_t count;  // a row's value count; how many measurements or finished ones in a row
    int number;      // a row's measurement number
    uint32_t at;     // the first value in `values` (a row's date first), or the index in `statistics`,
                     // `measurements` or `finished`
  };
  std::vector<Entry> entries;
  std::vector<double> values;
  std::vector<long double> statistics;
  std::vector<StagedMeasurement> measurements;
  std::vector<FinishedMeasurement> finished;
  std::string oorLines;  // the out-of-range lines the formulas made of the block's measurements
  size_t items = 0;  // of all kinds: a block is full by these

  void AddRow(ConvFileKind kind, int number, std::span<const double> rowValues, TDateTime when) {
    ++items;
    entries.push_back({Op::Row, 0, static_cast<int>(kind), static_cast<uint32_t>(rowValues.size()), number,
                       static_cast<uint32_t>(values.size())});
    values.push_back(when);
    // A row is a few values: added one by one, without a copy call.
    for (const double v : rowValues) values.push_back(v);
  }
  void AddStatistic(int column, uint16_t raw, long double value) {
    ++items;
    entries.push_back({Op::Statistic, raw, column, 0, 0, static_cast<uint32_t>(statistics.size())});
    statistics.push_back(value);
  }
  void ExpectRows(double shareRead) {
    ++items;
    entries.push_back({Op::ExpectRows, 0, 0, 0, 0, static_cast<uint32_t>(values.size())});
    values.push_back(shareRead);
  }
  // The place of a measurement for the caller to fill in: a measurement is written once, where
  // the other thread reads it.
  StagedMeasurement& NewMeasurement() {
    InRun(Op::Measurement, measurements.size());
    return measurements.emplace_back();
  }
  // The place of a finished measurement, for the formulas to fill in.
  FinishedMeasurement& NewFinished() {
    InRun(Op::Finished, finished.size());
    return finished.emplace_back();
  }
  void AddFinished(const FinishedMeasurement& done) { NewFinished() = done; }
  bool Empty() const { return entries.empty(); }
  size_t Items() const { return items; }
  void Clear() {
    entries.clear();
    values.clear();
    statistics.clear();
    measurements.clear();
    finished.clear();
    oorLines.clear();
    items = 0;
  }

  // Measurements, and finished ones, one after another share an entry: a measurement hands
  // over only its own values.
  void InRun(Op op, size_t at) {
    ++items;
    if (!entries.empty() && entries.back().op == op) {
      ++entries.back().count;
      return;
    }
    entries.push_back({op, 0, 0, 1, 0, static_cast<uint32_t>(at)});
  }
};

}  // namespace velmora
