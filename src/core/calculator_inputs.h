#pragma once
#include <cstdint>
#include <mutex>

#include "core/recorder_session.h"
#include "core/date_time.h"
#include "core/shared_records.h"

namespace velmora {

// The last battery and memory estimate as the program shares it: the
// workers write it, the main window's battery display and the reports read
// it, on any thread, so it is read and written whole under a lock.
class MBCalcResultStore {
 public:
  TMBC_RES get() const {
    std::lock_guard lock(mutex_);
    return result_;
  }
  void set(const TMBC_RES& value) {
    std::lock_guard lock(mutex_);
    result_ = value;
  }
  // An estimate's result; the recharge state set by the main window stays.
  void publish(const TMBC_RES& value) {
    std::lock_guard lock(mutex_);
    const bool charged = result_.BatteryFullyCharged;
    result_ = value;
    result_.BatteryFullyCharged = charged;
  }
  void setBatteryFullyCharged(bool value) {
    std::lock_guard lock(mutex_);
    result_.BatteryFullyCharged = value;
  }

 private:
  mutable std::mutex mutex_;
  TMBC_RES result_;
};

// The last battery and memory estimate of the calculator.
extern MBCalcResultStore MBCalcResult;
// Sensor calibration level of the current recorder.
extern uint8_t gCalMinVersion;
// Battery choices of the setup: a recharge was checked, a battery life was set, 100 % assumed.
extern bool gRechargeChk, gBatteryLifeSet, gBatt100;
// The short start-sequence presentation: the reports leave out the cycle table.
extern bool NmsSimple;
// The calculators' memory size in bytes and memory choice (-1: none yet) when no recorder is
// selected; the calculator parameters set them, a change of recorder type resets them.
extern int32_t gCalcMemorySize, gCalcMemoryMode;

// The current recorder's values for the battery and memory calculator (gCalcSetup).
void InitCalculatorInputs(TDateTime startTime, const RecorderSession& session = ProgramSession());
// The calculator's inputs when no recorder is selected; `now` is the start proposed.
void ResetCalculatorInputs(TDateTime now);

// The estimated number of measurements of the last estimate; throws std::invalid_argument
// when it holds no number.
int32_t EstimatedMeasurementCount();

}  // namespace velmora
