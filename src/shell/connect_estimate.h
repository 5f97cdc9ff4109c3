#pragma once
// The battery and memory estimate of a recorder from its RID, published for the
// battery panel and returned for the recorder's information report.
#include "core/recorder_session.h"
#include "core/shared_records.h"
#include "core/utc.h"

namespace velmora {

// The estimate of the connected recorder before a start (the recharge question), silent about a
// bytes-used count beyond the memory: the start tells it.
TMBC_RES EstimateBeforeStart(RecorderSession& session, TDateTime now);

// The connection's own estimate: it replays the bytes the connection read from the recorder's
// memory, which the connection has checked and told about already.
TMBC_RES EstimateAtConnection(RecorderSession& session, TDateTime now);

// A recorder opened from its files, at the PC's clock.
TMBC_RES EstimateOpenedRecorder(RecorderSession& session = ProgramSession());

}  // namespace velmora
