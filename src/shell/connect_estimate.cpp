#include "shell/connect_estimate.h"

#include "setup/battery_estimate.h"

namespace velmora {

TMBC_RES EstimateBeforeStart(RecorderSession& session, TDateTime now) {
  return EstimateBatteryAndMemoryOfConnected(false, now, session).result;
}

TMBC_RES EstimateAtConnection(RecorderSession& session, TDateTime now) {
  return EstimateBatteryAndMemoryAtConnection(now, session).result;
}

TMBC_RES EstimateOpenedRecorder(RecorderSession& session) {
  return EstimateBatteryAndMemory(1, false, Now(), session).result;
}

}  // namespace velmora
