/*
 * Gives the shared compass options their starting values: tilt correction on, the rest off or
 * zero.
 */
#include "calibration/compass_settings.h"

namespace velmora {

uint16_t gCompassCorrWord = 0;
bool gMagOption1 = true;
bool gMagOption2 = false;
bool gMagOption3 = false;
bool gPitchRollCorrOn = false;
int32_t gPitchCorr = 0, gRollCorr = 0;

}  // namespace velmora
