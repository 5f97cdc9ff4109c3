/*
 * Defines the program-wide tilt switches; only gTiltOption1 starts as true.
 */
#include "calibration/tilt_settings.h"

namespace velmora {

bool gTiltOption1 = true;
bool gTiltChb = false;
bool gSwapXZ = false;
bool gTiltChk2 = false;

}  // namespace velmora
