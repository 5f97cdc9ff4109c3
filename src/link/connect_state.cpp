/*
 * Binds two global names to the program session's own fields.
 */
#include "link/connect_state.h"

#include "core/recorder_session.h"

namespace velmora {

bool& gRecorderOpFailed = gProgramSession.gRecorderOpFailed;
uint8_t& gReconState = gProgramSession.gReconState;

}  // namespace velmora
