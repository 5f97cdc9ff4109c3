/*
 * Takes filled blocks from the decoding thread and works through them on other threads, either as
 * the last stage, which stores, or as a stage of formulas in front of one. A formula stage deals
 * its blocks to its lanes round robin. The lanes calculate side by side, but hand their results to
 * the stage behind strictly by block number. Finish ends the front stage first, since its lanes
 * pass blocks on until their threads are done.
 */
#include "conversion/storing_stage.h"

#include <algorithm>
#include <stdexcept>

#include "conversion/data_set_rows.h"
#include "conversion/formula_lane.h"

namespace velmora {

StoringStage::StoringStage(DataSetRows& rows, TChannelStatistics& statistics) : rows_(&rows), statistics_(&statistics) {
  StartThreads(1);
}

StoringStage::StoringStage(StoringStage& next, std::span<FormulaLane* const> lanes) : next_(&next) {
  // With no lane, StartThreads would divide kBlocks by zero.
  if (lanes.empty()) throw std::invalid_argument("a stage of formulas needs a formula lane");
  slots_.resize(lanes.size());
  // The first block of lane i is number i; RunFormulas then adds the lane count, so of 3 lanes,
  // lane 1 takes blocks 1, 4 and 7.
  for (size_t i = 0; i < lanes.size(); ++i) slots_[i] = {lanes[i], std::make_unique<RowBlock>(), i};
  StartThreads(lanes.size());
}

StoringStage::~StoringStage() {
  // A lane waiting for its turn would wait for ever on a thread stopped before it.
  turns_.Stop(std::make_exception_ptr(std::runtime_error("the conversion's storing stopped")));
}

void StoringStage::StartThreads(size_t count) {
  // The blocks of the decoding side are shared among the threads: memory stays the same.
  const size_t blocks = std::max<size_t>(kBlocks / count, 3);
  for (size_t i = 0; i < count; ++i) {
    auto take = next_ == nullptr
                    ? std::function<void(RowBlock&)>([this](RowBlock& b) { Store(b); })
                    : std::function<void(RowBlock&)>([this, i](RowBlock& b) { RunFormulas(slots_[i], b); });
    threads_.push_back(std::make_unique<BlockConsumer<RowBlock>>(blocks, std::move(take)));
  }
  filling_ = &threads_[0]->Filling();
}

void StoringStage::NoteLatestLane() {
  // A block without measurements leaves the lane as it was, so rows after the last measurement
  // don't change it.
  if (!filling_->measurements.empty()) latestLane_ = current_;
}

void StoringStage::HandOver() {
  NoteLatestLane();
  threads_[current_]->HandOver();
  current_ = (current_ + 1) % threads_.size();
  filling_ = &threads_[current_]->Filling();
}

void StoringStage::Finish() {
  NoteLatestLane();
  std::exception_ptr error;
  // Each thread is finished even after one has failed; the error kept is the first in thread
  // order.
  for (const auto& thread : threads_) {
    try {
      thread->Finish();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  // The stage behind has only records this one was done with: its error goes first.
  if (next_ != nullptr) next_->Finish();
  if (error) std::rethrow_exception(error);
}

void StoringStage::Store(const RowBlock& block) {
  for (const RowBlock::Entry& e : block.entries) {
    switch (e.op) {
      case RowBlock::Op::Row: {
        const double* at = block.values.data() + e.at;
        // The date stands before the values and isn't in the count: a row of 3 values takes 4
        // places.
        rows_->StoreRow(static_cast<ConvFileKind>(e.target), e.number, std::span<const double>(at + 1, e.count), at[0]);
        break;
      }
      case RowBlock::Op::Statistic: statistics_->AddChannelStatistic(e.target, e.raw, block.statistics[e.at]); break;
      case RowBlock::Op::ExpectRows: rows_->StoreExpectation(block.values[e.at]); break;
      case RowBlock::Op::Measurement:
        throw std::logic_error("a measurement reached the storing stage without its formulas");
      case RowBlock::Op::Finished:
        for (uint32_t i = e.at; i < e.at + e.count; ++i) finisher_->Store(block.finished[i]);
        break;
    }
  }
  if (!block.oorLines.empty()) finisher_->StoreLines(block.oorLines);
}

// The formulas of a block on the lane's thread; the block made of it goes on to the stage
// behind in its turn.
void StoringStage::RunFormulas(LaneSlot& slot, const RowBlock& block) {
  try {
    Formulas(slot.lane, block, *slot.out);
    if (slot.lane != nullptr) slot.lane->TakeLines(slot.out->oorLines);
    // Only the exchange waits for its turn, not the formulas. Pass comes after it, so that the
    // next lane's block can't overtake this one.
    turns_.Await(slot.number);
    slot.out = next_->threads_[0]->Exchange(std::move(slot.out));
    turns_.Pass();
  } catch (...) {
    // Frees the lanes waiting for a later turn, since this lane will no longer call Pass.
    turns_.Stop(std::current_exception());
    throw;
  }
  slot.number += slots_.size();
}

void StoringStage::Formulas(FormulaLane* lane, const RowBlock& block, RowBlock& out) {
  for (const RowBlock::Entry& e : block.entries) {
    switch (e.op) {
      case RowBlock::Op::Row: {
        const double* at = block.values.data() + e.at;
        out.AddRow(static_cast<ConvFileKind>(e.target), e.number, std::span<const double>(at + 1, e.count), at[0]);
        break;
      }
      case RowBlock::Op::Statistic: out.AddStatistic(e.target, e.raw, block.statistics[e.at]); break;
      case RowBlock::Op::ExpectRows: out.ExpectRows(block.values[e.at]); break;
      case RowBlock::Op::Measurement:
        // NewFinished may move the finished values as their vector grows, so the place it returns
        // holds only for this one call.
        for (uint32_t i = e.at; i < e.at + e.count; ++i)
          finisher_->Finish(*lane, block.measurements[i], out.NewFinished());
        break;
      case RowBlock::Op::Finished:
        for (uint32_t i = e.at; i < e.at + e.count; ++i) out.AddFinished(block.finished[i]);
        break;
    }
  }
}

}  // namespace velmora
