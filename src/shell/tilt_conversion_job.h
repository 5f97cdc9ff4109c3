#pragma once
// The tilt and compass recorders' part of a conversion job: the calibration the recorder
// carries, the program's tilt, compass and magnetic-field definitions, and (for a reconversion)
// the user's angle offsets and axis ranges of the recorder's settings.
#include "conversion/conversion_job.h"

namespace velmora {

struct RecorderIniSettings;
struct RecorderSession;
struct UserSettings;

// From the calibration of the recorder of `session`, the program-wide definitions and the
// user's compass points and angle decimals.
void ApplyTiltCompassSettings(ConversionJob& job, const RecorderSession& session, const UserSettings& settings);
// The user's offsets and ranges a reconversion applies.
void ApplyTiltCompassAdjustments(ConversionJob& job, const RecorderIniSettings& ini);
// The offsets and ranges the user chose for the conversion that follows a retrieval.
void ApplyTiltCompassAtRetrieve(ConversionJob& job, const RecorderIniSettings& ini);

}  // namespace velmora
