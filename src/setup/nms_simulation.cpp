/*
 * Plays a measurement definition through, one measurement at a time, until the energy used reaches
 * the battery's or the bytes stored reach the memory's limit. Each pass of run() sets the sleep
 * cost S_, lets measure() add the model family's costs, moves to the next step when the interval
 * is complete, and then tests the limits. The methods work on shared running totals (energy_,
 * memory_, clock_ in seconds) and on the position in the sequence. After the loop,
 * extraTransmissions() spends what battery is left and weeklyUse() averages the consumption.
 */
#include "setup/nms_simulation.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/setup_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/heart_filters.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "setup/calculator_tables.h"
#include "setup/family_steps.h"
#include "setup/nms_simulator.h"

namespace velmora {

namespace {

bool NoSaveAtIntervalEnd(int type) { return IsLaterGenerationModel(type); }

}  // namespace

NmsSimulator::NmsSimulator(const TCalcRecorder& recorder, const TNmsCalcInputs& inputs) : r_(recorder), in_(inputs) {}

// Types 1 to 7 lie at 0 to 6, so type 3 reads intervals[2]; a type outside that range falls back
// to type 1, which keeps the index valid.
const TCalcInterval& NmsSimulator::interval() const {
  const int index = (itype_ >= 1 && itype_ <= 7) ? itype_ : 1;
  return in_.intervals[index - 1];
}

// Charge of one interval between measurements: current times T / 3600, plus H times the charge of
// a wake-up. In the first case T = 1800 and H = 30 give 0.285 + 0.1026 = 0.3876.
double NmsSimulator::sleepShare() const {
  const TCalcInterval& t = interval();
  const double T = t.Seconds, H = t.HmsSum;
  if (HasSixteenBitModeFirmware(r_.type) && r_.type3Fw30Mode1) return T * 0.57 / 3600 + H * 0.00342;
  if (HasTemperatureDependentSleep(r_.type)) {
    const double theta = in_.dremoTemperature;
    double current;
    // The two straight lines meet at 100 degrees, where both add 14.8 to ADecay; below 25 the
    // model's ASleep takes their place.
    if (theta < 25)
      current = r_.ADecay + r_.ASleep;
    else if (theta <= 100)
      current = r_.ADecay + theta * 0.064 + 8.4;
    else
      current = r_.ADecay + theta * 1.644 - 149.6;
    return current * T / 3600 + H * r_.AWake;
  }
  return r_.sleepCurrent() * T / 3600 + H * r_.AWake;
}

// MemoryLeft and EnergyLeft stay 0 here; the caller fills in the ones that apply to its event.
TNmsCalcSnapshot NmsSimulator::snapshot() const {
  TNmsCalcSnapshot s;
  s.MeasTaken = taken_;
  s.EnergyUsed = double(energy_);
  s.Count1 = ch_[1];
  s.Count2 = ch_[2];
  s.Count4 = ch_[4];
  const bool ownThird = IsAccelerometerBurstModel(r_.type) || (HoldsNewTiltFirmwareFlag(r_.type) && r_.type35NewFw);
  s.Count3 = ownThird ? ch_[3] : ecg_;
  s.RfCount = r_.isRfType() ? rf_ : ch_[5];
  if (HasAcousticTransmitter(r_.type)) s.AtCount = at_;
  return s;
}

double NmsSimulator::batteryLife() const { return r_.batteryLife == 0 ? 1.0 : double(r_.batteryLife); }

void NmsSimulator::prepare() {
  out_.totMem = r_.notSelected ? in_.calcMemorySize : r_.maxDataBytes;
  bel_ = in_.setup.BEL;
  // Days become whole seconds, rounded to the nearest, so that adding intervals gathers no
  // fractions of a day; 64 bits are needed, as day 45000 is already 3888000000.
  clock_ = int64_t(std::trunc(in_.setup.SDT * 86400 + 0.5));
  step_ = 1;
  itype_ = in_.sequence[1];
  cycle_ = 1;

  const int setting = std::clamp<int>(in_.nmsCalcType, 1, 12);
  hrRate_ = kOldHrSamplingFrequency[setting - 1];
  charges_ = CalcCharges(r_, HrSamplingFrequency(r_, setting));

  const uint8_t ltp = std::min<uint8_t>(in_.setup.LTP, 100);
  inWater_ = ltp != 100;

  // The recorder sleeps from now until the start, waking once a minute.
  const double d = std::fabs(in_.setup.SDT - in_.now);
  const double hours = std::trunc(d) * 24 + Frac(d) * 24;
  const double before = r_.sleepCurrent() * hours + hours * 60 * r_.AWake;
  // Taken off the budget and not added to energy_, which therefore counts from the start only. A
  // start 1.5 days away costs 36 hours of sleep and 2160 wake-ups.
  bel_ -= int32_t(Round(before));
  out_.bel = bel_;

  TNmsCalcResult& res = out_.result;
  res = TNmsCalcResult{};
  res.BatteryEmptyTime = res.MemoryFullTime = double(clock_) / 86400;
  res.BatteryEmptyStep = res.MemoryFullStep = step_;
  res.BatteryEmptyInterval = res.MemoryFullInterval = itype_;
  res.BatteryEmptyCycle = res.MemoryFullCycle = cycle_;
  res.BatteryEmptySnapshot.MemoryLeft = out_.totMem;
  res.MemoryFullSnapshot.EnergyLeft = bel_;
}

void NmsSimulator::recordRow() {
  TNmsCalcResult& res = out_.result;
  // The table holds four cycles of 14 steps, 56 rows, which is why endOfInterval() records only
  // while cycle_ is below 5.
  if (res.RowCount >= kNmsCalcMaxRows) return;
  TNmsCalcRow& row = res.Rows[res.RowCount++];
  row.Time = double(clock_) / 86400;
  row.BatteryUsedPct = uint16_t(std::clamp<int64_t>(Trunc(energy_ * 100 / batteryLife()), 0, 65535));
  row.MemoryUsedPct =
      out_.totMem == 0 ? 0 : uint16_t(std::clamp<int64_t>(Trunc(memory_ * 100 / out_.totMem), 0, 65535));
  row.MeasTaken = taken_;
  row.Count1 = ch_[1];
  row.Count2 = ch_[2];
  row.Count3 = ch_[3];
  row.Step = step_;
  row.IntervalType = itype_;
}

void NmsSimulator::nextStep() {
  inInterval_ = 0;
  secondary_ = 0;
  // Every model without the two-interval layout runs the 14 steps.
  const int wrapAt = gAltEncoderTypes[r_.type] ? 3 : kSequenceSteps + 1;
  auto advanceStep = [&] {
    ++step_;
    if (step_ >= wrapAt) {
      step_ = 1;
      if (cycle_ < INT_MAX) ++cycle_;
    }
  };
  advanceStep();
  itype_ = in_.sequence[step_];
  // Empty steps are passed over until a used one or step 1 is reached, so a wholly empty sequence
  // cannot loop for ever. With only steps 1 and 2 in use, step 2 leads back to step 1 and a new
  // cycle.
  if (itype_ == 0 && r_.supportsNullInterval) {
    do {
      advanceStep();
    } while (in_.sequence[step_] == 0 && step_ != 1);
    itype_ = in_.sequence[step_];
  }
  if (itype_ == 0) itype_ = 1;
}

void NmsSimulator::endOfInterval() {
  if (!NoSaveAtIntervalEnd(r_.type)) energy_ += C(6);
  if (cycle_ < 5) recordRow();
  nextStep();
}

// Runs after endOfInterval(), so an event on the last measurement of an interval carries the
// position of the following step. A time of 12.75 days since the start is told as 12 days and 18
// hours.
void NmsSimulator::checkEvents() {
  TNmsCalcResult& res = out_.result;
  const double now = double(clock_) / 86400;
  const double since = now - in_.setup.SDT;
  if (!batteryEmpty_ && energy_ >= bel_) {
    batteryEmpty_ = true;
    done_ = true;
    res.BatteryEmpty = true;
    res.BatteryEmptyTime = now;
    res.BatteryEmptyDays = int32_t(Trunc(since));
    res.BatteryEmptyHours = uint16_t(Trunc(Frac(since) * 24));
    res.BatteryEmptyMemory = int32_t(Trunc(memory_));
    res.BatteryEmptyStep = step_;
    res.BatteryEmptyInterval = itype_;
    res.BatteryEmptyCycle = cycle_;
    res.BatteryEmptyMeasurement = inInterval_;
    TNmsCalcSnapshot s = snapshot();
    s.MemoryLeft = Trunc(out_.totMem - memory_);
    res.BatteryEmptySnapshot = s;
  }
  if (memory_ >= out_.totMem) {
    done_ = true;
    res.MemoryFull = true;
    res.MemoryFullTime = now;
    res.MemoryFullDays = int32_t(Trunc(since));
    res.MemoryFullHours = uint16_t(Trunc(Frac(since) * 24));
    res.MemoryFullStep = step_;
    res.MemoryFullInterval = itype_;
    res.MemoryFullCycle = cycle_;
    res.MemoryFullMeasurement = inInterval_;
    res.SavedCount = saved_;
    TNmsCalcSnapshot s = snapshot();
    s.EnergyLeft = double(bel_ - energy_);
    res.MemoryFullSnapshot = s;
  }
  if (!out_.periodReached && Trunc(since) >= in_.calcDays) {
    out_.periodReached = true;
    out_.periodTime = now;
    TNmsCalcSnapshot s = snapshot();
    s.MemoryLeft = Trunc(out_.totMem - memory_);
    // C(7) is charged in the snapshot only; energy_ stays as it was and the run goes on
    // unaffected.
    s.EnergyUsed = double(energy_ + C(7));
    s.EnergyLeft = double(bel_ - (energy_ + C(7)));
    out_.periodSnapshot = s;
  }
}

// Repeats the interval at which the run stopped, now without storing anything, until the battery
// is empty as well.
void NmsSimulator::extraTransmissions() {
  const bool rf = IsRadioModel(r_.type);
  if (batteryEmpty_ || !(rf || HasAcousticTransmitter(r_.type))) return;
  const TCalcInterval& t = interval();
  S_ = (r_.ADecay + r_.ASleep) * t.Seconds / 3600 + t.HmsSum * r_.AWake;
  if (S_ + C(0) <= 0) return;  // nothing would ever empty the battery
  while (energy_ < bel_) {
    ++out_.extraMeasurements;
    ++secondary_;
    clock_ += t.Seconds;
    ++ch_[1];
    energy_ += S_ + C(0);
    // Kind 0 transmits at every measurement, kinds 1 and 2 at every G-th: with G = 4 and
    // secondary_ at 0, at the 4th, 8th and so on.
    const bool transmit = t.Kind == 0 || ((t.Kind == 1 || t.Kind == 2) && t.G != 0 && secondary_ == t.G);
    if (transmit) {
      secondary_ = 0;
      if (HasAcousticTransmitter(r_.type)) {
        energy_ += t.Settings.BigHrBufferOn ? (C(1) + C(7)) * 2.5 : C(1) + C(7);
        if (in_.acousticOn) {
          const int re = RetransmissionsPerInterval(t.Seconds, in_.reTransmitInterval, r_.recVersion);
          out_.calcBlocks = re;
          // The first transmission counts besides its repeats: re = 2 costs 3 * 18 = 54.
          energy_ += (re + 1) * 18.0;
          out_.extraAt += re + 1;
        }
      } else {
        energy_ += (IsHeartRateModel(r_.type) && IsRadioModel(r_.type)) ? C(1) + C(2) + C(7) : C(2);
        ++out_.extraRf;
      }
      FamilySteps::blink(*this);
    }
  }
  out_.extraEmptyTime = double(clock_) / 86400;
}

// Battery empty takes precedence when both events occurred. 612 used in 12 days and 18 hours (306
// hours) gives 336 a week; under one full hour the use is returned as it is, which also avoids a
// division by zero.
void NmsSimulator::weeklyUse() {
  const TNmsCalcResult& res = out_.result;
  double used;
  int32_t hours;
  if (res.BatteryEmpty) {
    used = res.BatteryEmptySnapshot.EnergyUsed;
    hours = res.BatteryEmptyDays * 24 + res.BatteryEmptyHours;
  } else {
    used = res.MemoryFullSnapshot.EnergyUsed;
    hours = res.MemoryFullDays * 24 + res.MemoryFullHours;
  }
  out_.usagePerWeek = hours == 0 ? used : used / hours * 24 * 7;
}

TNmsSimulation NmsSimulator::run() {
  if (!HasBatteryCalculation(r_.type)) {
    out_.unsupported = "This is not supported in battery calculation\rTerminating battery calculation";
    return out_;
  }
  prepare();
  // A whole cycle of the sequence that uses neither energy nor memory would
  // repeat for ever: the run ends there.
  long double cycleEnergy = -1, cycleMemory = -1;
  int32_t lastCycle = cycle_;
  while (!done_) {
    S_ = sleepShare();
    measure();
    if (inInterval_ >= interval().N) endOfInterval();
    checkEvents();
    // The starting values of -1 match no total, so the first change of cycle only stores the
    // totals and the second is the earliest that can end the run.
    if (cycle_ != lastCycle) {
      if (energy_ == cycleEnergy && memory_ == cycleMemory) done_ = true;
      cycleEnergy = energy_;
      cycleMemory = memory_;
      lastCycle = cycle_;
    }
  }
  extraTransmissions();
  weeklyUse();
  return out_;
}

TNmsCalcInputs NmsCalcInputsFrom(const TMeasurementDefinition& def, const TCD_SET& setup, TDateTime now) {
  TNmsCalcInputs in;
  in.intervals = def.NmsIntervals;
  in.sequence = def.NmsCalcIntSeq;
  in.setup = setup;
  in.nmsCalcType = def.gNmsCalcType;
  in.reTransmitInterval = def.NmsReTransmitInterval;
  in.acousticOn = def.NmsAcousticOn;
  in.calcDays = def.NmsCalcDays;
  in.now = now;
  return in;
}

// Each run needs a new simulator, because prepare() does not reset energy_, memory_, done_ or the
// counters.
TNmsSimulation SimulateNms(const TCalcRecorder& recorder, const TNmsCalcInputs& inputs) {
  NmsSimulator simulator(recorder, inputs);
  return simulator.run();
}

}  // namespace velmora
