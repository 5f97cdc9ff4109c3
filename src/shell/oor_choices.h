#pragma once
// The recorder INI's out-of-range choices as the conversion's tests read them: the user's raw
// limits (limit set 3) and unit-value limits, and whether the warning after a retrieval is shown.
#include "conversion/out_of_range.h"
#include "core/recorder_session.h"
#include "shell/recorder_ini.h"

namespace velmora {

// The user limits of `ini` into limit set 3 and the unit-value limits of `oor`; the other limit
// sets stay as they are. Sets the warning choice of `session` that the retrieval's end reads.
void ApplyRecorderOorChoices(const RecorderIniSettings& ini, OorSettings& oor, RecorderSession& session);

}  // namespace velmora
