#pragma once
// How far the last flash erase came: pages and sectors of model 12, blocks of the
// flash chips of the others. The start failure report and the setup summary print it.
#include <cstdint>

#include "core/recorder_session.h"

namespace velmora {

// Sectors of the current recorder: 31 for model 12 with firmware 14 or later, else 15.
std::uint16_t EraseSectorCount(const RecorderSession& session = ProgramSession());
// Page and sector progress back to "nothing erased" with the counts of the current recorder.
void ResetEraseProgress(RecorderSession& session = ProgramSession());
// Block progress of both chips cleared; gSecondFlash from register 11 of the session's RID.
void PrepareBlockErase(RecorderSession& session = ProgramSession());

}  // namespace velmora
