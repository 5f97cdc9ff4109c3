#include "conversion/echo_stage.h"

namespace velmora {

EchoStage::EchoStage(Layout layout, Plain plain)
    : layout_(std::move(layout)), plain_(std::move(plain)), filling_(std::make_unique<Block>()) {
  for (size_t i = 1; i < kBlocks; ++i) free_.Push(std::make_unique<Block>());
  thread_ = std::thread([this] { Run(); });
}

EchoStage::~EchoStage() { Stop(); }

void EchoStage::Stop() {
  if (!thread_.joinable()) return;
  full_.Abandon();
  free_.Abandon();
  thread_.join();
}

void EchoStage::Rethrow() {
  if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
}

void EchoStage::HandOver() {
  Rethrow();
  if (!full_.Push(std::move(filling_))) Rethrow();
  std::optional<BlockPtr> next = free_.Pop();
  if (!next) {
    Rethrow();
    next = std::make_unique<Block>();  // closed without an error: only the destructor does that
  }
  filling_ = std::move(*next);
}

void EchoStage::Finish() {
  if (thread_.joinable()) {
    if (filling_ && !filling_->entries.empty() && !full_.Push(std::move(filling_))) {
      Stop();
    } else {
      full_.Close();
      thread_.join();
      free_.Abandon();
    }
  }
  Rethrow();
}

void EchoStage::Run() {
  while (std::optional<BlockPtr> block = full_.Pop()) {
    Block& b = **block;
    try {
      for (const Entry& e : b.entries) {
        const std::string_view text = b.text.At(e.at, e.length);
        if (e.echo)
          layout_(e.measNr, e.valuesRead, text);
        else
          plain_(text);
      }
    } catch (...) {
      error_ = std::current_exception();
      failed_.store(true, std::memory_order_release);
      full_.Abandon();
      free_.Abandon();
      return;
    }
    b.entries.clear();
    b.text.Clear();
    free_.Push(std::move(*block));
  }
}

}  // namespace velmora
