#pragma once
// The replay state of one battery and memory estimate; the per-family step
// rules it shares with the .NMS simulation live in family_steps.h.
#include <array>
#include <cstdint>

#include "setup/battery_estimate.h"
#include "setup/calculator_tables.h"
#include "setup/step_rules.h"

namespace velmora {

class EstimateReplay {
 public:
  EstimateReplay(const TCalcRecorder& recorder, const TEstimateSource& source, TBatteryEstimate& estimate,
                 uint8_t satTagRunMode);
  void run();

 private:
  void startPoint();
  void stepRule();
  void computeResults();
  void setTexts();
  void advanceStep();

  // What the family rules (family_steps.h) ask of the replay.
  static constexpr const TStepRules& kRules = kEstimateStepRules;
  friend struct FamilySteps;
  double C(int k) const { return charges_.C[k]; }
  double M(int k) const { return charges_.M[k]; }
  const TCalcInterval& interval() const { return *t_; }
  int burst() const { return burst_; }  // burst measurements of the interval, 0 without
  void advance(int intervals) { time_ += intervals * dT_; }
  void store(int c, int32_t q, double b) {
    tally(c, q, b);
    memory_ += q * b;
  }
  void storeBuffer(int c, double f, double b) {
    ++ch_[c];
    chBytes_[c] += f * b;
    memory_ += f * b;
  }
  void tally(int c, int32_t q, double b) {
    ch_[c] += q;
    chBytes_[c] += q * b;
  }
  void channel1FollowsTotals() {
    ch_[1] = taken_;
    chBytes_[1] = double(memory_);
  }
  // The RSAC count plays the part of save rule A, the memory writes' SAR that of rule B.
  int32_t saveLimitA() const { return rsac_; }
  int32_t saveLimitB() const { return sar_; }
  uint8_t sensorMode() const { return in_.SensorMode; }
  double satelliteTagBytes() const { return satTagRunMode_ == 1 ? M(1) : M(0); }
  int32_t continuousSamples() const { return int32_t(src_.hrSetting) * src_.continuousPeriod; }
  uint16_t continuousPeriod() const { return src_.continuousPeriod; }
  bool acousticOn() const { return src_.acousticOn; }
  uint8_t retransmitMinutes() const { return src_.retransmitMinutes; }
  void retransmitted(int retransmissions) { est_.calcBlocks2 = retransmissions; }
  void radioSent() {}
  void positionTaken(int) {}
  void heartBuffer(double f) {
    store(3, 1, f * M(2));
    ++hrBuffers_;
  }
  void heartBufferCounted() { ++hrBuffers_; }
  void heartBuffersCleared() { hrBuffers_ = 0; }
  void activityBufferCounted() { ++accBuffers_; }

  const TCalcRecorder& r_;
  const TEstimateSource& src_;
  TBatteryEstimate& est_;
  const TMBCalcInput& in_;
  uint8_t satTagRunMode_;
  TCalcCharges charges_;
  int32_t rsac_ = 0;
  int32_t sar_ = 0;

  const TCalcInterval* t_ = nullptr;
  double S_ = 0, dT_ = 0;
  int burst_ = 0;
  long double energy_ = 0, preStart_ = 0;
  double memory_ = 0;  // whole eighths of a byte: exact in a double
  double time_ = 0;
  int32_t taken_ = 0, inInterval_ = 0, secondary_ = 0, save_ = 0;
  std::array<int32_t, 6> ch_{};
  std::array<double, 6> chBytes_{};
  int32_t hrBuffers_ = 0, accBuffers_ = 0;
  uint8_t step_ = 1, current_ = 1;
  int64_t limitCount_ = 1000000;
  bool limit_ = false, stop_ = false;
};

}  // namespace velmora
