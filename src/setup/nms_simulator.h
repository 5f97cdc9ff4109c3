#pragma once
// The state of one battery and memory simulation and its steps; the
// per-family cost of one simulated measurement lives in
// nms_measurement_costs.cpp.
#include <array>
#include <cstdint>

#include "setup/calculator_tables.h"
#include "setup/nms_simulation.h"

namespace velmora {

class NmsSimulator {
 public:
  NmsSimulator(const TCalcRecorder& recorder, const TNmsCalcInputs& inputs);
  TNmsSimulation run();

 private:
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

  // One simulated measurement of the model's family.
  void measure();
  void familyTwoInterval();
  void familyLoadCell();
  void familyCtd();
  void familyTarvikCtd();
  void familyTarvikBurst();
  void familySatelliteTag();
  void familyTarvikTilt();
  void familyTarvikCompass();
  void familyGps();
  void gpsStep();
  void familyLogic();
  void familyTwoSensors();
  void familyTemperaturePressure();
  void familyHeartRate();
  void continuousHeartRate();
  void familyRf();
  void familyTransmitter();
  void familyHeartActivity();
  void familyActivity();
  void familyActivityBurst();
  void familyHeartActivityBurst();

  // Operations on the state.
  double C(int k) const { return charges_.C[k]; }
  double M(int k) const { return charges_.M[k]; }
  void count() {
    ++inInterval_;
    ++taken_;
  }
  void advance() { clock_ += interval().Seconds; }
  void store(int c, int32_t q, double b) {
    ch_[c] += q;
    memory_ += q * b;
  }
  void storeBuffer(int c, double f, double b) {
    ++ch_[c];
    memory_ += f * b;
  }
  void evenRule() {
    if (ch_[1] % 2 == 0) energy_ += C(3);
  }
  void blink() {
    if (interval().Settings.Blink) energy_ += 0.152;
  }
  // The measurements of the interval's burst, 0 when it has none.
  int burst() const;
  bool gStep() {
    const int g = interval().G;
    if (g != 0 && secondary_ == g) {
      secondary_ = 0;
      return true;
    }
    return false;
  }
  void saveRuleA() {
    if (save_ == in_.setup.SAR) {
      energy_ += C(6);
      save_ = 0;
    }
  }
  void saveRuleB() {
    if (save_ >= in_.setup.SAR) {
      energy_ += C(6);
      save_ -= in_.setup.SAR;
    }
  }
  void pageCheck(double samples);
  bool firstPass() const { return taken_ == 0; }
  // The initial measurement does not count towards N.
  void endFirstPass() {
    inInterval_ = 0;
    secondary_ = 0;
  }

  template <class Calculator>
  friend void RunFamilyStep(Calculator& calc, int type);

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
