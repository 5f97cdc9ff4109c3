#pragma once
#include <cstdint>

#include "core/calc_result_store.h"
#include "core/recorder_session.h"
#include "core/date_time.h"
#include "core/shared_records.h"
#include "core/user_settings.h"

namespace velmora {

// The current recorder's values for the battery and memory calculator (the session's gCalcSetup
// and gCalMinVersion), with the user's calculator choices. `fullyCharged`: the definition says a
// rechargeable recorder's battery was charged full ("Fully Charged").
void InitCalculatorInputs(TDateTime startTime, bool fullyCharged, const UserSettings& settings,
                          RecorderSession& session = ProgramSession());
// The calculator's inputs of `session` when no recorder is selected; `now` is the start proposed.
void ResetCalculatorInputs(TDateTime now, RecorderSession& session);
// The same figures (memory, battery, usage, column labels) for the sensors the session has
// chosen already: the sub-type and sensor mode are left as they are.
void ResetCalculatorFigures(TDateTime now, RecorderSession& session);

// The estimated number of measurements of the session's last estimate; throws
// std::invalid_argument when it holds no number.
int32_t EstimatedMeasurementCount(const RecorderSession& session);

}  // namespace velmora
