#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/formula_memo.h"
#include "conversion/measurement_clock.h"
#include "conversion/oor_log.h"
#include "conversion/staged_measurement.h"
#include "conversion/temperature_steps.h"
#include "core/cache_line.h"

namespace velmora {

struct ConversionJob;
struct PassIo;

// The formula state one thread of formulas works on: the formula context, the out-of-range
// records and the temperature steps, with a memo of its own and the out-of-range lines of the
// block in hand. The first lane of a pass works on the pass's own state; a further lane works
// on a copy, whose counters are added to the pass's once every lane is done. A lane is used by
// one thread at a time.
class alignas(kCacheLine) FormulaLane {
 public:
  // On the pass's own formula state.
  explicit FormulaLane(PassIo& io);
  // On a copy of `first`'s state, with counters of its own starting at zero.
  FormulaLane(PassIo& io, const FormulaLane& first);
  ~FormulaLane();
  FormulaLane(const FormulaLane&) = delete;
  FormulaLane& operator=(const FormulaLane&) = delete;

  FormulaContext& Ctx() { return ctx_; }
  ConversionOor& Oor() { return oor_; }
  TemperatureSteps& Steps() { return steps_; }
  const ConversionJob& Job() const { return job_; }

  // The first temperature of the measurement, converted in its turn.
  const TemperatureChannel& Temperature(const StagedMeasurement& m);
  OorLog& Log() { return log_; }
  // The number and clock texts of the measurement's out-of-range lines, made here since the
  // clock makes no texts while the formulas run on threads of their own; valid until the next
  // call.
  OorLineStamp Stamp(const StagedMeasurement& m);
  // The out-of-range lines written since the last call, into `lines` (which is left empty
  // before); they go on in record order with the block they belong to.
  void TakeLines(std::string& lines) { lines.swap(lines_); }

  // Adds this copy's counters to `first`'s, and its last temperature reference when
  // `latest` (it converted the last measurements of the pass).
  void AddCountsTo(FormulaLane& first, bool latest) const;

 private:
  struct Copy;
  FormulaLane(PassIo& io, std::unique_ptr<Copy> copy);

  std::unique_ptr<Copy> copy_;  // the state of a further lane; null on the first
  FormulaContext& ctx_;
  ConversionOor& oor_;
  TemperatureSteps& steps_;
  const ConversionJob& job_;
  const ClockTextFormat textFormat_;
  int dateKey_ = -1;  // the day whose text dateText_ holds
  std::string dateText_;
  std::array<char, 8> timeText_{};
  std::string lines_;
  OorLog log_;
  FormulaMemo memo_;  // the lane's formulas use it while this lives
};

}  // namespace velmora
