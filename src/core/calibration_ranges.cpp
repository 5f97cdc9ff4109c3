/*
 * Binds four global names to the program session's count ranges; writing through them changes that
 * session itself.
 */
#include "core/calibration_ranges.h"

#include "core/recorder_session.h"

namespace velmora {

TRangeBins& gTempRangeBins = gProgramSession.gTempRangeBins;
TRangeBins& gPressRangeBins = gProgramSession.gPressRangeBins;
TRangeBins& gCondRangeBins = gProgramSession.gCondRangeBins;
TRangeBins& gLightRangeBins = gProgramSession.gLightRangeBins;

}  // namespace velmora
