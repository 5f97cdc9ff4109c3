/*
 * Gives a thread of formulas its own working state, so lanes can convert side by side without
 * sharing counters or memo. The first lane binds its references to the pass's context, records and
 * steps; a further lane binds them to a Copy it owns. Temperature and Stamp serve the measurement
 * in hand, and AddCountsTo brings a copy's counts back once the lanes are done.
 */
#include "conversion/formula_lane.h"

#include "conversion/pass_io.h"
#include "core/date_time.h"

namespace velmora {

namespace {

// Every channel's out-of-range record of a conversion, const or not.
template <typename Oor>
auto LaneOorRecords(Oor& o) {
  return std::array{&o.OOR_Temp, &o.OOR_Press,    &o.OOR_Ti,       &o.OOR_Cond,    &o.OOR_Light,
                    &o.OOR_Sal,  &o.OOR_Angle[0], &o.OOR_Angle[1], &o.OOR_Angle[2]};
}

}  // namespace

// A further lane's state: the first lane's, with its counters at zero so that they add up.
struct FormulaLane::Copy {
  FormulaContext ctx;
  ConversionOor oor;
  // Built from ctx and oor, so it must stay declared after them: members are built in declaration
  // order.
  TemperatureSteps steps;

  Copy(const FormulaContext& c, const ConversionOor& o, const TemperatureSteps& like)
      : ctx(c), oor(o), steps(ctx, oor, like.Settings()) {
    ctx.counters = FormulaCounters{};
    // Carried over, so a copy that sets no value of its own hands this one back in AddCountsTo,
    // not zero.
    ctx.counters.gTocrLastValue = c.counters.gTocrLastValue;
    // The copied pointer may name another lane's memo; FormulaLane's constructor puts in the
    // lane's own.
    ctx.memo = nullptr;
    for (TOOR* r : LaneOorRecords(oor)) ClearOORCounters(*r);
  }
};

FormulaLane::FormulaLane(PassIo& io) : FormulaLane(io, nullptr) {}

FormulaLane::FormulaLane(PassIo& io, const FormulaLane& first)
    : FormulaLane(io, std::make_unique<Copy>(first.ctx_, first.oor_, first.steps_)) {}

FormulaLane::FormulaLane(PassIo& io, std::unique_ptr<Copy> copy)
    : copy_(std::move(copy)),
      ctx_(copy_ ? copy_->ctx : io.ctx),
      oor_(copy_ ? copy_->oor : io.oor),
      steps_(copy_ ? copy_->steps : io.steps),
      job_(io.job),
      textFormat_(io.clock.TextFormat()),
      log_(lines_, ctx_.oor, ctx_.settings, io.job.choices.decimalPoint) {
  ctx_.memo = &memo_;
}

// On the first lane ctx_ belongs to the pass and can outlive the lane, so it must not keep
// pointing at memo_.
FormulaLane::~FormulaLane() { ctx_.memo = nullptr; }

const TemperatureChannel& FormulaLane::Temperature(const StagedMeasurement& m) {
  steps_.t1.raw = m.temperatureCount;
  steps_.ConvertTemperature1(m.countMeasNr);
  return steps_.t1;
}

OorLineStamp FormulaLane::Stamp(const StagedMeasurement& m) {
  // The clock's parts from its date-time, which holds whole seconds of 2000 to 2099 exactly.
  DateParts date;
  TimeParts time;
  DecodeDateTime(m.plain, date, time);
  const ClockParts at{static_cast<uint8_t>(date.year - 2000), static_cast<uint8_t>(date.month),
                      static_cast<uint8_t>(date.day),         static_cast<uint8_t>(time.hour),
                      static_cast<uint8_t>(time.minute),      static_cast<uint8_t>(time.second)};
  const int dateKey = at.DayKey();
  // Consecutive measurements mostly share a day, so the date text is made again only when the day
  // changes.
  if (dateKey != dateKey_) {
    dateKey_ = dateKey;
    dateText_ = ClockDateText(textFormat_, at);
  }
  timeText_ = ClockTimeText(textFormat_, at);
  return {m.measNr, dateText_, std::string_view(timeText_.data(), timeText_.size())};
}

void FormulaLane::AddCountsTo(FormulaLane& first, bool latest) const {
  FormulaCounters& to = first.ctx_.counters;
  const FormulaCounters& c = ctx_.counters;
  to.gLinEstCountT += c.gLinEstCountT;
  to.gLinEstCountTi += c.gLinEstCountTi;
  to.gLinEstCountP += c.gLinEstCountP;
  to.gTocrClampCount += c.gTocrClampCount;
  // Sums can be added in whatever order the lanes finish, but a last value must come from the lane
  // that converted the end of the pass.
  if (latest) to.gTocrLastValue = c.gTocrLastValue;
  const auto into = LaneOorRecords(first.oor_);
  const auto from = LaneOorRecords(oor_);
  for (size_t i = 0; i < into.size(); ++i) {
    into[i]->DV.Sum += from[i]->DV.Sum;
    into[i]->DV.CorrSum += from[i]->DV.CorrSum;
    into[i]->UV.Sum += from[i]->UV.Sum;
    into[i]->UV.CorrSum += from[i]->UV.CorrSum;
  }
}

}  // namespace velmora
