/*
 * Binds a program-wide name to a field of the program session.
 */
#include "link/retrieval_state.h"

#include "core/recorder_session.h"

namespace velmora {

bool& gConvNewData = gProgramSession.gConvNewData;

}  // namespace velmora
