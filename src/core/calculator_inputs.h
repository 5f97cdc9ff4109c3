#pragma once
#include <cstdint>

#include "core/date_time.h"
#include "core/shared_records.h"

namespace velmora {

// The last battery and memory estimate of the calculator.
extern TMBC_RES MBCalcResult;
// Sensor calibration level of the current recorder.
extern uint8_t gCalMinVersion;
// Battery choices of the setup: a recharge was checked, a battery life was set, 100 % assumed.
extern bool gRechargeChk, gBatteryLifeSet, gBatt100;
// Memory size in bytes and memory choice of the calculators while no recorder is
// selected; a model change resets both (mode -1: no choice made).
extern int32_t gCalcMemorySize;
extern int32_t gCalcMemoryMode;

// The current recorder's values for the battery and memory calculator (gCalcSetup).
void InitCalculatorInputs(TDateTime startTime);
// The calculator's inputs when no recorder is selected; `now` is the start proposed.
void ResetCalculatorInputs(TDateTime now);

// The estimated number of measurements of the last estimate; throws std::invalid_argument
// when it holds no number.
int32_t EstimatedMeasurementCount();

}  // namespace velmora
