#include "shell/connect_estimate.h"

#include "core/utc.h"
#include "setup/battery_estimate.h"

namespace velmora {

TMBC_RES EstimateConnectedRecorder(RecorderSession& session) {
  return EstimateBatteryAndMemory(1, false, Now(), session).result;
}

}  // namespace velmora
