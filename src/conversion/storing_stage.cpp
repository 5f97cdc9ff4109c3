#include "conversion/storing_stage.h"

#include "conversion/data_set_rows.h"

namespace velmora {

StoringStage::StoringStage(DataSetRows& rows, TChannelStatistics& statistics, StoringStage* next)
    : rows_(rows), statistics_(statistics), next_(next), blocks_(kBlocks, [this](RowBlock& b) { Store(b); }) {}

void StoringStage::Finish() {
  std::exception_ptr error;
  try {
    blocks_.Finish();
  } catch (...) {
    error = std::current_exception();
  }
  // The stage behind has only records this one was done with: its error goes first.
  if (next_ != nullptr) next_->Finish();
  if (error) std::rethrow_exception(error);
}

void StoringStage::Store(const RowBlock& block) {
  if (next_ != nullptr) return PassOn(block);
  for (const RowBlock::Entry& e : block.entries) {
    switch (e.op) {
      case RowBlock::Op::Row: {
        const double* at = block.values.data() + e.at;
        rows_.StoreRow(static_cast<ConvFileKind>(e.target), e.number, std::span<const double>(at + 1, e.count), at[0]);
        break;
      }
      case RowBlock::Op::Statistic: statistics_.AddChannelStatistic(e.target, e.raw, block.statistics[e.at]); break;
      case RowBlock::Op::ExpectRows: rows_.StoreExpectation(block.values[e.at]); break;
      case RowBlock::Op::Measurement:
        for (uint32_t i = e.at; i < e.at + e.count; ++i) {
          FinishedMeasurement done;
          finisher_->Finish(block.measurements[i], done);
          finisher_->Store(done);
        }
        break;
      case RowBlock::Op::Finished:
        for (uint32_t i = e.at; i < e.at + e.count; ++i) finisher_->Store(block.finished[i]);
        break;
    }
  }
}

// The formulas here, the rest to the stage behind in the same order.
void StoringStage::PassOn(const RowBlock& block) {
  for (const RowBlock::Entry& e : block.entries) {
    switch (e.op) {
      case RowBlock::Op::Row: {
        const double* at = block.values.data() + e.at;
        next_->AddRow(static_cast<ConvFileKind>(e.target), e.number, std::span<const double>(at + 1, e.count), at[0]);
        break;
      }
      case RowBlock::Op::Statistic: next_->AddStatistic(e.target, e.raw, block.statistics[e.at]); break;
      case RowBlock::Op::ExpectRows: next_->ExpectRowsAtShare(block.values[e.at]); break;
      case RowBlock::Op::Measurement: {
        for (uint32_t i = e.at; i < e.at + e.count; ++i)
          next_->AddFinished([&](FinishedMeasurement& done) { finisher_->Finish(block.measurements[i], done); });
        break;
      }
      case RowBlock::Op::Finished:
        for (uint32_t i = e.at; i < e.at + e.count; ++i)
          next_->AddFinished([&](FinishedMeasurement& done) { done = block.finished[i]; });
        break;
    }
  }
}

}  // namespace velmora
