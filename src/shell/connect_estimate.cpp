#include "shell/connect_estimate.h"

#include "setup/battery_estimate.h"

namespace velmora {

TMBC_RES EstimateConnectedRecorder(RecorderSession& session, TDateTime now, EstimateReport report) {
  return EstimateBatteryAndMemory(1, report == EstimateReport::Told, now, session).result;
}

TMBC_RES EstimateAtConnection(RecorderSession& session, TDateTime now) {
  return EstimateBatteryAndMemoryAtConnection(now, session).result;
}

TMBC_RES EstimateOpenedRecorder(RecorderSession& session) {
  return EstimateConnectedRecorder(session, Now(), EstimateReport::Silent);
}

}  // namespace velmora
