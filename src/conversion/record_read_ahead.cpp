#include "conversion/record_read_ahead.h"

#include <utility>

namespace velmora {

RecordReadAhead::RecordReadAhead(TDadReader& reader, RawLineSource& source, DacWriter& dac, Plan plan)
    : reader_(reader), source_(source), dac_(dac), plan_(std::move(plan)), taking_(std::make_unique<Block>()) {
  for (size_t i = 0; i < kBlocks; ++i) free_.Push(std::make_unique<Block>());
  thread_ = std::thread([this] { Run(); });
}

RecordReadAhead::~RecordReadAhead() { Stop(); }

void RecordReadAhead::Stop() {
  if (!thread_.joinable()) return;
  full_.Abandon();
  free_.Abandon();
  thread_.join();
}

// The reading side hands over no empty block; the queue ends after the last one.
bool RecordReadAhead::NextBlock() {
  std::optional<BlockPtr> next = full_.Pop();
  if (!next) {
    if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
    return false;
  }
  taking_->clear();
  free_.Push(std::move(taking_));
  taking_ = std::move(*next);
  at_ = 0;
  return true;
}

void RecordReadAhead::Run() {
  for (;;) {
    std::optional<BlockPtr> block = free_.Pop();
    if (!block) return;  // the decoding side has gone
    bool more = false;
    try {
      more = Fill(**block);
    } catch (...) {
      // The records read before the error go first, as they would have without the thread.
      if (!(*block)->empty()) full_.Push(std::move(*block));
      error_ = std::current_exception();
      failed_.store(true, std::memory_order_release);
      full_.Close();
      return;
    }
    if (!(*block)->empty() && !full_.Push(std::move(*block))) return;
    if (!more) {
      full_.Close();
      return;
    }
  }
}

// As the record loop reads them: the record, then its echo under its measurement number, then
// the end of the echo's memory block when the record closed one. False once no record is left.
bool RecordReadAhead::Fill(Block& block) {
  block.reserve(kBlockRecords);
  while (block.size() < kBlockRecords) {
    if (read_ == plan_.limit || reader_.AtEnd()) return false;
    reader_.BeginRecord();
    const bool read = plan_.read(reader_);
    block.push_back({reader_.gRecordWords, read, reader_.gRecordHasData, reader_.gRecordCorrupt, source_.BytesTaken()});
    if (read)
      ++read_;
    else if (plan_.endsAtUnread)
      return false;
    dac_.WriteRawEcho(static_cast<int>(read_));
    dac_.FinishBlock(plan_.blockEnd);
  }
  return true;
}

}  // namespace velmora
