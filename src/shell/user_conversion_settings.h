#pragma once
// The user's units and the recorder INI's corrections as conversion settings: what a
// retrieval's conversion and a live measurement both convert with.
#include "conversion/conversion_settings.h"
#include "core/user_settings.h"
#include "core/recorder_session.h"
#include "shell/retrieval_conversion_job.h"

namespace velmora {

// The units of `settings` with the offsets, corrections and freeze settings of `corrections`,
// and the pressure option `session` keeps.
ConversionSettings UserConversionSettings(const RetrievalCorrections& corrections, const UserSettings& settings,
                                          const RecorderSession& session);

}  // namespace velmora
