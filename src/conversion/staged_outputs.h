#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "conversion/pass_io.h"
#include "core/cache_line.h"

namespace velmora {

// Where a measurement finisher writes: its out-of-range lines, from the formula thread, into a
// buffer of its own and on to the pass's .OOR a batch at a time, the rest once the threads are
// done (the decoding thread writes none meanwhile); its rows and statistics, from the storing
// thread, straight into the data sets and the statistics.
class alignas(kCacheLine) StagedOutputs {
 public:
  explicit StagedOutputs(PassIo& io);
  ~StagedOutputs();
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;
  // The first temperature of the measurement, converted in its turn.
  const TemperatureChannel& Temperature(const StagedMeasurement& m);
  OorLog& Log() { return log_; }
  // The number and clock texts of the measurement's out-of-range lines, made here since the
  // clock makes no texts while this thread runs the formulas; valid until the next call.
  OorLineStamp Stamp(const StagedMeasurement& m);
  // The measurement's out-of-range lines are written: they go on to the .OOR a batch at a time.
  void LogWritten() {
    if (lines_.size() >= kLogBatch) FlushLog();
  }
  // The lines kept back to the .OOR, once the formula thread is done.
  void FlushLog();
  // A row of a kind the model has no data set for is left, as the pass's rows leave it.
  void Row(ConvFileKind kind, int measNr, std::span<const double> values, TDateTime when);
  void Statistic(int column, uint16_t raw, long double value);

 private:
  PassIo& io_;
  const ClockTextFormat textFormat_;
  static constexpr size_t kLogBatch = 1 << 16;
  int dateKey_ = -1;  // the day whose text dateText_ holds
  std::string dateText_;
  std::array<char, 8> timeText_{};
  std::string lines_;
  OorLog log_;
  FormulaMemo memo_;  // the pass's formulas use it while this lives
};

}  // namespace velmora
