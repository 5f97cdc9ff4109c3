#pragma once
// The live-measurement commands of the simulated recorders: the reading commands of each
// family with a reading of their own, and the compass's mode and reading sub-commands.
#include "core/logger_type.h"
#include "sim/sim_recorder.h"

namespace velmora::sim {

// Adds the commands a model answers during a live measurement; commands the model already
// has keep their form.
void AddOnlineCommands(TLoggerType type, SimModel& model);

}  // namespace velmora::sim
