#pragma once
#include <cstdint>

#include "core/calc_result_store.h"
#include "core/recorder_session.h"
#include "core/date_time.h"
#include "core/shared_records.h"

namespace velmora {

// The last battery and memory estimate of the calculator.
extern MBCalcResultStore& MBCalcResult;  // the program session's (see RecorderSession)
// Sensor calibration level of the current recorder.
extern uint8_t gCalMinVersion;
// Battery choices of the setup: a recharge was checked, a battery life was set, 100 % assumed.
extern bool gRechargeChk, gBatteryLifeSet, gBatt100;
// The short start-sequence presentation: the reports leave out the cycle table.
extern bool NmsSimple;
// The calculators' memory size in bytes and memory choice (-1: none yet) when no recorder is
// selected; the calculator parameters set them, a change of recorder type resets them.
extern int32_t gCalcMemorySize, gCalcMemoryMode;

// The calculator's inputs and choices as the program starts with them, before any recorder.
void RestoreCalculatorStart();

// The current recorder's values for the battery and memory calculator (gCalcSetup).
void InitCalculatorInputs(TDateTime startTime, const RecorderSession& session = ProgramSession());
// The calculator's inputs when no recorder is selected; `now` is the start proposed.
void ResetCalculatorInputs(TDateTime now, RecorderSession& session);

// The estimated number of measurements of the last estimate; throws std::invalid_argument
// when it holds no number.
int32_t EstimatedMeasurementCount();

}  // namespace velmora
