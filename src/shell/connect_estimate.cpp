#include "shell/connect_estimate.h"

#include "core/utc.h"
#include "setup/battery_estimate.h"

namespace velmora {

TMBC_RES EstimateConnectedRecorder() { return EstimateBatteryAndMemory(1, false, Now()).result; }

}  // namespace velmora
