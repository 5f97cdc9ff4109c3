#pragma once
// The battery and memory estimate of a recorder from its RID, published for the
// battery panel and returned for the recorder's information report.
#include "core/recorder_session.h"
#include "core/shared_records.h"
#include "core/utc.h"

namespace velmora {

// Whether a bytes-used count beyond the recorder's capacity is told to the user when the
// estimate corrects it from the RID's pointer: the main window's own estimates (a recorder
// opened from its files, the recharge question) do not tell it.
enum class EstimateReport { Silent, Told };

TMBC_RES EstimateConnectedRecorder(RecorderSession& session, TDateTime now, EstimateReport report);

// The connection's own estimate: it replays the bytes the connection read from the recorder's
// memory, which the connection has checked and told about already.
TMBC_RES EstimateAtConnection(RecorderSession& session, TDateTime now);

// A recorder opened from its files, at the PC's clock.
TMBC_RES EstimateOpenedRecorder(RecorderSession& session = ProgramSession());

}  // namespace velmora
