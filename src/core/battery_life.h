#pragma once
#include <cstdint>

#include "core/application_type.h"
#include "core/logger_type.h"
#include "core/recorder_session.h"

namespace velmora {

// Battery life constant of a model with the given firmware in an edition.
int32_t GetBatteryLife(TLoggerType type, uint8_t recVersion, TApplicationType edition);

// The same for the current recorder in the running edition.
int32_t GetBatteryLife(const RecorderSession& session = ProgramSession());

}  // namespace velmora
