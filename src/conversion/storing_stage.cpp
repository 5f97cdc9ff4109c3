#include "conversion/storing_stage.h"

#include "conversion/data_set_rows.h"

namespace velmora {

StoringStage::StoringStage(DataSetRows& rows, TChannelStatistics& statistics, StoringStage* next)
    : rows_(rows), statistics_(statistics), filling_(std::make_unique<RowBlock>()), next_(next) {
  // One block fills while the others wait or are stored.
  for (size_t i = 1; i < kBlocks; ++i) free_.Push(std::make_unique<RowBlock>());
  thread_ = std::thread([this] { Run(); });
}

StoringStage::~StoringStage() { Stop(); }

void StoringStage::Stop() {
  if (!thread_.joinable()) return;
  full_.Abandon();
  free_.Abandon();
  thread_.join();
}

void StoringStage::RethrowStoringError() {
  if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
}

void StoringStage::HandOver() {
  RethrowStoringError();
  if (!full_.Push(std::move(filling_))) RethrowStoringError();
  std::optional<BlockPtr> next = free_.Pop();
  if (!next) {
    RethrowStoringError();
    // Closed without an error: only the destructor does that, and nothing is added after it.
    next = std::make_unique<RowBlock>();
  }
  filling_ = std::move(*next);
}

void StoringStage::Finish() {
  if (thread_.joinable()) {
    if (filling_ && !filling_->entries.empty() && !full_.Push(std::move(filling_))) {
      Stop();
    } else {
      full_.Close();
      thread_.join();
      free_.Abandon();
    }
  }
  if (next_ != nullptr) next_->Finish();
  RethrowStoringError();
}

void StoringStage::Run() {
  while (std::optional<BlockPtr> block = full_.Pop()) {
    try {
      Store(**block);
    } catch (...) {
      error_ = std::current_exception();
      failed_.store(true, std::memory_order_release);
      full_.Abandon();
      free_.Abandon();
      return;
    }
    (*block)->Clear();
    free_.Push(std::move(*block));
  }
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
      case RowBlock::Op::Measurement: {
        const RowBlock::Measurement& staged = block.measurements[e.at];
        FinishedMeasurement done;
        finisher_->Finish(staged.m, staged.Texts(block.texts), done);
        finisher_->Store(done);
        break;
      }
      case RowBlock::Op::Finished: finisher_->Store(block.finished[e.at]); break;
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
        const RowBlock::Measurement& staged = block.measurements[e.at];
        FinishedMeasurement done;
        finisher_->Finish(staged.m, staged.Texts(block.texts), done);
        next_->AddFinished(done);
        break;
      }
      case RowBlock::Op::Finished: next_->AddFinished(block.finished[e.at]); break;
    }
  }
}

}  // namespace velmora
