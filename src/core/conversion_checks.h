#pragma once
#include <cstdint>

#include "core/recorder_session.h"

namespace velmora {

// Tells the user of values outside the ranges that the last conversion counted in `session`.
void ShowOorWarning(const RecorderSession& session);
// Collects the range records of the current model's channels; the result is gOorCorrClamp.
bool EvaluateCalibrationRangeStatus(RecorderSession& session = ProgramSession());

}  // namespace velmora
