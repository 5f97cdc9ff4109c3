/*
 * Runs a raw line source on its own thread and passes the lines to the reader in blocks. Blocks
 * circulate: Run takes one from free_, Fill loads it, full_ carries it to NextBlock, and the used
 * one goes back to free_. Closing full_ marks the end of the lines, whether by end of data or by
 * an error.
 */
#include "conversion/line_read_ahead.h"

#include <utility>

namespace velmora {

LineReadAhead::LineReadAhead(std::unique_ptr<RawLineSource> source, Options options)
    : source_(std::move(source)), options_(std::move(options)), reading_(std::make_unique<Block>()) {
  // With 0, Fill would take no line and still report more to come.
  if (options_.blockLines == 0) options_.blockLines = 1;
  for (size_t i = 0; i < kBlocks; ++i) free_.Push(std::make_unique<Block>());
  thread_ = std::thread([this] { Run(); });
}

LineReadAhead::~LineReadAhead() { Stop(); }

void LineReadAhead::Stop() {
  if (!thread_.joinable()) return;
  // Both queues are abandoned before the join, as the thread may be waiting on either one.
  full_.Abandon();
  free_.Abandon();
  thread_.join();
}

// The reading side hands over no empty block; the queue ends after the last one.
bool LineReadAhead::NextBlock() {
  std::optional<BlockPtr> next = full_.Pop();
  if (!next) {
    // Looked at only once full_ has run out, so the lines read before the error are delivered
    // first.
    if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
    return false;
  }
  reading_->Clear();
  free_.Push(std::move(reading_));
  reading_ = std::move(*next);
  at_ = 0;
  return true;
}

void LineReadAhead::Run() {
  for (size_t index = 0;; ++index) {
    std::optional<BlockPtr> block = free_.Pop();
    if (!block) return;  // the reader has gone
    bool more = false;
    try {
      if (options_.beforeBlock) options_.beforeBlock(index);
      more = Fill(**block);
    } catch (...) {
      // The lines read before the error go first, as they would have without the thread.
      if (!(*block)->lines.empty()) full_.Push(std::move(*block));
      // The order matters: error_ is written before failed_ is released, and both before the queue
      // closes, so a reader that sees the end also sees the error.
      error_ = std::current_exception();
      failed_.store(true, std::memory_order_release);
      full_.Close();
      return;
    }
    // A last, partly filled block is still pushed before the queue closes.
    if (!(*block)->lines.empty() && !full_.Push(std::move(*block))) return;
    if (!more) {
      full_.Close();
      return;
    }
  }
}

// False once the source has no line left.
bool LineReadAhead::Fill(Block& block) {
  block.lines.reserve(options_.blockLines);
  block.taken = source_->BytesTaken();
  int64_t value = 0;
  while (block.lines.size() < options_.blockLines) {
    const RawLineSource::Line line = source_->Next(value);
    if (line == RawLineSource::Line::End) return false;
    if (line != RawLineSource::Line::Value) value = kNotANumber;
    const uint64_t taken = source_->BytesTaken() - block.taken;
    if (value >= 0 && value <= std::numeric_limits<int32_t>::max() && taken <= std::numeric_limits<uint32_t>::max()) {
      block.lines.push_back({static_cast<int32_t>(value), static_cast<uint32_t>(taken)});
    } else {
      // The index is taken before the entry is added: the first whole form is stored as -1, the
      // second as -2.
      block.lines.push_back({kWide - static_cast<int32_t>(block.wide.size()), 0});
      block.wide.push_back({value, source_->BytesTaken()});
    }
  }
  return true;
}

}  // namespace velmora
