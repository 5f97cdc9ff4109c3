#pragma once
#include <span>
#include <string>
#include <string_view>

#include "conversion/pass_io.h"
#include "core/cache_line.h"

namespace velmora {

// Where a measurement finisher stores, on the storing thread: its rows and statistics straight
// into the data sets and the statistics, the out-of-range lines its formulas made in record
// order on to the pass's .OOR a batch at a time, the rest once the threads are done (the
// decoding thread writes none meanwhile).
class alignas(kCacheLine) StagedOutputs {
 public:
  explicit StagedOutputs(PassIo& io) : io_(io) {}
  void Lines(std::string_view lines) {
    lines_ += lines;
    if (lines_.size() >= kLogBatch) FlushLog();
  }
  // The lines kept back to the .OOR, once the threads are done.
  void FlushLog();
  // A row of a kind the model has no data set for is left, as the pass's rows leave it.
  void Row(ConvFileKind kind, int measNr, std::span<const double> values, TDateTime when);
  void Statistic(int column, uint16_t raw, long double value);

 private:
  PassIo& io_;
  static constexpr size_t kLogBatch = 1 << 16;
  std::string lines_;
};

}  // namespace velmora
