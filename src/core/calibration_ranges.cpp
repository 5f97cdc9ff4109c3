#include "core/calibration_ranges.h"

namespace velmora {

TRangeBins gTempRangeBins, gPressRangeBins, gCondRangeBins, gLightRangeBins;

}  // namespace velmora
