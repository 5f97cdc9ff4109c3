#pragma once
// The battery and memory estimate of a connected recorder from its RID, published
// for the battery panel and returned for the recorder's information report.
#include "core/recorder_session.h"
#include "core/shared_records.h"

namespace velmora {

TMBC_RES EstimateConnectedRecorder(RecorderSession& session = ProgramSession());

}  // namespace velmora
