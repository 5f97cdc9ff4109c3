#include "core/subsystem_services.h"

#include "core/recorder_session.h"

namespace velmora {

bool gType2Fw21Option = true;  // on until the user switches it off in the pressure definition
TSatTagRegisterSettings& gSatTagSettings = gProgramSession.gSatTagSettings;
TSatTagRegisterSettings gSatTagSetup;

}  // namespace velmora
