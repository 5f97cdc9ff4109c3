#pragma once
// What a conversion of the activity and tilt recorders reads of the program's settings: the
// activity levels of the type, the AvgEA and MaxEA correction, and the connected recorder's tilt
// calibration with the external-acceleration limit.
#include <vector>

namespace velmora {

struct ConversionJob;
struct RecorderSession;

// The tilt calibration is that of the recorder of `session`.
void ApplyActivitySettings(ConversionJob& job, const std::vector<double>& activityLevels,
                           const RecorderSession& session);

}  // namespace velmora
