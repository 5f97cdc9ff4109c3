#pragma once
// The replay state of one battery and memory estimate; the per-family step
// rules live in estimate_steps.cpp.
#include <array>
#include <cstdint>

#include "setup/battery_estimate.h"
#include "setup/calculator_tables.h"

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

  // Families.
  void familyTwoInterval();
  void familyCtd();
  void familyGps();
  void familyLogic();
  void familyTwoSensors();
  void familyHeartRate();
  void familyRf();
  void familyTarvikCtd();
  void familyTarvikBurst();
  void familySatelliteTag();
  void familyTransmitter();
  void familyLoadCell();
  void familyHeartActivity();
  void familyActivity();
  void familyTarvikTilt();
  void familyActivityBurst();
  void familyHeartActivityBurst();
  void familyTarvikCompass();
  void familyTemperaturePressure();
  bool continuousHeartRate();

  double C(int k) const { return charges_.C[k]; }
  double M(int k) const { return charges_.M[k]; }
  const TCalcInterval& interval() const { return *t_; }
  void count() {
    ++inStep_;
    ++taken_;
    ++event_;
    time_ += dT_;
  }
  void startBookkeeping() {
    taken_ = 1;
    ++event_;
    g_ = 0;
    inStep_ = 0;
  }
  void store(int c, int32_t q, double b) {
    ch_[c] += q;
    chBytes_[c] += q * b;
    memory_ += q * b;
  }
  void storeBuffer(int c, double f, double b) {
    ++ch_[c];
    chBytes_[c] += f * b;
    memory_ += f * b;
  }
  void blink() {
    if (t_->Settings.Blink) energy_ += 0.152;
  }
  bool gReached() const { return t_->G != 0 && g_ == t_->G; }
  void rsacCheck() {
    if (event_ == rsac_) {
      energy_ += C(6);
      event_ = 0;
    }
  }
  void sarCheck() {
    if (event_ >= sar_) {
      energy_ += C(6);
      event_ -= sar_;
    }
  }
  void evenRule() {
    if (ch_[1] % 2 == 0) energy_ += C(3);
  }
  int burst() const { return burst_; }  // burst measurements of the interval, 0 without
  double activityPeriod() const { return r_.activitySamples(t_->Settings.BurstIndex); }
  void pageCheck(double period);

  template <class Calculator>
  friend void RunFamilyStep(Calculator& calc, int type);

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
  int32_t taken_ = 0, inStep_ = 0, g_ = 0, event_ = 0;
  std::array<int32_t, 6> ch_{};
  std::array<double, 6> chBytes_{};
  int32_t hrBuffers_ = 0, accBuffers_ = 0;
  uint8_t step_ = 1, current_ = 1;
  int64_t limitCount_ = 1000000;
  bool limit_ = false, stop_ = false;
};

}  // namespace velmora
