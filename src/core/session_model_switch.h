#pragma once
// What choosing another model resets in a recorder session. The main window
// does it for the model the user picks; the connect worker does it for its own
// session when the recorder on line is of another model.
#include "core/logger_type.h"
#include "core/recorder_session.h"

namespace velmora {

// Models whose temperature-only variant this edition starts from.
bool StartsTemperatureOnly(TLoggerType type);

// The session as for a recorder of `type` not yet identified: firmware flags
// back to the model's defaults, the connection's choices afresh, and register
// and RAM images sized for the model (registers already read are kept).
void SwitchSessionModel(RecorderSession& session, TLoggerType type);

// The firmware flags the model's latest firmware implies, until a recorder of
// it is identified.
void SetDefaultFirmwareFlags(RecorderSession& session, TLoggerType type);

}  // namespace velmora
