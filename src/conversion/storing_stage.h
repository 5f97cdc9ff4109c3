#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "conversion/block_consumer.h"
#include "conversion/block_turns.h"
#include "conversion/row_block.h"
#include "core/cache_line.h"
#include "core/channel_statistics.h"

namespace velmora {

class DataSetRows;
class FormulaLane;

// The storing half of a pass's record loop, on a thread of its own: the decoding thread hands
// it the rows, statistics and expected row counts of its records a block at a time, and this
// stores them into the data sets and the statistics in the order they came. The queue holds a
// few blocks, so that a fast decoder waits rather than piling rows up.
//
// A stage may stand in front of another: it then runs the formulas of the staged measurements
// (the finisher's first half) and passes their results and everything else on, in order, to
// the stage behind, which stores them. Given more than one formula lane, the blocks go to the
// lanes in turn, each on a thread of its own, and on to the stage behind in their order.
//
// The first error of the storing side stops it; the decoding side gets it (the same exception)
// at its next hand-over or at Finish. Without Finish, the destructor drops what is still
// queued: a pass that failed keeps none of its outputs anyway.
class StoringStage {
 public:
  static constexpr size_t kBlockEntries = 8192;
  static constexpr size_t kBlocks = 8;

  StoringStage(DataSetRows& rows, TChannelStatistics& statistics);
  // The formulas in front of `next`, which then stores what this one passes on and must
  // outlive this one; one thread for each of `lanes`, which must outlive this one too. A stage
  // that is given no measurements needs no lane's state: its lanes may be null.
  StoringStage(StoringStage& next, std::span<FormulaLane* const> lanes);
  ~StoringStage();
  StoringStage(const StoringStage&) = delete;
  StoringStage& operator=(const StoringStage&) = delete;

  void AddRow(ConvFileKind kind, int number, std::span<const double> values, TDateTime when) {
    filling_->AddRow(kind, number, values, when);
    HandOverWhenFull();
  }
  void AddStatistic(int column, uint16_t raw, long double value) {
    filling_->AddStatistic(column, raw, value);
    HandOverWhenFull();
  }
  // The measurement to the finisher, on a formula lane's thread in its turn: `fill` writes it
  // into its place in the block.
  template <typename Fill>
  void AddMeasurement(Fill&& fill) {
    fill(filling_->NewMeasurement());
    HandOverWhenFull();
  }
  // Set before the first measurement is added; it lives until Finish.
  void FinishMeasurementsWith(MeasurementFinisher* finisher) { finisher_ = finisher; }
  void ExpectRowsAtShare(double shareRead) {
    filling_->ExpectRows(shareRead);
    HandOverWhenFull();
  }
  // Stores what is left and ends the threads, and the stage behind; rethrows the first error in
  // record order (the stage behind has only records this one was done with).
  void Finish();
  // The lane that ran the formulas of the pass's last measurements.
  size_t LatestLane() const { return latestLane_; }

 private:
  // A formula lane's thread: its lane, the block it fills for the stage behind, and the number
  // of the next block it takes.
  struct alignas(kCacheLine) LaneSlot {
    FormulaLane* lane = nullptr;
    std::unique_ptr<RowBlock> out;
    uint64_t number = 0;
  };

  void HandOverWhenFull() {
    if (filling_->Items() >= kBlockEntries) HandOver();
  }
  void HandOver();
  void NoteLatestLane();
  void StartThreads(size_t count);
  void Store(const RowBlock& block);
  void RunFormulas(LaneSlot& slot, const RowBlock& block);
  void Formulas(FormulaLane* lane, const RowBlock& block, RowBlock& out);

  DataSetRows* rows_ = nullptr;
  TChannelStatistics* statistics_ = nullptr;
  MeasurementFinisher* finisher_ = nullptr;
  StoringStage* next_ = nullptr;
  std::vector<LaneSlot> slots_;  // one for each formula lane
  BlockTurns turns_;
  size_t current_ = 0;  // the thread whose block fills
  size_t latestLane_ = 0;
  RowBlock* filling_ = nullptr;
  // Last: their threads work on the members above.
  std::vector<std::unique_ptr<BlockConsumer<RowBlock>>> threads_;
};

}  // namespace velmora
