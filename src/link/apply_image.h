#pragma once
// What the program takes from a register image that was read from a file
// instead of from the recorder.
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

// After a RID file was read into the session's gRidImage.
void ApplyRidImage(RecorderSession& session = ProgramSession());
// After a MID file was read into the session's gMidImage.
void ApplyMidImage(RecorderSession& session = ProgramSession());

// The memory in use from a register image that did not come from the RAM:
// gLastUplNrByte and gLastUplNrData; the result of the used-bytes check.
bool ComputeMemoryUsed(const RegisterImage& image, bool show, bool fromRid,
                       RecorderSession& session = ProgramSession());

}  // namespace velmora
