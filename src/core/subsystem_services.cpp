#include "core/subsystem_services.h"

#include "core/recorder_session.h"

namespace velmora {

ConversionServices gConversionServices;
bool gType2Fw21Option = false;
TSatTagRegisterSettings& gSatTagSettings = gProgramSession.gSatTagSettings;
TSatTagRegisterSettings gSatTagSetup;

}  // namespace velmora
