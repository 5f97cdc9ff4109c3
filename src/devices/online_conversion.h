#pragma once
// The conversion context of a live measurement: the recorder's calibration from its register
// image and the user's conversion settings, as a retrieval's conversion would use them.
#include "conversion/conversion_settings.h"
#include "devices/online_recorder.h"

namespace velmora {

// Loads the recorder's constants from `recorder.rid`, which must outlive the context.
FormulaContext OnlineFormulaContext(const OnlineRecorder& recorder, const ConversionSettings& settings);

}  // namespace velmora
