#include "core/subsystem_services.h"

namespace velmora {

ConversionServices gConversionServices;
bool gType2Fw21Option = false;
TSatTagRegisterSettings gSatTagSettings, gSatTagSetup;

}  // namespace velmora
