#pragma once
#include <cstdint>

#include "core/recorder_session.h"

namespace velmora {

// Values outside the calibration range and outside the unit value range counted by the last
// conversion, and whether the user wants to hear of them.
extern bool gOorShow;
// Every channel's calibration range is clamped (status 1) / taken from the previous (status 2).
extern bool &gOorCorrClamp, &gOorCorrPrevious;  // the program session's

// Tells the user of values outside the ranges that the last conversion counted in `session`.
void ShowOorWarning(const RecorderSession& session);
// Collects the range records of the current model's channels; the result is gOorCorrClamp.
bool EvaluateCalibrationRangeStatus(RecorderSession& session = ProgramSession());

}  // namespace velmora
