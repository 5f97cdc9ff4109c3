#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "conversion/block_consumer.h"
#include "conversion/row_block.h"
#include "core/channel_statistics.h"

namespace velmora {

class DataSetRows;

// The storing half of a pass's record loop, on a thread of its own: the decoding thread hands
// it the rows, statistics and expected row counts of its records a block at a time, and this
// stores them into the data sets and the statistics in the order they came. The queue holds a
// few blocks, so that a fast decoder waits rather than piling rows up.
//
// A stage may stand in front of another: it then runs the formulas of the staged measurements
// (the finisher's first half) and passes their results and everything else on, in order, to
// the stage behind, which stores them.
//
// The first error of the storing side stops it; the decoding side gets it (the same exception)
// at its next hand-over or at Finish. Without Finish, the destructor drops what is still
// queued: a pass that failed keeps none of its outputs anyway.
class StoringStage {
 public:
  static constexpr size_t kBlockEntries = 8192;
  static constexpr size_t kBlocks = 8;

  // `next`: the stage behind this one, which then stores what this one passes on; it must
  // outlive this one.
  StoringStage(DataSetRows& rows, TChannelStatistics& statistics, StoringStage* next = nullptr);
  StoringStage(const StoringStage&) = delete;
  StoringStage& operator=(const StoringStage&) = delete;

  void AddRow(ConvFileKind kind, int number, std::span<const double> values, TDateTime when) {
    blocks_.Filling().AddRow(kind, number, values, when);
    HandOverWhenFull();
  }
  void AddStatistic(int column, uint16_t raw, long double value) {
    blocks_.Filling().AddStatistic(column, raw, value);
    HandOverWhenFull();
  }
  // The measurement to the finisher, on this stage's thread in its turn: `fill` writes it into
  // its place in the block.
  template <typename Fill>
  void AddMeasurement(Fill&& fill) {
    fill(blocks_.Filling().NewMeasurement());
    HandOverWhenFull();
  }
  // Set before the first measurement is added; it lives until Finish.
  void FinishMeasurementsWith(MeasurementFinisher* finisher) { finisher_ = finisher; }
  void ExpectRowsAtShare(double shareRead) {
    blocks_.Filling().ExpectRows(shareRead);
    HandOverWhenFull();
  }
  // Stores what is left and ends the thread, and the stage behind; rethrows the first error in
  // record order (the stage behind has only records this one was done with).
  void Finish();

 private:
  void HandOverWhenFull() {
    if (blocks_.Filling().Items() >= kBlockEntries) blocks_.HandOver();
  }
  void Store(const RowBlock& block);
  void PassOn(const RowBlock& block);
  template <typename Fill>
  void AddFinished(Fill&& fill) {
    fill(blocks_.Filling().NewFinished());
    HandOverWhenFull();
  }

  DataSetRows& rows_;
  TChannelStatistics& statistics_;
  MeasurementFinisher* finisher_ = nullptr;
  StoringStage* next_ = nullptr;
  BlockConsumer<RowBlock> blocks_;  // last: its thread stores through the members above
};

}  // namespace velmora
