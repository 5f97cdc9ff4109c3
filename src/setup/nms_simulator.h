#pragma once
// The state of one battery and memory simulation and its steps; the
// per-family cost of one simulated measurement, shared with the estimate,
// lives in family_steps.h.
#include <array>
#include <cstdint>

#include "setup/calculator_tables.h"
#include "setup/nms_simulation.h"
#include "setup/step_rules.h"

namespace velmora {

class NmsSimulator {
 public:
  NmsSimulator(const TCalcRecorder& recorder, const TNmsCalcInputs& inputs);
  TNmsSimulation run();

 private:
  // The family rules (family_steps.h) follow this row and work on the state below.
  static constexpr const TStepRules& kRules = kSimulationStepRules;
  friend struct FamilySteps;

  // The loop around a measurement.
  void prepare();
  double sleepShare() const;
  const TCalcInterval& interval() const;
  void endOfInterval();
  void nextStep();
  void recordRow();
  void checkEvents();
  void extraTransmissions();
  void weeklyUse();
  TNmsCalcSnapshot snapshot() const;
  double batteryLife() const;

  // One simulated measurement: the rule of the model's family (family_steps.h).
  void measure();
  void gpsStep();

  // What the family rules ask of the simulation.
  double C(int k) const { return charges_.C[k]; }
  double M(int k) const { return charges_.M[k]; }
  // The measurements of the interval's burst, 0 when it has none.
  int burst() const;
  void advance(int intervals) { clock_ += intervals * int64_t(interval().Seconds); }
  void store(int c, int32_t q, double b) {
    ch_[c] += q;
    memory_ += q * b;
  }
  void storeBuffer(int c, double f, double b) {
    ++ch_[c];
    memory_ += f * b;
  }
  void tally(int c, int32_t q, double) { ch_[c] += q; }
  void channel1FollowsTotals() { ch_[1] = taken_; }
  uint16_t saveLimitA() const { return in_.setup.SAR; }
  uint16_t saveLimitB() const { return in_.setup.SAR; }
  uint8_t sensorMode() const { return in_.setup.ST; }
  double satelliteTagBytes() const { return M(0); }
  int32_t continuousSamples() const { return int32_t(hrRate_ * in_.continuousPeriod); }
  uint16_t continuousPeriod() const { return in_.continuousPeriod; }
  bool acousticOn() const { return in_.acousticOn; }
  uint8_t retransmitMinutes() const { return in_.reTransmitInterval; }
  void retransmitted(int retransmissions) {
    out_.calcBlocks = retransmissions;
    at_ += retransmissions + 1;
  }
  void radioSent() { ++rf_; }
  // The GPS step follows every position.
  void positionTaken(int channel) {
    if (channel == 2) gpsStep();
  }
  void heartBuffer(double f) {
    memory_ += M(2) * f;
    ++ecg_;
  }
  void heartBufferCounted() { ++ecg_; }
  void heartBuffersCleared() { ecg_ = 0; }
  void activityBufferCounted() {}

  const TCalcRecorder& r_;
  const TNmsCalcInputs& in_;
  TNmsSimulation out_;
  TCalcCharges charges_;
  double hrRate_ = 0;  // heart-rate samples per second
  int32_t bel_ = 0;
  double S_ = 0;

  int64_t clock_ = 0;
  long double energy_ = 0;
  long double memory_ = 0;
  int32_t taken_ = 0, inInterval_ = 0, secondary_ = 0, save_ = 0;
  std::array<int32_t, 6> ch_{};  // channel counts 1..5
  uint8_t step_ = 1, itype_ = 1;
  int32_t cycle_ = 1;
  bool batteryEmpty_ = false, done_ = false;
  int32_t ecg_ = 0, rf_ = 0, at_ = 0, saved_ = 0;
  int32_t phaseCounter_ = 0;
  bool inWater_ = true;
  int32_t gpsCounter_ = 0, siCounter_ = 0;
};

}  // namespace velmora
